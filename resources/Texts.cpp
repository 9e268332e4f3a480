/*
 * Keeps the texts only in scrambled form and unscrambles them by XOR-ing each character's low byte
 * with 0x1A: 'A' (0x41) becomes 0x5B '[' and '[' becomes 'A' again.
 */
#include "resources/Texts.h"

#include <iterator>
#include <string_view>

namespace {
#include "resources/data/ScrambledTexts.inc"
// Stops the build if the stored table and the enum's last value no longer agree in count.
static_assert(std::size(kScrambledTexts) == stWebSiteAddress + 1,
              "one stored text per TScrambledText");
} // namespace

QString Scramble(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(char16_t((text[i].unicode() & 0xFF) ^ 0x1A));
    return out;
}

QString ScrambledText(TScrambledText id) {
    const std::u16string_view stored = kScrambledTexts[id];
    return QString(reinterpret_cast<const QChar*>(stored.data()), qsizetype(stored.size()));
}

QString ReadableText(TScrambledText id) {
    return Scramble(ScrambledText(id));
}
