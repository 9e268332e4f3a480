/*
 * Opens a blocking IPv4 TCP connection: ConnectTcp resolves the host, keeps the new socket in a
 * TSocketHolder so that a raise at any step closes it, connects with or without a time limit,
 * turns on TCP_NODELAY and only then releases the handle. The timed connect runs non-blocking,
 * waits with WaitSocket, reads the outcome from SO_ERROR and returns the socket to blocking mode.
 */
#include "ftp/client/TcpConnection.h"

#include "net/NetExceptions.h"
#include "net/SocketStartup.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#endif

#include <cstring>

sockaddr_in ResolveIPv4(const QString& host, quint16 port) {
    // Socket startup comes before any address call, and a startup failure is raised with its own
    // error number.
    if (const int error = StartSocketsOnce(); error != 0)
        RaiseSocketError(error);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const QByteArray name = host.toLatin1();
    // A dotted literal parses directly and needs no lookup.
    if (inet_pton(AF_INET, name.constData(), &address.sin_addr) == 1)
        return address;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        RaiseSocketError(kWsaHostNotFound);
    // Only the first IPv4 result is used.
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

namespace {

void SetBlocking(TSocketHandle handle, bool blocking) {
#ifdef _WIN32
    u_long nonBlocking = blocking ? 0 : 1;
    ioctlsocket(handle, FIONBIO, &nonBlocking);
#else
    const int flags = fcntl(handle, F_GETFL, 0);
    fcntl(handle, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
#endif
}

// A connect limited to timeoutMs: started non-blocking, then waited for with poll.
void ConnectWithin(TSocketHandle handle, const sockaddr_in& address, int timeoutMs) {
    SetBlocking(handle, false);
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = LastSocketError();
        // A non-blocking connect reports would-block or in-progress while the handshake runs, and
        // any other error is final.
        if (error != wsa::WouldBlock && error != wsa::InProgress) // still connecting
            RaiseSocketError(error);
        if (!WaitSocket(handle, timeoutMs, true))
            RaiseSocketError(kWsaETimedOut);
        int socketError = 0;
        socklen_t length = sizeof socketError;
        // The wait ending does not mean the connect succeeded, so its result is read from
        // SO_ERROR.
        getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&socketError), &length);
        if (socketError != 0) // a native error number: errno here, Windows Sockets on Windows
            RaiseSocketError(WinsockErrorFromErrno(socketError));
    }
    SetBlocking(handle, true);
}

} // namespace

TSocketHandle ConnectTcp(const QString& host, quint16 port, int connectTimeoutMs) {
    const sockaddr_in address = ResolveIPv4(host, port);
    TSocketHolder socket(::socket(AF_INET, SOCK_STREAM, 0));
    if (socket.get() == kInvalidSocket)
        RaiseSocketError(LastSocketError());
    if (connectTimeoutMs > 0) {
        ConnectWithin(socket.get(), address, connectTimeoutMs);
    } else {
        while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address),
                         sizeof address) != 0) {
            const int error = LastSocketError();
            if (error != kWsaEIntr) // interrupted: try again
                RaiseSocketError(error);
        }
    }
    // Turning Nagle's algorithm off sends each short write at once instead of holding it back to
    // coalesce.
    const int noDelay = 1;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    return socket.release();
}
