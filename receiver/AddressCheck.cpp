/*
 * Checks text as a dotted IPv4 address or as a host name by splitting it on dots and testing each
 * part; a receiver address may be either.
 */
#include "receiver/AddressCheck.h"

#include <QStringList>

namespace AddressCheck {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Example: "010" fails for its leading zero, "256" passes the digit checks but fails the range,
// and "0" alone passes.
bool IsOctet(const QString& part) {
    if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.front() == u'0'))
        return false;
    for (const QChar c : part) {
        if (!IsDigit(c))
            return false;
    }
    return part.toInt() <= 255;
}

bool IsLabel(const QString& label) {
    if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-')
        return false;
    for (const QChar c : label) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && !IsDigit(c) && c != u'-')
            return false;
    }
    return true;
}

bool DigitsAndDotsOnly(const QString& text) {
    for (const QChar c : text) {
        if (!IsDigit(c) && c != u'.')
            return false;
    }
    return true;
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

bool IsHostName(const QString& text) {
    // A trailing dot is dropped before the checks, so "host." counts as "host", while "." alone
    // becomes empty and fails.
    QString name = text;
    if (name.endsWith(u'.'))
        name.chop(1);
    // Example: "1.2.3.4.5" is digits and dots only, so it is refused here even though each of its
    // labels would pass IsLabel.
    if (name.isEmpty() || name.size() > 253 || DigitsAndDotsOnly(name))
        return false;
    for (const QString& label : name.split(u'.')) {
        if (!IsLabel(label))
            return false;
    }
    return true;
}

bool IsReceiverAddress(const QString& text) {
    return IsDottedIPv4(text) || IsHostName(text);
}

} // namespace AddressCheck
