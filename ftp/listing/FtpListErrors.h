#pragma once

// The error a listing raises when it cannot be parsed at all.

#include "ftp/client/FtpExceptions.h"

// A detailed listing was asked for, but no parser that reads detailed listings is registered.
class EFtpListParseError : public EFtpException {
public:
    EFtpListParseError()
        : EFtpException(QStringLiteral("No listing parsers have been registered.")) {}
    explicit EFtpListParseError(const QString& message)
        : EFtpException(message) {}
};
