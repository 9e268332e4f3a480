/*
 * Wraps the platform socket calls behind one set of names. Error numbers are taken in the Windows
 * Sockets numbering, turned into message text and thrown as ESocketError. Handles are closed,
 * polled for readiness, and given a send time-out or an abortive close.
 */
#include "ftp/client/SocketApi.h"

#include "net/NetExceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <arpa/inet.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>
#endif

int LastSocketError() {
#ifdef _WIN32
    return WSAGetLastError();
#else
    return WinsockErrorFromErrno(errno);
#endif
}

QString SocketErrorText(int wsaCode) {
    // The shared table is asked first so known codes read the same on every platform; only unknown
    // codes fall back to the system's own message.
    if (IsKnownSocketError(wsaCode))
        return SocketErrorDesc(wsaCode) + QLatin1Char('.');
        // A native error without a Windows Sockets number is still worth its system text.
#ifdef _WIN32
    // Windows' own messages already end in a full stop.
    QString text = qt_error_string(wsaCode);
    // Trailing full stops are stripped so that exactly one is appended.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('.');
#else
    return QString::fromLocal8Bit(std::strerror(wsaCode)) + QLatin1Char('.');
#endif
}

void RaiseSocketError(int wsaCode) {
    throw ESocketError(
        wsaCode,
        QStringLiteral("Socket Error # %1\r\n%2").arg(wsaCode).arg(SocketErrorText(wsaCode)));
}

void CloseSocketHandle(TSocketHandle handle) {
    if (handle == kInvalidSocket)
        return;
#ifdef _WIN32
    closesocket(handle);
#else
    ::close(handle);
#endif
}

bool WaitSocket(TSocketHandle handle, int timeoutMs, bool forWrite) {
    pollfd entry{};
    entry.fd = handle;
    entry.events = forWrite ? POLLOUT : POLLIN;
    // The poll is repeated only after an interrupted call; any other failure raises, so the loop
    // ends only with true for ready or false for a time-out.
    for (;;) {
#ifdef _WIN32
        const int result = WSAPoll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
#else
        const int result = ::poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
#endif
        if (result > 0)
            return true;
        if (result == 0)
            return false;
        const int error = LastSocketError();
        if (error != kWsaEIntr)
            RaiseSocketError(error);
    }
}

void SetSendTimeout(TSocketHandle handle, int timeoutMs) {
    // A negative time is clamped to 0, which both platforms take as no limit.
    const int limit = std::max(timeoutMs, 0);
#ifdef _WIN32
    const DWORD value = static_cast<DWORD>(limit);
#else
    // For example, 2500 ms becomes 2 s and 500000 µs.
    const timeval value{limit / 1000, (limit % 1000) * 1000};
#endif
    setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&value),
               sizeof value);
}

void ResetOnClose(TSocketHandle handle) {
    linger value{};
    value.l_onoff = 1;
    value.l_linger = 0;
    setsockopt(handle, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&value), sizeof value);
}

QString AddressText(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}
