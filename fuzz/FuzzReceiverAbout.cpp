// Fuzz entry: a web server's answer to a receiver search, through both about parsers (the
// /api/about JSON and the /web/about XML). Whatever they accept must come out as one clean
// line of bounded length: no control characters reach a terminal or a list.

#include "receiver/discovery/ReceiverAbout.h"

#include <cstdint>
#include <cstdlib>

namespace {

void CheckText(const QString& text) {
    if (text.size() > 80)
        abort();
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            abort();
    }
}

void Check(const std::optional<TAboutFacts>& facts) {
    if (!facts)
        return;
    if (facts->model.isEmpty())
        abort(); // a receiver is what names its model
    CheckText(facts->hostName);
    // The model and image join two cleaned fields with a space.
    if (facts->model.size() > 161 || facts->image.size() > 161)
        abort();
    for (const QString& text : {facts->model, facts->image}) {
        for (const QChar c : text) {
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(kMaxAboutBytes) + 1)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(ParseApiAbout(body));
    Check(ParseWebAbout(body));
    return 0;
}
