#include "ftp/client/SocketSplice.h"

#include "net/NetExceptions.h"

#include <QFileDevice>
#include <algorithm>

#ifdef __linux__
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef __linux__
// A larger pipe than the default 64 KiB: fewer system calls per byte. The system may refuse
// (a per-user limit on pipe memory); the default then serves as well.
constexpr int kPipeCapacity = 1024 * 1024;

[[noreturn]] void RaiseWriteError(int error) {
    throw EFileStreamError(QStringLiteral("Cannot write to the local file: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(error))));
}

// Whether the kernel may write to the device's file descriptor directly: a plain open for
// writing, no text-mode conversion, nothing appended by the kernel at its own place.
bool CanWriteBehind(QFileDevice& file) {
    const QIODevice::OpenMode mode = file.openMode();
    if (!file.isOpen() || !file.isWritable() || mode.testAnyFlags(QIODevice::Text) ||
        file.handle() < 0)
        return false;
    const int flags = ::fcntl(file.handle(), F_GETFL);
    return flags >= 0 && !(flags & O_APPEND) && file.flush();
}
#endif

} // namespace

std::unique_ptr<TSocketSplice> TSocketSplice::Open(QIODevice& destination) {
#ifdef __linux__
    auto* file = qobject_cast<QFileDevice*>(&destination);
    if (!file || !CanWriteBehind(*file))
        return nullptr;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return nullptr;
    ::fcntl(ends[1], F_SETPIPE_SZ, kPipeCapacity);
    const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
    return std::unique_ptr<TSocketSplice>(
        new TSocketSplice(*file, ends[0], ends[1], capacity > 0 ? capacity : 65536));
#else
    Q_UNUSED(destination);
    return nullptr;
#endif
}

TSocketSplice::TSocketSplice(QFileDevice& file, int pipeRead, int pipeWrite, qint64 capacity)
    : m_file(file)
    , m_pipeRead(pipeRead)
    , m_pipeWrite(pipeWrite)
    , m_capacity(capacity)
    , m_startPos(file.pos()) {}

TSocketSplice::~TSocketSplice() {
#ifdef __linux__
    ::close(m_pipeRead);
    ::close(m_pipeWrite);
    if (m_moved > 0 && !m_file.isSequential())
        m_file.seek(m_startPos + m_moved); // the descriptor is there already; the device catches up
#endif
}

qint64 TSocketSplice::Move(TSocketHandle socket) {
#ifdef __linux__
    const auto got = ::splice(socket, nullptr, m_pipeWrite, nullptr, size_t(m_capacity),
                              SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    if (got > 0)
        Drain(got);
    return got;
#else
    Q_UNUSED(socket);
    return 0;
#endif
}

// Empties the pipe into the file; every byte taken from the socket must reach it.
void TSocketSplice::Drain(qint64 count) {
#ifdef __linux__
    while (count > 0) {
        const auto put =
            ::splice(m_pipeRead, nullptr, m_file.handle(), nullptr, size_t(count), SPLICE_F_MOVE);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno == EINVAL && m_moved == 0) {
            DrainThroughDevice(count);
            return;
        }
        if (put <= 0)
            RaiseWriteError(put < 0 ? errno : ENOSPC);
        count -= put;
        m_moved += put;
    }
#else
    Q_UNUSED(count);
#endif
}

void TSocketSplice::DrainThroughDevice(qint64 count) {
#ifdef __linux__
    m_usable = false;
    char buffer[65536];
    while (count > 0) {
        const auto got = ::read(m_pipeRead, buffer, size_t(std::min<qint64>(count, sizeof buffer)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            RaiseWriteError(got < 0 ? errno : EIO);
        for (qint64 at = 0; at < got;) {
            const qint64 written = m_file.write(buffer + at, got - at);
            if (written <= 0)
                throw EFileStreamError(
                    QStringLiteral("Cannot write to the local file: %1").arg(m_file.errorString()));
            at += written;
        }
        count -= got;
    }
#else
    Q_UNUSED(count);
#endif
}
