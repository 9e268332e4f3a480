#include "ftp/client/SocketIO.h"

#include "net/NetExceptions.h"

#include <QIODevice>
#include <algorithm>
#include <memory>

#ifndef _WIN32
#include <sys/socket.h>
#endif

namespace {

#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

// Connected() reads ahead only while less than this is waiting unread.
constexpr qsizetype kMaxUnreadInput = 1024 * 1024;

void WriteToStream(QIODevice& destination, const char* data, qsizetype size) {
    while (size > 0) {
        const qint64 written = destination.write(data, size);
        if (written <= 0)
            throw EFileStreamError(QStringLiteral("Cannot write to the local file: %1")
                                       .arg(destination.errorString()));
        data += written;
        size -= written;
    }
}

} // namespace

TSocketIO::TSocketIO(TSocketHandle handle)
    : m_handle(handle) {}

TSocketIO::~TSocketIO() {
    Close();
}

bool TSocketIO::IsOpen() const {
    std::lock_guard lock(m_handleMutex);
    return m_handle != kInvalidSocket;
}

bool TSocketIO::Connected() {
    if (!IsOpen())
        return false;
    // Pick up a close the peer made since the last read, without blocking. Input nobody
    // consumes is not read any further, so polling never grows the buffer without end.
    if (!m_peerClosed && m_input.size() < kMaxUnreadInput) {
        try {
            if (WaitSocket(m_handle, 0))
                ReadFromSocket(0);
        } catch (const ENetException&) {
            return !m_input.isEmpty();
        }
    }
    return !m_peerClosed || !m_input.isEmpty();
}

void TSocketIO::Close() {
    std::lock_guard lock(m_handleMutex);
    CloseSocketHandle(m_handle);
    m_handle = kInvalidSocket;
}

void TSocketIO::Shutdown() {
    std::lock_guard lock(m_handleMutex);
    if (m_handle != kInvalidSocket)
        ::shutdown(m_handle, 2); // both directions (SHUT_RDWR, SD_BOTH)
}

void TSocketIO::CheckOpen() const {
    if (!IsOpen())
        throw EConnClosedGracefully();
}

void TSocketIO::FailAndRaise(int wsaCode) {
    Close();
    RaiseSocketError(wsaCode);
}

qsizetype TSocketIO::ReadFromSocket(int timeoutMs) {
    CheckOpen();
    if (m_peerClosed)
        return 0;
    if (timeoutMs > 0 && !WaitSocket(m_handle, timeoutMs))
        throw EReadTimeout();
    char* target = m_input.reserve(SocketReadSize);
    auto received = ::recv(m_handle, target, static_cast<size_t>(SocketReadSize), 0);
    while (received < 0 && LastSocketError() == kWsaEIntr)
        received = ::recv(m_handle, target, static_cast<size_t>(SocketReadSize), 0);
    if (received > 0) {
        m_input.commit(received);
        return received;
    }
    if (received == 0) {
        m_peerClosed = true;
        return 0;
    }
    const int error = LastSocketError();
    if ((error == kWsaEConnAborted || error == kWsaEShutdown) && !m_input.isEmpty()) {
        // Deliver what arrived before the connection broke.
        Close();
        m_peerClosed = true;
        return 0;
    }
    FailAndRaise(error);
}

QString TSocketIO::ReadLn() {
    qsizetype searchFrom = 0;
    qsizetype lineFeed = m_input.indexOf('\n');
    while (lineFeed < 0) {
        if (m_input.size() > MaxLineLength + 1) {
            Close(); // the rest of the stream can no longer be split into replies
            throw EMaxLineLengthExceeded();
        }
        searchFrom = m_input.size();
        if (m_peerClosed || ReadFromSocket(ReadTimeout) == 0)
            throw EConnClosedGracefully();
        lineFeed = m_input.indexOf('\n', searchFrom);
    }
    qsizetype length = lineFeed;
    if (length > 0 && m_input.data()[length - 1] == '\r')
        --length;
    if (length > MaxLineLength) {
        Close();
        throw EMaxLineLengthExceeded();
    }
    const QString line = DecodeText(m_input.data(), length, Encoding);
    m_input.discard(lineFeed + 1);
    return line;
}

void TSocketIO::WriteLn(const QString& text) {
    const QByteArray bytes = EncodeText(text, Encoding) + "\r\n";
    WriteBytes(bytes.constData(), bytes.size());
}

void TSocketIO::WriteBytes(const char* data, qsizetype size) {
    CheckOpen();
    while (size > 0) {
        const qsizetype sent = SendSome(data, size);
        if (sent == 0)
            throw EConnClosedGracefully();
        if (WorkTarget)
            WorkTarget->DoWork(wmWrite, sent);
        data += sent;
        size -= sent;
    }
}

qsizetype TSocketIO::SendSome(const char* data, qsizetype size) {
    if (SendTimeout != m_appliedSendTimeout) {
        SetSendTimeout(m_handle, SendTimeout);
        m_appliedSendTimeout = SendTimeout;
    }
    for (;;) {
        const auto sent = ::send(m_handle, data, static_cast<size_t>(size), kSendFlags);
        if (sent >= 0)
            return sent;
        const int error = LastSocketError();
        if (error == kWsaEIntr)
            continue; // nothing was sent: send again
        // The limit ran out with the send buffer still full: the peer stopped reading.
        FailAndRaise(error == kWsaEWouldBlock ? kWsaETimedOut : error);
    }
}

bool TSocketIO::WaitReadable(int timeoutMs) {
    if (!m_input.isEmpty())
        return true;
    CheckOpen();
    return !m_peerClosed && WaitSocket(m_handle, timeoutMs);
}

void TSocketIO::DeliverInput(QIODevice& destination, qsizetype count) {
    if (count <= 0)
        return;
    if (WorkTarget)
        WorkTarget->DoWork(wmRead, count);
    WriteToStream(destination, m_input.data(), count);
    m_input.discard(count);
}

void TSocketIO::ReceiveStream(QIODevice& destination) {
    WithWork(WorkTarget, wmRead, 0, [&] {
        DeliverInput(destination, m_input.size());
        bool closed = m_peerClosed;
        while (!closed && !Aborted()) {
            while (m_input.size() < RecvBufferSize && !closed)
                closed = ReadFromSocket(ReadTimeout) == 0;
            while (m_input.size() >= RecvBufferSize && !Aborted())
                DeliverInput(destination, RecvBufferSize);
        }
        if (!Aborted())
            DeliverInput(destination, m_input.size());
    });
}

void TSocketIO::SendStream(QIODevice& source, qint64 count) {
    const qint64 total = count >= 0 ? count : std::max<qint64>(0, source.size() - source.pos());
    WithWork(WorkTarget, wmWrite, total, [&] {
        const auto buffer = std::make_unique_for_overwrite<char[]>(SendBufferSize);
        qint64 left = count;
        while ((count < 0 || left > 0) && !Aborted()) {
            const qint64 wanted =
                count < 0 ? SendBufferSize : std::min<qint64>(left, SendBufferSize);
            const qint64 got = source.read(buffer.get(), wanted);
            if (got < 0)
                throw EFileStreamError(
                    QStringLiteral("Cannot read the local file: %1").arg(source.errorString()));
            if (got == 0) {
                if (count < 0)
                    break;
                throw ENoDataToRead();
            }
            WriteBytes(buffer.get(), got);
            left -= got;
        }
    });
}

QString TSocketIO::LocalAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return AddressText(address);
}

QString TSocketIO::PeerAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return AddressText(address);
}
