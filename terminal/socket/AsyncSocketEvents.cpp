// The readiness side of TAsyncSocket: QSocketNotifier activations and posted notifications
// turned into the socket's events, and the send queue written out as the network accepts it.

#include "net/SocketErrors.h"
#include "terminal/socket/AsyncSocket.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>
#include <array>

// Runs one notification handler. An exception escaping an event handler must never reach the
// event loop: the socket aborts instead (drops its queue and closes), and whatever the abort
// itself raises is ignored.
template <typename Handler> void TAsyncSocket::Dispatch(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        try {
            Abort();
        } catch (...) {
        }
    }
}

void TAsyncSocket::CreateNotifiers() {
    m_readNotifier = new QSocketNotifier(m_handle, QSocketNotifier::Read, this);
    m_readNotifier->setEnabled(false); // armed once connected
    connect(m_readNotifier, &QSocketNotifier::activated, this,
            [this] { Dispatch([this] { HandleReadable(); }); });
    // Write readiness first reports the end of the connect, then one write-ready round, and
    // after that only while queued bytes wait for room.
    m_writeNotifier = new QSocketNotifier(m_handle, QSocketNotifier::Write, this);
    connect(m_writeNotifier, &QSocketNotifier::activated, this,
            [this] { Dispatch([this] { HandleWritable(); }); });
}

void TAsyncSocket::DropNotifiers() {
    // Deleted later: this may run inside the notifier's own activation.
    for (QSocketNotifier** notifier : {&m_readNotifier, &m_writeNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
}

void TAsyncSocket::EnableWriteNotifier(bool on) {
    if (m_writeNotifier && m_writeNotifier->isEnabled() != on)
        m_writeNotifier->setEnabled(on);
}

// One write-ready round per call, as the system would post one per send that emptied the
// queue: each round that finds the queue empty fires OnDataSent.
void TAsyncSocket::PostWriteReady() {
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (!IsStale(generation) && m_state == wsConnected)
                Dispatch([this] { WriteReady(0); });
        },
        Qt::QueuedConnection);
}

// Looks now and then whether the connect has ended, besides the write notifier: Wine posts no
// notification for a connect that failed before the notifier was registered with the system
// (which Qt does only once the event loop runs), so a refused connect would never end.
void TAsyncSocket::WatchConnect() {
    const quint64 generation = m_generation;
    QTimer::singleShot(kConnectWatchMs, this, [this, generation] {
        if (IsStale(generation) || m_state != wsConnecting || m_handle == kNoSocket)
            return;
        if (socketapi::ConnectEnded(m_handle))
            Dispatch([this] { HandleWritable(); });
        else
            WatchConnect();
    });
}

void TAsyncSocket::PostConnectReady(int errCode) {
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, errCode] {
            if (!IsStale(generation) && m_state == wsConnecting)
                Dispatch([this, errCode] { ConnectReady(errCode); });
        },
        Qt::QueuedConnection);
}

void TAsyncSocket::HandleWritable() {
    if (m_handle == kNoSocket)
        return;
    if (m_state == wsConnecting)
        return ConnectOutcome(socketapi::PendingError(m_handle));
    WriteReady(0);
}

// The connect has ended, one way or the other: its outcome is the error it left on the socket
// (read once: reading it clears it).
void TAsyncSocket::ConnectOutcome(int error) {
    if (error != 0)
        EnableWriteNotifier(false);
    ConnectReady(error);
}

void TAsyncSocket::HandleReadable() {
    if (m_handle == kNoSocket)
        return;
    const quint64 generation = m_generation;
    if (m_state != wsConnected) {
        ConnectReady(0);
        if (IsStale(generation))
            return;
    }
    int error = 0;
    if (socketapi::BytesWaiting(m_handle, &error) > 0) {
        const quint64 readsBefore = m_receiveCalls;
        ReceiveLoop(0);
        if (IsStale(generation))
            return;
        if (m_receiveCalls == readsBefore) {
            // The handler left the data waiting: no more read notifications until it reads.
            m_readNotifier->setEnabled(false);
            return;
        }
    }
    int closeError = 0;
    if (socketapi::PeerHasClosed(m_handle, &closeError))
        CloseReady(closeError);
}

