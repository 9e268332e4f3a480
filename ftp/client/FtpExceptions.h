#pragma once

// Exceptions raised by the FTP client, its socket layer and its listings. Every one carries a
// message text; replies and sockets also carry a numeric code. Header-only so that the listing
// library can raise them without linking the client.

#include <QByteArray>
#include <QString>
#include <exception>

class ENetException : public std::exception {
public:
    explicit ENetException(const QString& message)
        : m_message(message)
        , m_what(message.toUtf8()) {}

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// An exception with a numeric code besides its message (reply code, socket error number).
class ENetExceptionWithCode : public ENetException {
public:
    ENetExceptionWithCode(int code, const QString& message)
        : ENetException(message)
        , m_code(code) {}

    int errorCode() const { return m_code; }

private:
    int m_code;
};

// A reply whose code the command did not accept. The message is the reply's text lines, each
// followed by CR LF.
class EReplyRfcError : public ENetExceptionWithCode {
public:
    using ENetExceptionWithCode::ENetExceptionWithCode;
};

// "Socket Error # <n>" CR LF <text>; the code is the Windows Sockets error number.
class ESocketError : public ENetExceptionWithCode {
public:
    using ENetExceptionWithCode::ENetExceptionWithCode;
};

// A local file that could not be opened, created, written or renamed.
class EFileStreamError : public ENetException {
public:
    using ENetException::ENetException;
};

// A text that should have been a whole number ("''%s'' is not a valid integer value").
class EConvertError : public ENetException {
public:
    using ENetException::ENetException;
};

// Exceptions whose message is fixed by their class.
#define VEXO_FIXED_MESSAGE_EXCEPTION(Name, Base, Text)                                             \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        Name()                                                                                     \
            : Base(QStringLiteral(Text)) {}                                                        \
        explicit Name(const QString& message)                                                      \
            : Base(message) {}                                                                     \
    };

VEXO_FIXED_MESSAGE_EXCEPTION(ENotConnected, ENetException, "Not Connected")
VEXO_FIXED_MESSAGE_EXCEPTION(EConnClosedGracefully, ENetException, "Connection Closed Gracefully.")
VEXO_FIXED_MESSAGE_EXCEPTION(EAlreadyConnected, ENetException, "Already connected.")
VEXO_FIXED_MESSAGE_EXCEPTION(EHostRequired, ENetException, "A host is required.")
VEXO_FIXED_MESSAGE_EXCEPTION(EPortRequired, ENetException, "A port is required.")
VEXO_FIXED_MESSAGE_EXCEPTION(EReadTimeout, ENetException, "Read timed out.")
VEXO_FIXED_MESSAGE_EXCEPTION(EAcceptTimeout, ENetException, "Accept timed out.")
VEXO_FIXED_MESSAGE_EXCEPTION(EMaxLineLengthExceeded, ENetException, "Max line length exceeded.")
VEXO_FIXED_MESSAGE_EXCEPTION(EMaxLineCountExceeded, ENetException, "Max line count exceeded.")
VEXO_FIXED_MESSAGE_EXCEPTION(ENoDataToRead, ENetException, "No data to read.")
VEXO_FIXED_MESSAGE_EXCEPTION(EFtpException, ENetException, "FTP error.")
VEXO_FIXED_MESSAGE_EXCEPTION(EFtpFileAlreadyExists, EFtpException,
                             "Destination file already exists.")
VEXO_FIXED_MESSAGE_EXCEPTION(EFtpUploadFileNameEmpty, EFtpException,
                             "The destination filename can not be empty")
VEXO_FIXED_MESSAGE_EXCEPTION(EFtpListingTooLarge, EFtpException, "Listing too large.")
VEXO_FIXED_MESSAGE_EXCEPTION(EFtpBusy, EFtpException,
                             "Another operation is running on this session.")

#undef VEXO_FIXED_MESSAGE_EXCEPTION

// "Server sent invalid port number (%s)".
class EFtpInvalidPort : public EFtpException {
public:
    explicit EFtpInvalidPort(const QString& portText)
        : EFtpException(QStringLiteral("Server sent invalid port number (%1)").arg(portText)) {}
};
