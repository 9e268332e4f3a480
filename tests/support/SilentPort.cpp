/*
 * Holds a loopback TCP port that nothing ever serves: a listener bound to a free port and never
 * accepted from, whose queue already holds one connection made by a second socket. The platform
 * helpers hide the Winsock and POSIX differences behind one set of calls. The constructor binds
 * and listens, reads back the chosen port, then fills the queue; the destructor closes both
 * sockets.
 */
#include "SilentPort.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// A bounded wait for the filling connection: loopback completes it at once.
constexpr int kFillWaitMs = 5000;

#ifdef _WIN32
using TNativeSocket = SOCKET;
using TAddressLength = int;

// Winsock is started once per process; the result is cached in a function-local static.
bool StartSockets() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}
void MakeNonBlocking(TNativeSocket handle) {
    u_long nonBlocking = 1;
    ioctlsocket(handle, FIONBIO, &nonBlocking);
}
int PollOne(pollfd* entry, int timeoutMs) {
    return WSAPoll(entry, 1, timeoutMs);
}
void CloseNative(TNativeSocket handle) {
    closesocket(handle);
}
#else
using TNativeSocket = int;
using TAddressLength = socklen_t;

bool StartSockets() {
    return true;
}
void MakeNonBlocking(TNativeSocket handle) {
    // Adds O_NONBLOCK to the flags already set.
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL, 0) | O_NONBLOCK);
}
int PollOne(pollfd* entry, int timeoutMs) {
    return ::poll(entry, 1, timeoutMs);
}
void CloseNative(TNativeSocket handle) {
    ::close(handle);
}
#endif

// Windows' INVALID_SOCKET is mapped to -1 so callers on both platforms test for a negative handle.
qintptr NewSocket() {
    const TNativeSocket handle = ::socket(AF_INET, SOCK_STREAM, 0);
#ifdef _WIN32
    return handle == INVALID_SOCKET ? -1 : static_cast<qintptr>(handle);
#else
    return handle;
#endif
}

TNativeSocket Native(qintptr handle) {
    return static_cast<TNativeSocket>(handle);
}

sockaddr_in Loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Connects `handle` without blocking and waits until the connection is queued at the listener.
bool FillQueue(qintptr handle, quint16 port) {
    MakeNonBlocking(Native(handle));
    const sockaddr_in address = Loopback(port);
    ::connect(Native(handle), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // The non-blocking connect normally returns before completing; becoming writable within the
    // wait means it finished, and an SO_ERROR of 0 means it succeeded.
    pollfd entry{};
    entry.fd = Native(handle);
    entry.events = POLLOUT;
    int error = -1;
    TAddressLength length = sizeof error;
    return PollOne(&entry, kFillWaitMs) == 1 &&
           getsockopt(Native(handle), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                      &length) == 0 &&
           error == 0;
}

} // namespace

TSilentPort::TSilentPort() {
    if (!StartSockets())
        return;
    m_listener = NewSocket();
    sockaddr_in address = Loopback(0);
    TAddressLength length = sizeof address;
    // Backlog 0 asks for the smallest queue; getsockname then reads back the port the system
    // picked.
    if (m_listener < 0 ||
        ::bind(Native(m_listener), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(Native(m_listener), 0) != 0 ||
        getsockname(Native(m_listener), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    const quint16 port = ntohs(address.sin_port);
    m_filler = NewSocket();
    // m_port is set only once the filler connection is confirmed, so a port with room left in its
    // queue is not handed out.
    if (m_filler >= 0 && FillQueue(m_filler, port))
        m_port = port;
}

TSilentPort::~TSilentPort() {
    if (m_filler >= 0)
        CloseNative(Native(m_filler));
    if (m_listener >= 0)
        CloseNative(Native(m_listener));
}