void TAsyncSocket::ConnectReady(int errCode) {
    if (m_state == wsConnected)
        return;
    const quint64 generation = m_generation;
    ChangeState(wsConnected);
    if (IsStale(generation))
        return;
    if (errCode == 0 && m_readNotifier)
        m_readNotifier->setEnabled(true);
    if (OnSessionConnected)
        OnSessionConnected(this, static_cast<quint16>(errCode));
    if (IsStale(generation))
        return;
    if (errCode != 0 && m_state != wsClosed)
        Close();
}

// Fires OnDataAvailable while bytes are waiting, so a burst is consumed within one
// notification. Ends on an error recorded by the handler (would-block included), when nothing
// more is waiting, or when a handler round read nothing.
void TAsyncSocket::ReceiveLoop(int errCode) {
    const quint64 generation = m_generation;
    for (;;) {
        m_lastError = 0;
        const quint64 readsBefore = m_receiveCalls;
        if (OnDataAvailable)
            OnDataAvailable(this, static_cast<quint16>(errCode));
        else
            DiscardSome();
        if (IsStale(generation) || m_lastError != 0 || m_receiveCalls == readsBefore)
            return;
        int error = 0;
        const qint64 waiting = socketapi::BytesWaiting(m_handle, &error);
        if (waiting < 0)
            m_lastError = error;
        if (waiting <= 0)
            return;
    }
}

void TAsyncSocket::DiscardSome() {
    std::array<char, 256> scratch;
    Receive(scratch.data(), static_cast<int>(scratch.size()));
}

void TAsyncSocket::WriteReady(int errCode) {
    const quint64 generation = m_generation;
    TryToSend();
    if (IsStale(generation))
        return;
    bool empty;
    {
        const std::lock_guard lock(m_queueLock);
        empty = m_queue.IsEmpty();
    }
    if (!empty)
        return;
    EnableWriteNotifier(false);
    if (OnDataSent)
        OnDataSent(this, static_cast<quint16>(errCode));
}

void TAsyncSocket::CloseReady(int errCode) {
    if (m_state == wsConnecting || m_handle == kNoSocket)
        return;
    const quint64 generation = m_generation;
    ReceiveLoop(errCode); // drain what is left before reporting the close
    if (IsStale(generation))
        return;
    if (!m_closeReported) {
        m_closeReported = true;
        if (OnSessionClosed)
            OnSessionClosed(this, static_cast<quint16>(errCode));
    }
    if (!IsStale(generation) && m_state != wsClosed)
        Close();
}

TAsyncSocket::SendOutcome TAsyncSocket::TryToSendLocked(int* error) {
    if (m_handle == kNoSocket || m_queue.IsEmpty()) {
        m_allSent = true;
        return SendOutcome::Done;
    }
    std::array<std::span<const char>, 64> parts;
    for (;;) {
        const int count = m_queue.Peek(parts);
        if (count == 0) {
            m_allSent = true;
            return SendOutcome::Done;
        }
        const qint64 sent =
            socketapi::Send(m_handle, std::span(parts.data(), static_cast<size_t>(count)), error);
        if (sent > 0) {
            m_queue.Consume(sent);
            m_bytesSent += sent;
            continue; // a partial send is followed by a would-block, which arms the notifier
        }
        if (sent == 0 || *error == wsa::WouldBlock)
            return SendOutcome::WouldBlock;
        switch (*error) {
        case wsa::ConnReset:
        case wsa::NotSocket:
        case wsa::NotConnected:
        case wsa::InvalidArgument:
        case wsa::ConnAborted:
            return SendOutcome::ConnectionLost;
        default:
            return SendOutcome::Failed;
        }
    }
}

void TAsyncSocket::TryToSend() {
    int error = 0;
    SendOutcome outcome;
    {
        const std::lock_guard lock(m_queueLock);
        outcome = TryToSendLocked(&error);
    }
    switch (outcome) {
    case SendOutcome::Done:
        break;
    case SendOutcome::WouldBlock:
        EnableWriteNotifier(true);
        break;
    case SendOutcome::ConnectionLost: {
        const quint64 generation = m_generation;
        m_closeReported = true;
        Close();
        if (generation == m_generation && OnSessionClosed)
            OnSessionClosed(this, static_cast<quint16>(error));
        break;
    }
    case SendOutcome::Failed:
        SocketError(QStringLiteral("TryToSend failed"), error);
        break;
    }
}
