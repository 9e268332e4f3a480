#include "ftp/client/SocketApi.h"

#include "ftp/client/FtpExceptions.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

struct TErrorName {
    int wsaCode;
    const char* text;
};

constexpr TErrorName kErrorTexts[] = {
    {kWsaEIntr, "Interrupted system call."},
    {10013, "Access denied."},
    {10022, "Invalid argument."},
    {kWsaENotSock, "Socket operation on non-socket."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {kWsaEConnAborted, "Software caused connection abort."},
    {kWsaEConnReset, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10057, "Socket is not connected."},
    {kWsaEShutdown, "Cannot send or receive after socket is closed."},
    {kWsaETimedOut, "Connection timed out."},
    {10061, "Connection refused."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {kWsaHostNotFound, "Host not found."},
};

#ifndef _WIN32
int WsaCodeOfErrno(int error) {
    switch (error) {
    case EINTR:
        return kWsaEIntr;
    case EACCES:
        return 10013;
    case EINVAL:
        return 10022;
    case EBADF:
    case ENOTSOCK:
        return kWsaENotSock;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ECONNABORTED:
        return kWsaEConnAborted;
    case ECONNRESET:
        return kWsaEConnReset;
    case ENOBUFS:
        return 10055;
    case ENOTCONN:
        return 10057;
    case EPIPE:
    case ESHUTDOWN:
        return kWsaEShutdown;
    case ETIMEDOUT:
        return kWsaETimedOut;
    case ECONNREFUSED:
        return 10061;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    default:
        return error;
    }
}
#endif

} // namespace

int LastSocketError() {
#ifdef _WIN32
    return WSAGetLastError();
#else
    return WsaCodeOfErrno(errno);
#endif
}

QString SocketErrorText(int wsaCode) {
    for (const TErrorName& entry : kErrorTexts) {
        if (entry.wsaCode == wsaCode)
            return QString::fromLatin1(entry.text);
    }
#ifdef _WIN32
    return QStringLiteral("Unknown socket error.");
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

QString AddressText(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}
