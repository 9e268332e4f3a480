/*
 * Buffers a blocking socket's input. ReadFromSocket fills the byte queue m_input, ReadLn splits
 * lines from it, and Connected and WaitReadable report whether input remains or may come. After
 * the peer closes, m_peerClosed stops further reads, but buffered bytes stay deliverable. A failed
 * read closes the handle before raising, so later calls throw EConnClosedGracefully. Of the
 * methods here, only IsOpen, Close, Shutdown and ResetConnectionOnClose take the handle mutex.
 */
#include "ftp/client/SocketIO.h"

#include "net/NetExceptions.h"

#include <QIODevice>
#include <algorithm>
#include <memory>

namespace {

// Connected() reads ahead only while less than this is waiting unread.
constexpr qsizetype kMaxUnreadInput = 1024 * 1024;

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
            // Any network error while polling counts as a lost connection, which is reported as up
            // only while buffered input remains.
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

void TSocketIO::ResetConnectionOnClose() {
    std::lock_guard lock(m_handleMutex);
    if (m_handle != kInvalidSocket)
        ResetOnClose(m_handle);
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
    // A positive time-out waits first, so a silent peer raises EReadTimeout; otherwise recv blocks
    // until data arrives or the peer closes.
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
    // A return of 0 is an orderly close; once marked, later reads return 0 without touching the
    // socket.
    if (received == 0) {
        m_peerClosed = true;
        return 0;
    }
    ReadFailed(LastSocketError());
    return 0;
}

void TSocketIO::ReadFailed(int error) {
    if ((error == kWsaEConnAborted || error == kWsaEShutdown) && !m_input.isEmpty()) {
        // Deliver what arrived before the connection broke.
        Close();
        m_peerClosed = true;
        return;
    }
    // For other errors, or when nothing is buffered, the socket is closed and the error raised.
    FailAndRaise(error);
}

void TSocketIO::WaitForInput(TStallWatch& watch) {
    CheckOpen();
    // Asked before every wait: a peer dripping bytes never lets a wait run out.
    do {
        if (watch.Stalled())
            throw EReadTimeout();
    } while (!WaitSocket(m_handle, watch.WaitSliceMs()));
}

QString TSocketIO::ReadLn() {
    qsizetype searchFrom = 0;
    qsizetype lineFeed = m_input.indexOf('\n');
    while (lineFeed < 0) {
        // MaxLineLength + 1 leaves room for a full-length line plus its CR while the LF has not
        // yet arrived.
        if (m_input.size() > MaxLineLength + 1) {
            Close(); // the rest of the stream can no longer be split into replies
            throw EMaxLineLengthExceeded();
        }
        // Only newly read bytes are searched; with 100 bytes buffered and no LF, the next search
        // starts at offset 100.
        searchFrom = m_input.size();
        if (m_peerClosed || ReadFromSocket(ReadTimeout) == 0)
            throw EConnClosedGracefully();
        lineFeed = m_input.indexOf('\n', searchFrom);
    }
    qsizetype length = lineFeed;
    // A CR just before the LF is dropped, and a bare LF also ends a line.
    if (length > 0 && m_input.data()[length - 1] == '\r')
        --length;
    if (length > MaxLineLength) {
        Close();
        throw EMaxLineLengthExceeded();
    }
    const QString line = DecodeText(m_input.data(), length, Encoding);
    // The line feed is discarded together with the line's text.
    m_input.discard(lineFeed + 1);
    return line;
}

void TSocketIO::WriteLn(const QString& text) {
    const QByteArray bytes = EncodeText(text, Encoding) + "\r\n";
    WriteBytes(bytes.constData(), bytes.size());
}

bool TSocketIO::WaitReadable(int timeoutMs) {
    // Buffered input answers at once, even after the peer or this side closed the connection.
    if (!m_input.isEmpty())
        return true;
    CheckOpen();
    return !m_peerClosed && WaitSocket(m_handle, timeoutMs);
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
