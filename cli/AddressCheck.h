#pragma once

// Whether a text can be a receiver's address for "vexo-cli receivers add": a dotted IPv4
// address as the window's field takes it (four numbers 0 to 255, without leading zeros), or a
// host name (receivers found on the network are known by theirs, "vuduo2.local").

#include <QString>

namespace AddressCheck {

bool IsDottedIPv4(const QString& text);
// Labels of letters, digits and "-" (not at a label's ends), 1 to 63 characters each, joined
// by "." and at most 253 in all; a trailing "." is allowed. A name of digits and dots alone
// must be a dotted IPv4 address ("192.168.1.300" is a mistyped address, not a name).
bool IsHostName(const QString& text);
bool IsReceiverAddress(const QString& text);

} // namespace AddressCheck
