#include "SilentPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A bounded wait for the filling connection: loopback completes it at once.
constexpr int kFillWaitMs = 5000;

sockaddr_in Loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Connects `handle` without blocking and waits until the connection is queued at the listener.
bool FillQueue(int handle, quint16 port) {
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL, 0) | O_NONBLOCK);
    const sockaddr_in address = Loopback(port);
    ::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd entry{handle, POLLOUT, 0};
    int error = -1;
    socklen_t length = sizeof error;
    return ::poll(&entry, 1, kFillWaitMs) == 1 &&
           getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

} // namespace

TSilentPort::TSilentPort() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 0) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    const quint16 port = ntohs(address.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_filler >= 0 && FillQueue(m_filler, port))
        m_port = port;
}

TSilentPort::~TSilentPort() {
    if (m_filler >= 0)
        ::close(m_filler);
    if (m_listener >= 0)
        ::close(m_listener);
}
