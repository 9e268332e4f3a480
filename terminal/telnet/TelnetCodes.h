#pragma once

// Telnet byte values (RFC 854 and the option RFCs) used by the telnet connection.

#include <cstdint>

namespace telnet {

// Commands
inline constexpr std::uint8_t IAC = 255;  // interpret as command
inline constexpr std::uint8_t DONT = 254; // refuse / stop an option on the peer's side
inline constexpr std::uint8_t DO = 253;   // ask the peer to enable an option
inline constexpr std::uint8_t WONT = 252; // refuse / stop an option on our side
inline constexpr std::uint8_t WILL = 251; // offer to enable an option
inline constexpr std::uint8_t SB = 250;   // sub-negotiation begins
inline constexpr std::uint8_t SE = 240;   // sub-negotiation ends
inline constexpr std::uint8_t EOR = 239;  // end of record

// Sub-negotiation codes
inline constexpr std::uint8_t IS = 0;
inline constexpr std::uint8_t SEND = 1;

// Options
inline constexpr std::uint8_t TRANSMIT_BINARY = 0;
inline constexpr std::uint8_t ECHO = 1;
inline constexpr std::uint8_t SUPPRESS_GO_AHEAD = 3;
inline constexpr std::uint8_t SEND_LOCATION = 23;
inline constexpr std::uint8_t TERMINAL_TYPE = 24;
inline constexpr std::uint8_t END_OF_RECORD = 25;

} // namespace telnet
