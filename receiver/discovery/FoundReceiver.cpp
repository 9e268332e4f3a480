// Cleaning of texts that came off the network before they are shown.

#include "receiver/discovery/FoundReceiver.h"

QString CleanNetworkText(const QString& text, qsizetype maxLength) {
    QString clean;
    clean.reserve(qMin(text.size(), maxLength));
    for (const QChar c : text) {
        // Control characters of C0, C1, the separators of lines and paragraphs, and the
        // direction overrides, which could make a name read as another in a list.
        const bool control = c.category() == QChar::Other_Control ||
                             c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator;
        clean += control ? QLatin1Char(' ') : c;
    }
    clean = clean.simplified();
    if (clean.size() > maxLength)
        clean.truncate(maxLength);
    return clean.trimmed();
}
