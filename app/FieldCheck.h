#pragma once

// The connection-field check that guards Connect and most panel buttons, and the IP-address
// test that the WebControl launcher shares. Pure functions over the field texts.

#include <QString>
#include <optional>

namespace FieldCheck {

// True for a dotted IPv4 address, as the receiver library checks one (AddressCheck).
bool IsDottedIPv4(const QString& text);

// The first failing test's message, or nothing when the fields pass:
// IP address empty, user name empty, user name shorter than 4 characters, IP address not a
// dotted IPv4 address.
std::optional<QString> CheckConnectionFields(const QString& ipAddress, const QString& userName);

} // namespace FieldCheck
