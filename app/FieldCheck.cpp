/*
 * Tests the connection fields in a fixed order and returns the first failing message.
 */
#include "app/FieldCheck.h"

#include "receiver/AddressCheck.h"

#include <QStringList>

namespace FieldCheck {

bool IsDottedIPv4(const QString& text) {
    return AddressCheck::IsDottedIPv4(text);
}

std::optional<QString> CheckConnectionFields(const QString& ipAddress, const QString& userName) {
    if (ipAddress.isEmpty())
        return QStringLiteral("IP Address field is empty");
    if (userName.isEmpty())
        return QStringLiteral("Username field is empty");
    // This runs before the address test, so a three-letter name with a bad address reports the
    // name; "root" passes.
    if (userName.size() < 4)
        return QStringLiteral("Username should be root");
    if (!IsDottedIPv4(ipAddress))
        return QStringLiteral("IP Address is incorrect");
    return std::nullopt;
}

} // namespace FieldCheck
