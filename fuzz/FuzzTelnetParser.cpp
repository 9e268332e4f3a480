// Fuzz entry: bytes off a telnet connection through the receive parser, once as one block and
// once in small blocks. Both must give the same data and the same actions in the same order,
// since a command split across blocks is continued with the next one.

#include "terminal/telnet/TelnetParser.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Outcome {
    QByteArray data;
    std::vector<TelnetAction> actions; // everything but data
};

Outcome Run(const char* bytes, int size, int blockSize) {
    TTelnetParser parser;
    Outcome outcome;
    for (int at = 0; at < size; at += blockSize) {
        const int count = size - at < blockSize ? size - at : blockSize;
        for (TelnetAction& action : parser.Feed(bytes + at, count)) {
            if (action.kind == TelnetAction::Data)
                outcome.data += action.bytes;
            else
                outcome.actions.push_back(std::move(action));
        }
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const Outcome whole = Run(bytes, int(size), int(size) + 1);
    // The block size follows the length so the corpus files stay plain received bytes.
    const Outcome split = Run(bytes, int(size), int(size % 7) + 1);
    if (whole.data.size() > qsizetype(size) || whole.data != split.data ||
        whole.actions != split.actions)
        abort();
    return 0;
}
