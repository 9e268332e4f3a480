/*
 * Implements the same socket calls on Windows Sockets 2, where WSAGetLastError already gives the
 * expected numbering, so nothing is translated. Create first makes sure the sockets library has
 * started, then sets non-blocking mode and turns off handle inheritance. StartConnect passes on
 * whatever error connect leaves, including the would-block of a connect in progress. Send gathers
 * every part it is given into a single WSASend.
 */
#include "terminal/socket/SocketPlatform.h"

#ifdef _WIN32

// Windows Sockets 2 under the asynchronous socket. Error numbers are already in the Windows
// Sockets numbering.

#include "net/SocketErrors.h"
#include "net/SocketStartup.h"

#include <vector>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace socketapi {

namespace {

SOCKET Sock(TSocketHandle handle) {
    return static_cast<SOCKET>(handle);
}

// Winsock calls return 0 on success and SOCKET_ERROR otherwise; the error is read from the calling
// thread's last error.
int Result(int rc) {
    return rc == 0 ? 0 : WSAGetLastError();
}

} // namespace

int Create(int sockType, int protoNumber, TSocketHandle* handle) {
    // No socket call can work before startup, so a startup error is returned as it is.
    if (const int error = StartSocketsOnce(); error != 0)
        return error;
    const SOCKET s = ::socket(AF_INET, sockType, protoNumber);
    if (s == INVALID_SOCKET)
        return WSAGetLastError();
    u_long nonBlocking = 1;
    // A nonzero value with FIONBIO makes the socket non-blocking. On failure the error is read
    // before closesocket and the socket is closed, so no handle leaks.
    if (::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        const int error = WSAGetLastError();
        ::closesocket(s);
        return error;
    }
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    *handle = static_cast<TSocketHandle>(s);
    return 0;
}

int GetIntOption(TSocketHandle handle, int option, int* value) {
    int length = sizeof *value;
    return Result(
        ::getsockopt(Sock(handle), SOL_SOCKET, option, reinterpret_cast<char*>(value), &length));
}

int SetReuseAddress(TSocketHandle handle) {
    const BOOL on = TRUE;
    return Result(::setsockopt(Sock(handle), SOL_SOCKET, SO_REUSEADDR,
                               reinterpret_cast<const char*>(&on), sizeof on));
}

int SetAbortiveClose(TSocketHandle handle) {
    linger value{};
    value.l_onoff = 1;
    value.l_linger = 0;
    return Result(::setsockopt(Sock(handle), SOL_SOCKET, SO_LINGER,
                               reinterpret_cast<const char*>(&value), sizeof value));
}

int StartConnect(TSocketHandle handle, std::uint32_t addressNetOrder, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = addressNetOrder;
    if (::connect(Sock(handle), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return 0;
    return WSAGetLastError(); // WSAEWOULDBLOCK (10035) while in progress
}

int PendingError(TSocketHandle handle) {
    int error = 0;
    // A getsockopt failure is returned in place of the connect's outcome.
    if (const int rc = GetIntOption(handle, SO_ERROR, &error); rc != 0)
        return rc;
    // SO_ERROR is already in Windows Sockets numbering, unlike the POSIX variant, which has to
    // convert it.
    return error;
}

bool ConnectEnded(TSocketHandle handle) {
    WSAPOLLFD entry{};
    entry.fd = Sock(handle);
    entry.events = POLLOUT;
    // A time-out of 0 keeps this from waiting. Writable and error events both count as ended, and
    // a failing WSAPoll reads as not ended.
    return ::WSAPoll(&entry, 1, 0) > 0;
}

qint64 Receive(TSocketHandle handle, char* buffer, qint64 size, int* error) {
    const int n = ::recv(Sock(handle), buffer, static_cast<int>(size), 0);
    // SOCKET_ERROR is -1, which matches the "-1 with *error set" contract of the header.
    if (n == SOCKET_ERROR)
        *error = WSAGetLastError();
    return n;
}

qint64 Send(TSocketHandle handle, std::span<const std::span<const char>> parts, int* error) {
    // Unlike the POSIX variant there is no cap on parts: there is one WSABUF per part. A socket
    // that cannot take more data fails here with the would-block error.
    std::vector<WSABUF> buffers;
    buffers.reserve(parts.size());
    for (const auto& part : parts)
        buffers.push_back({static_cast<ULONG>(part.size()), const_cast<char*>(part.data())});
    DWORD sent = 0;
    if (::WSASend(Sock(handle), buffers.data(), static_cast<DWORD>(buffers.size()), &sent, 0,
                  nullptr, nullptr) != 0) {
        *error = WSAGetLastError();
        return -1;
    }
    return static_cast<qint64>(sent);
}

qint64 BytesWaiting(TSocketHandle handle, int* error) {
    u_long count = 0;
    if (::ioctlsocket(Sock(handle), FIONREAD, &count) != 0) {
        *error = WSAGetLastError();
        return -1;
    }
    return static_cast<qint64>(count);
}

bool PeerHasClosed(TSocketHandle handle, int* error) {
    char probe;
    // Without a don't-wait flag this relies on the socket being non-blocking, as set in Create, so
    // an empty socket yields would-block instead of waiting.
    const int n = ::recv(Sock(handle), &probe, 1, MSG_PEEK);
    *error = 0;
    if (n == 0)
        return true;
    if (n > 0)
        return false;
    const int code = WSAGetLastError();
    if (code == wsa::WouldBlock)
        return false;
    *error = code;
    return true;
}

void ShutdownSend(TSocketHandle handle) {
    ::shutdown(Sock(handle), SD_SEND);
}

int CloseHandle(TSocketHandle handle) {
    return Result(::closesocket(Sock(handle)));
}

} // namespace socketapi

#endif // _WIN32
