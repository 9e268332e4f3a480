#pragma once

// Whether a text can be a receiver's address: a dotted IPv4 address as the window's field
// takes it, or a host name (receivers found on the network are known by theirs,
// "vuduo2.local"), as "vexo-cli receivers add" takes it.

#include <QString>

namespace AddressCheck {

// Four decimal numbers 0 to 255 without leading zeros ("10.0.0.1", "192.168.100.200").
// Leading zeros are refused because resolvers read them as octal, which would reach another
// host than the one the user typed.
bool IsDottedIPv4(const QString& text);
// Labels of letters, digits and "-" (not at a label's ends), 1 to 63 characters each, joined
// by "." and at most 253 in all; a trailing "." is allowed. A name of digits and dots alone
// must be a dotted IPv4 address ("192.168.1.300" is a mistyped address, not a name).
bool IsHostName(const QString& text);
bool IsReceiverAddress(const QString& text);

} // namespace AddressCheck
