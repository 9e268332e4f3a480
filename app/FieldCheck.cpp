#include "app/FieldCheck.h"

#include <QStringList>

namespace FieldCheck {

namespace {

bool IsOctet(const QString& part) {
    if (part.isEmpty() || part.size() > 3)
        return false;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return false;
    }
    if (part.size() > 1 && part.front() == u'0')
        return false;
    return part.toInt() <= 255;
}

} // namespace

bool IsDottedIPv4(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        if (!IsOctet(part))
            return false;
    }
    return true;
}

std::optional<QString> CheckConnectionFields(const QString& ipAddress, const QString& userName) {
    if (ipAddress.isEmpty())
        return QStringLiteral("IP Address field is empty");
    if (userName.isEmpty())
        return QStringLiteral("Username field is empty");
    if (userName.size() < 4)
        return QStringLiteral("Username should be root");
    if (!IsDottedIPv4(ipAddress))
        return QStringLiteral("IP Address is incorrect");
    return std::nullopt;
}

} // namespace FieldCheck
