/*
 * Implements the socket calls on POSIX systems, reporting every failure in Windows Sockets
 * numbering by passing errno through WinsockErrorFromErrno, so callers handle one numbering on all
 * platforms. Create makes a non-blocking, close-on-exec IPv4 socket. StartConnect reports a
 * connect still in progress as wsa::WouldBlock; once the connect has ended, ConnectEnded and
 * PendingError report how it finished. Receive, Send and PeerHasClosed retry a call that a signal
 * interrupted.
 */
#include "terminal/socket/SocketPlatform.h"

#ifndef _WIN32

#include "net/SocketErrors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0 // macOS: SO_NOSIGPIPE is set on the socket instead
#endif

namespace socketapi {

namespace {

int LastError() {
    return WinsockErrorFromErrno(errno);
}

// Call this straight after the failing system call so that errno still belongs to that call.
int Result(int rc) {
    return rc == 0 ? 0 : LastError();
}

int Fd(TSocketHandle handle) {
    return static_cast<int>(handle);
}

} // namespace

int Create(int sockType, int protoNumber, TSocketHandle* handle) {
    const int fd = ::socket(AF_INET, sockType, protoNumber);
    if (fd < 0)
        return LastError();
    // O_NONBLOCK is added to the status flags already present, while FD_CLOEXEC is a descriptor
    // flag and so goes through F_SETFD. If any step fails, the error is read before close() can
    // overwrite errno, and the descriptor is closed, so the caller never receives a
    // half-configured handle.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
        const int error = LastError();
        ::close(fd);
        return error;
    }
#ifdef SO_NOSIGPIPE
    // Where SO_NOSIGPIPE exists it stands in for MSG_NOSIGNAL, and its result is ignored.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    *handle = fd;
    return 0;
}

int GetIntOption(TSocketHandle handle, int option, int* value) {
    socklen_t length = sizeof *value;
    return Result(::getsockopt(Fd(handle), SOL_SOCKET, option, value, &length));
}

int SetReuseAddress(TSocketHandle handle) {
    const int on = 1;
    return Result(::setsockopt(Fd(handle), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on));
}

int SetAbortiveClose(TSocketHandle handle) {
    const linger value{1, 0};
    return Result(::setsockopt(Fd(handle), SOL_SOCKET, SO_LINGER, &value, sizeof value));
}

int StartConnect(TSocketHandle handle, std::uint32_t addressNetOrder, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = addressNetOrder;
    // Copying into a generic sockaddr avoids casting between the two structure types; the
    // static_assert keeps the copy within bounds.
    sockaddr generic{};
    static_assert(sizeof generic == sizeof address);
    std::memcpy(&generic, &address, sizeof address);
    if (::connect(Fd(handle), &generic, sizeof address) == 0)
        return 0;
    // Both values mean the connect goes on in the background, so they are reported as
    // wsa::WouldBlock, the same code a Windows connect gives.
    if (errno == EINPROGRESS || errno == EINTR)
        return wsa::WouldBlock;
    return LastError();
}

int PendingError(TSocketHandle handle) {
    int error = 0;
    if (const int rc = GetIntOption(handle, SO_ERROR, &error); rc != 0)
        return rc;
    // SO_ERROR holds a raw errno value. Reading it clears it, and a failing getsockopt returns its
    // own error instead.
    return WinsockErrorFromErrno(error);
}

bool ConnectEnded(TSocketHandle handle) {
    pollfd entry{};
    entry.fd = static_cast<int>(handle);
    entry.events = POLLOUT;
    // A time-out of 0 means poll returns at once. Any reported event, whether writable or an error
    // flag, counts as ended; a failing poll counts as not ended.
    return ::poll(&entry, 1, 0) > 0;
}

qint64 Receive(TSocketHandle handle, char* buffer, qint64 size, int* error) {
    ssize_t n;
    do {
        n = ::recv(Fd(handle), buffer, static_cast<size_t>(size), 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        *error = LastError();
    return n;
}

// At most 64 parts are gathered and any beyond them are ignored, so a short count can mean the
// data was only partly taken. MSG_NOSIGNAL turns a write to a closed connection into an error
// instead of SIGPIPE.
qint64 Send(TSocketHandle handle, std::span<const std::span<const char>> parts, int* error) {
    constexpr size_t MaxParts = 64;
    iovec vectors[MaxParts];
    size_t count = 0;
    for (const auto& part : parts) {
        if (count == MaxParts)
            break;
        vectors[count].iov_base = const_cast<char*>(part.data());
        vectors[count].iov_len = part.size();
        ++count;
    }
    msghdr message{};
    message.msg_iov = vectors;
    message.msg_iovlen = count;
    ssize_t n;
    do {
        n = ::sendmsg(Fd(handle), &message, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        *error = LastError();
    return n;
}

qint64 BytesWaiting(TSocketHandle handle, int* error) {
    int count = 0;
    // FIONREAD stores in count the number of bytes queued for reading.
    if (::ioctl(Fd(handle), FIONREAD, &count) != 0) {
        *error = LastError();
        return -1;
    }
    return count;
}

bool PeerHasClosed(TSocketHandle handle, int* error) {
    char probe;
    ssize_t n;
    do {
        // MSG_PEEK with MSG_DONTWAIT neither consumes data nor waits. A result of 0 is an orderly
        // close (error 0), data or would-block means the connection is still open, and any other
        // failure is a close carrying that error.
        n = ::recv(Fd(handle), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    *error = 0;
    if (n == 0)
        return true;
    if (n > 0 || errno == EAGAIN || errno == EWOULDBLOCK)
        return false;
    *error = LastError();
    return true;
}

// Only the sending side is shut, and the result is ignored; the peer then sees end of stream while
// receiving still works.
void ShutdownSend(TSocketHandle handle) {
    ::shutdown(Fd(handle), SHUT_WR);
}

int CloseHandle(TSocketHandle handle) {
    // The descriptor is released even when close() reports EINTR; never retry.
    if (::close(Fd(handle)) == 0 || errno == EINTR)
        return 0;
    return LastError();
}

} // namespace socketapi

#endif // !_WIN32
