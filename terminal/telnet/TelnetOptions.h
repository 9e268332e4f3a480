#pragma once

// The client's fixed answers to the server's option requests: for each option and each verb the
// server sent (WILL, WONT, DO, DONT), the verb to answer with (if any) and what else happens.

#include <cstdint>

enum class TelnetEffect : std::uint8_t {
    None,
    EchoByServer, // the server echoes: LocalEcho := false, notify
    EchoByClient, // the server will not echo: LocalEcho := true, notify
    EchoNotify,   // notify only
    SendLocation, // notify, then send the location sub-negotiation
};

struct TelnetResponse {
    std::uint8_t replyVerb = 0; // 0 = no reply
    TelnetEffect effect = TelnetEffect::None;

    bool operator==(const TelnetResponse&) const = default;
};

// verb is one of telnet::WILL, WONT, DO, DONT.
TelnetResponse NegotiationResponse(std::uint8_t verb, std::uint8_t option);
