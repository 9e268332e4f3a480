#pragma once

// The error a listing raises when it cannot be parsed at all.

#include "net/NetExceptions.h"

// A detailed listing was asked for, but no parser that reads detailed listings is registered.
class EFtpListParseError : public EFtpException {
public:
    EFtpListParseError()
        : EFtpException(QStringLiteral("No listing parsers have been registered.")) {}
    explicit EFtpListParseError(const QString& message)
        : EFtpException(message) {}
};

// A listing with more lines than any receiver folder gives (see MaxListingLines).
class EFtpListingTooLong : public EFtpListParseError {
public:
    explicit EFtpListingTooLong(qsizetype maxLines)
        : EFtpListParseError(
              QStringLiteral("Listing too long: more than %1 lines.").arg(maxLines)) {}
};
