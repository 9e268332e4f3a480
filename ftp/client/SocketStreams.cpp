// The stream loops of TSocketIO: a download received into a local file or stream, an upload
// sent from one, and the sends of the control connection. Each loop is the one place where its
// bytes move: it counts them for the progress events and for the stall watch.

#include "ftp/client/SocketIO.h"
#include "ftp/client/SocketSplice.h"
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

// How long one send may wait for room before the stall watch is asked again. POSIX sockets
// give back what they took when that runs out; a Windows socket whose send timed out is left
// unusable, so there the whole limit bounds one send.
int SendWaitMs(const TStallWatch& watch) {
#ifdef _WIN32
    return std::max(watch.LimitMs(), 0);
#else
    return std::max(watch.WaitSliceMs(), 0);
#endif
}

} // namespace

// Bytes written to the destination reach the work target in whole pieces of RecvBufferSize,
// the last piece of a stream smaller; an abort stops the reports at the next piece.
class TSocketIO::TPieces {
public:
    explicit TPieces(TSocketIO& io)
        : m_io(io) {}

    void Add(qint64 count) {
        m_pending += count;
        Report(m_pending - m_pending % m_io.RecvBufferSize);
    }
    // Reports what is left at the end of the stream.
    void Flush() { Report(m_pending); }

private:
    void Report(qint64 count) {
        while (count > 0 && !m_io.Aborted()) {
            const qint64 piece = std::min<qint64>(m_io.RecvBufferSize, count);
            if (m_io.WorkTarget)
                m_io.WorkTarget->DoWork(wmRead, piece);
            count -= piece;
            m_pending -= piece;
        }
    }

    TSocketIO& m_io;
    qint64 m_pending = 0;
};

void TSocketIO::ReceiveStream(QIODevice& destination) {
    WithWork(WorkTarget, wmRead, 0, [&] {
        TStallWatch watch(ReadTimeout);
        TPieces pieces(*this);
        if (SpliceToFiles && !m_peerClosed && m_input.isEmpty()) {
            if (const auto splice = TSocketSplice::Open(destination)) {
                if (ReceiveBySplice(*splice, watch, pieces))
                    return;
            }
        }
        ReceiveByCopy(destination, watch, pieces);
    });
}

// Returns false when the file did not take spliced bytes after all: the copy takes over.
bool TSocketIO::ReceiveBySplice(TSocketSplice& splice, TStallWatch& watch, TPieces& pieces) {
    while (!Aborted()) {
        WaitForInput(watch);
        const qint64 moved = splice.Move(m_handle);
        if (moved > 0) {
            watch.Moved(moved);
            pieces.Add(moved);
            if (!splice.Usable())
                return false;
        } else if (moved == 0) {
            m_peerClosed = true;
            pieces.Flush();
            return true;
        } else if (const int error = LastSocketError();
                   error != kWsaEIntr && error != kWsaEWouldBlock) {
            FailAndRaise(error);
        }
    }
    return true;
}

// Whole pieces go on as they arrive, as many as there are in one write; the last smaller piece
// once the peer closed.
void TSocketIO::ReceiveByCopy(QIODevice& destination, TStallWatch& watch, TPieces& pieces) {
    bool closed = m_peerClosed;
    for (;;) {
        if (Aborted())
            return; // nothing more is handed on
        const qsizetype size = m_input.size();
        const qsizetype count = closed ? size : size - size % RecvBufferSize;
        if (count > 0) {
            WriteToStream(destination, m_input.data(), count);
            m_input.discard(count);
            pieces.Add(count);
        }
        if (closed)
            break;
        WaitForInput(watch);
        const qsizetype got = ReadFromSocket(0);
        watch.Moved(got);
        closed = got == 0;
    }
    pieces.Flush();
}

void TSocketIO::SendStream(QIODevice& source, qint64 count) {
    const qint64 total = count >= 0 ? count : std::max<qint64>(0, source.size() - source.pos());
    WithWork(WorkTarget, wmWrite, total, [&] {
        TStallWatch watch(SendTimeout);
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
            WriteBytes(buffer.get(), got, watch);
            left -= got;
        }
    });
}

void TSocketIO::WriteBytes(const char* data, qsizetype size) {
    TStallWatch watch(SendTimeout);
    WriteBytes(data, size, watch);
}

void TSocketIO::WriteBytes(const char* data, qsizetype size, TStallWatch& watch) {
    CheckOpen();
    while (size > 0) {
        if (watch.Stalled()) {
            // The peer stopped reading, or nearly so: what is still buffered here would only
            // go on trickling to it after the close.
            ResetOnClose(m_handle);
            FailAndRaise(kWsaETimedOut);
        }
        const qsizetype sent = SendSome(data, size, watch);
        if (sent < 0)
            continue;
        if (sent == 0)
            throw EConnClosedGracefully();
        watch.Moved(sent);
        if (WorkTarget)
            WorkTarget->DoWork(wmWrite, sent);
        data += sent;
        size -= sent;
    }
}

qsizetype TSocketIO::SendSome(const char* data, qsizetype size, const TStallWatch& watch) {
    const int waitMs = SendWaitMs(watch);
    if (waitMs != m_appliedSendTimeout) {
        SetSendTimeout(m_handle, waitMs);
        m_appliedSendTimeout = waitMs;
    }
    for (;;) {
        const auto sent = ::send(m_handle, data, static_cast<size_t>(size), kSendFlags);
        if (sent >= 0)
            return sent;
        const int error = LastSocketError();
        if (error == kWsaEIntr)
            continue; // nothing was sent: send again
        if (error == kWsaEWouldBlock)
            return -1; // the wait for room ran out with nothing sent
        FailAndRaise(error);
    }
}
