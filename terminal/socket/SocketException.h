#pragma once

// The exception the asynchronous socket raises when no OnError handler takes its errors: a
// message text and the socket error number (Windows Sockets numbering, 0 when none applies).

#include <QByteArray>
#include <QString>
#include <exception>

class ESocketException : public std::exception {
public:
    ESocketException(const QString& message, int code)
        : m_message(message)
        , m_what(message.toUtf8())
        , m_code(code) {}

    const QString& message() const { return m_message; }
    int errorCode() const { return m_code; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    int m_code;
};
