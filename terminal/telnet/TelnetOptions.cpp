#include "terminal/telnet/TelnetOptions.h"

#include "terminal/telnet/TelnetCodes.h"

#include <array>

namespace {

using namespace telnet;
using E = TelnetEffect;

struct OptionRow {
    std::uint8_t option;
    TelnetResponse onWill, onWont, onDo, onDont;
};

constexpr TelnetResponse kNone{};

// Options the client knows. TERMINAL-TYPE and END-OF-RECORD are agreed to; the server may
// send binary, suppress go-ahead and echo; the location is sent when asked for.
constexpr std::array kKnownOptions{
    OptionRow{TRANSMIT_BINARY, {DO, E::None}, kNone, kNone, kNone},
    OptionRow{
        ECHO, {DO, E::EchoByServer}, {0, E::EchoByClient}, {0, E::EchoNotify}, {0, E::EchoNotify}},
    OptionRow{SUPPRESS_GO_AHEAD, {DO, E::None}, kNone, kNone, kNone},
    OptionRow{SEND_LOCATION, kNone, kNone, {WILL, E::SendLocation}, kNone},
    OptionRow{TERMINAL_TYPE, kNone, kNone, {WILL, E::None}, kNone},
    OptionRow{END_OF_RECORD, kNone, kNone, {WILL, E::None}, kNone},
};

// Every other option is refused.
constexpr OptionRow kOtherOption{
    0, {DONT, E::None}, {WONT, E::None}, {WONT, E::None}, {WONT, E::None}};

const OptionRow& RowFor(std::uint8_t option) {
    for (const OptionRow& row : kKnownOptions) {
        if (row.option == option)
            return row;
    }
    return kOtherOption;
}

} // namespace

TelnetResponse NegotiationResponse(std::uint8_t verb, std::uint8_t option) {
    const OptionRow& row = RowFor(option);
    switch (verb) {
    case WILL:
        return row.onWill;
    case WONT:
        return row.onWont;
    case DO:
        return row.onDo;
    case DONT:
        return row.onDont;
    default:
        return kNone;
    }
}
