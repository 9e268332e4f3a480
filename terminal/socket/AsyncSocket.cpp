/*
 * Drives one outgoing connection on a handle tagged with a generation number. The setters record
 * address, port and protocol while the socket is closed. Connect checks that all three were given
 * and resolves them (blocking, cached per field). It then empties the send queue, and OpenHandle
 * creates the handle, reads the buffer sizes, sets stream options and starts a non-blocking
 * connect. Close, Abort, FailConnect and SocketError release the handle and its notifiers. A full
 * Close then runs Reset, which forgets the endpoint. Sends are appended under m_queueLock and
 * pushed by TryToSend. Comparing m_generation tells a caller that a handler reconnected or closed
 * during the call.
 */
#include "terminal/socket/AsyncSocket.h"

#include "net/SocketErrors.h"
#include "terminal/socket/SocketException.h"
#include "terminal/socket/SocketResolver.h"

#include <QSocketNotifier>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

// Connect errors that a non-blocking connect may report at once on some systems; they are
// delivered like an asynchronous connect outcome so the events keep their usual order.
bool IsConnectOutcome(int error) {
    switch (error) {
    case wsa::ConnRefused:
    case 10060: // timed out
    case 10051: // network unreachable
    case 10065: // no route to host
    case wsa::ConnReset:
        return true;
    default:
        return false;
    }
}

} // namespace

TAsyncSocket::TAsyncSocket(QObject* owner)
    : QObject(owner) {}

TAsyncSocket::~TAsyncSocket() {
    // With the flag set, ChangeState, Close and SocketError skip their handlers; the handle here
    // is closed with no state change and no events.
    m_destroying = true;
    CloseHandleQuietly();
}

void TAsyncSocket::SetAddr(const QString& addr) {
    // A rejected setter returns after OnError when that is assigned; otherwise ESocketException
    // propagates to the caller.
    if (m_state != wsClosed) {
        RaiseError(QStringLiteral("Cannot change Addr if not closed"), wsa::InvalidArgument);
        return;
    }
    m_addr = addr.trimmed();
    m_addrAssigned = true;
    // A new address invalidates the cached lookup, so the next Connect resolves it again.
    m_addrResolved = false;
}

void TAsyncSocket::SetPort(const QString& port) {
    if (m_state != wsClosed) {
        RaiseError(QStringLiteral("Cannot change Port if not closed"), wsa::InvalidArgument);
        return;
    }
    m_port = port;
    m_portAssigned = true;
    m_portResolved = false;
}

void TAsyncSocket::SetProto(const QString& proto) {
    if (m_state != wsClosed) {
        RaiseError(QStringLiteral("Cannot change Proto if not closed"), wsa::InvalidArgument);
        return;
    }
    m_proto = proto;
    m_protoAssigned = true;
    m_protoResolved = false;
    // Changing the protocol also drops the cached port, because ResolvePort depends on the
    // protocol.
    m_portResolved = false; // a service name resolves per protocol
}

qint64 TAsyncSocket::BufferedByteCount() const {
    // The lock is needed because PutDataInSendBuffer may append from another thread.
    const std::lock_guard lock(m_queueLock);
    return m_queue.Size();
}

bool TAsyncSocket::IsStale(quint64 generation) const {
    return generation != m_generation || m_handle == kNoSocket;
}

void TAsyncSocket::ChangeState(TSocketState newState) {
    const TSocketState oldState = m_state;
    m_state = newState;
    // The handler may itself call Close or Connect, so callers recheck m_state or m_generation
    // after a state change.
    if (oldState != newState && OnChangeState && !m_destroying)
        OnChangeState(this, oldState, newState);
}

void TAsyncSocket::ResolveAll() {
    // The protocol is resolved first because ResolvePort needs both its text and m_protoNumber. A
    // flag is set only after its lookup succeeds, so a throw leaves that field to be retried on
    // the next Connect.
    if (!m_protoResolved) {
        const TResolvedProto proto = ResolveProto(m_proto);
        m_protoNumber = proto.number;
        m_sockType = proto.sockType;
        m_protoResolved = true;
    }
    if (!m_portResolved) {
        m_sinPort = ResolvePort(m_port, m_proto, m_protoNumber);
        m_portResolved = true;
    }
    if (!m_addrResolved) {
        m_sinAddr = ResolveAddr(m_addr);
        m_addrResolved = true;
    }
}

void TAsyncSocket::Connect() {
    if (m_handle != kNoSocket && m_state != wsClosed)
        return RaiseError(QStringLiteral("Connect: Socket already in use"), 10056);
    if (!m_portAssigned)
        return RaiseError(QStringLiteral("Connect: No Port Specified"), wsa::InvalidArgument);
    if (!m_addrAssigned)
        return RaiseError(QStringLiteral("Connect: No IP Address Specified"), wsa::InvalidArgument);
    if (!m_protoAssigned)
        return RaiseError(QStringLiteral("Connect: No Protocol Specified"), wsa::InvalidArgument);
    try {
        ResolveAll();
    } catch (const ESocketException& e) {
        // A resolution failure sets LastError and goes straight to RaiseError, not SocketError,
        // because no handle exists yet to close.
        m_lastError = e.errorCode();
        return RaiseError(QStringLiteral("connect: ") + e.message(), e.errorCode());
    }
    {
        const std::lock_guard lock(m_queueLock);
        // Clearing the queue stops bytes left over from a previous connection from being sent on
        // the new one.
        m_queue.Clear();
        m_allSent = true;
    }
    OpenHandle();
}

// Creates the handle and starts the non-blocking connect. A failure closes the new handle
// again (no session was opened, so no close event) before it is raised.
void TAsyncSocket::OpenHandle() {
    TSocketHandle handle = kNoSocket;
    if (const int error = socketapi::Create(m_sockType, m_protoNumber, &handle); error != 0)
        return SocketError(QStringLiteral("Connect (socket)"), error);
    m_handle = handle;
    // Bumping the generation as soon as the new handle exists marks notifications and loops from
    // the previous connection as stale.
    ++m_generation;
    m_closeReported = false;
    if (const int e = socketapi::GetIntOption(m_handle, SO_SNDBUF, &m_sendBufferSize); e != 0)
        return FailConnect(QStringLiteral("getsockopt(SO_SNDBUF)"), e);
    if (const int e = socketapi::GetIntOption(m_handle, SO_RCVBUF, &m_receiveBufferSize); e != 0)
        return FailConnect(QStringLiteral("getsockopt(SO_RCVBUF)"), e);
    ChangeState(wsOpened);
    // An OnChangeState handler may have closed the socket or changed its state; if so, the connect
    // is abandoned.
    if (m_state != wsOpened) {
        return FailConnect(QStringLiteral("Connect (Invalid operation in OnChangeState)"),
                           wsa::InvalidArgument);
    }
    if (m_sockType == SOCK_STREAM) {
        if (const int e = socketapi::SetReuseAddress(m_handle); e != 0)
            return FailConnect(QStringLiteral("setsockopt(SO_REUSEADDR)"), e);
        if (const int e = socketapi::SetAbortiveClose(m_handle); e != 0)
            return FailConnect(QStringLiteral("setsockopt(SO_LINGER)"), e);
    }
    CreateNotifiers();
    StartConnect();
}

// Starts the non-blocking connect on the prepared handle: in progress (or done at once) is
// wsConnecting; a refusal reported at once is delivered later like an asynchronous outcome.
void TAsyncSocket::StartConnect() {
    const int result = socketapi::StartConnect(m_handle, m_sinAddr, m_sinPort);
    // A result of 0 (immediate success) is also watched by WatchConnect, so the outcome is always
    // delivered later, never inside Connect.
    if (result == 0 || result == wsa::WouldBlock) {
        ChangeState(wsConnecting);
        WatchConnect();
    } else if (IsConnectOutcome(result)) {
        // The write notifier is switched off so no write readiness fires before the posted
        // outcome, and the state still passes through wsConnecting.
        EnableWriteNotifier(false);
        ChangeState(wsConnecting);
        PostConnectReady(result);
    } else {
        m_lastError = result;
        FailConnect(QStringLiteral("Connect"), result);
    }
}

void TAsyncSocket::FailConnect(const QString& function, int error) {
    // The socket is closed before the error is raised, so an OnError handler sees a closed socket
    // and may connect again.
    CloseHandleQuietly();
    ChangeState(wsClosed);
    SocketError(function, error);
}

void TAsyncSocket::CloseHandleQuietly() {
    if (m_handle == kNoSocket)
        return;
    DropNotifiers();
    socketapi::CloseHandle(m_handle);
    m_handle = kNoSocket;
}

void TAsyncSocket::Close() {
    // With no handle but a state that is not closed, the socket only moves to closed and resets;
    // no OnSessionClosed fires.
    if (m_handle == kNoSocket) {
        if (m_state != wsClosed) {
            ChangeState(wsClosed);
            Reset();
        }
        return;
    }
    // A handle left over while already closed is released quietly; the endpoint settings are kept.
    if (m_state == wsClosed) {
        CloseHandleQuietly();
        return;
    }
    // The generation is taken before any handler runs, and the closesocket error is held back
    // until the events have fired.
    const quint64 generation = m_generation;
    socketapi::ShutdownSend(m_handle);
    DropNotifiers();
    const int error = socketapi::CloseHandle(m_handle);
    m_handle = kNoSocket;
    ChangeState(wsClosed);
    // A handler that reconnected has bumped the generation, so the new connection's settings must
    // not be reset.
    if (generation != m_generation)
        return; // a handler connected again
    // OnSessionClosed(0) fires once per session: not when the close was already reported, and not
    // while destroying.
    if (!m_closeReported && !m_destroying && OnSessionClosed)
        OnSessionClosed(this, 0);
    if (generation != m_generation)
        return;
    Reset();
    // The close error is raised only after Reset; NotInitialised is ignored.
    if (error != 0 && error != wsa::NotInitialised)
        SocketError(QStringLiteral("Disconnect (closesocket)"), error);
}

void TAsyncSocket::Abort() {
    {
        const std::lock_guard lock(m_queueLock);
        m_queue.Clear();
    }
    Close();
}

void TAsyncSocket::Reset() {
    m_addr.clear();
    m_port.clear();
    // The protocol text goes back to "tcp" but, like the address and port, counts as not
    // given: the next Connect wants all three set again.
    m_proto = QStringLiteral("tcp");
    m_addrAssigned = false;
    m_portAssigned = false;
    m_protoAssigned = false;
    m_addrResolved = m_portResolved = m_protoResolved = false;
    m_allSent = true;
    m_closeReported = false;
}

int TAsyncSocket::Receive(void* buffer, int size) {
    // The counter grows even for calls that fail, so the receive loop can tell that a handler
    // attempted a read.
    ++m_receiveCalls;
    if (m_handle == kNoSocket) {
        m_lastError = wsa::NotSocket;
        return -1;
    }
    int error = 0;
    const qint64 n = socketapi::Receive(m_handle, static_cast<char*>(buffer), size, &error);
    // A return of 0 means the peer closed and is passed on with LastError unchanged.
    if (n < 0) {
        m_lastError = error;
        return -1;
    }
    m_bytesReceived += n;
    // As with the system's own notifications, a read re-arms the read notification.
    if (m_readNotifier && m_state == wsConnected && !m_readNotifier->isEnabled())
        m_readNotifier->setEnabled(true);
    return static_cast<int>(n);
}

void TAsyncSocket::PutDataInSendBuffer(const void* data, int len) {
    // A zero or negative length is ignored and leaves AllSent unchanged.
    if (len <= 0)
        return;
    const std::lock_guard lock(m_queueLock);
    m_queue.Append(static_cast<const char*>(data), len);
    m_allSent = false;
}

int TAsyncSocket::Send(const void* data, int len) {
    if (m_state != wsConnected && m_state != wsProxyConnected) {
        // Because NotConnected takes SocketError's close path, a socket that is still connecting
        // is closed, and OnSessionClosed fires before the error is raised.
        SocketError(QStringLiteral("Send"), wsa::NotConnected);
        return -1;
    }
    PutDataInSendBuffer(data, len);
    const quint64 generation = m_generation;
    TryToSend();
    // Handlers run from TryToSend may close or reconnect; the queue of a stale connection is then
    // left alone.
    if (IsStale(generation))
        return len;
    bool emptied;
    {
        const std::lock_guard lock(m_queueLock);
        emptied = m_queue.IsEmpty();
    }
    // When the queue drained during this call, write readiness is posted rather than handled here,
    // inside Send.
    if (emptied)
        PostWriteReady();
    return len;
}

void TAsyncSocket::SocketError(const QString& function, int error) {
    const QString text = SocketErrorDesc(error) + QStringLiteral(" (#") + QString::number(error) +
                         QStringLiteral(" in ") + function + u')';
    // Only these two codes count as a lost connection; any other error leaves the socket open.
    if (error == wsa::ConnReset || error == wsa::NotConnected) {
        CloseHandleQuietly();
        if (m_state != wsClosed && OnSessionClosed && !m_destroying)
            OnSessionClosed(this, static_cast<quint16>(error));
        ChangeState(wsClosed);
    }
    m_lastError = error;
    RaiseError(text, error);
}

void TAsyncSocket::RaiseError(const QString& text, int code) {
    m_lastErrorMessage = text;
    // With OnError assigned the method returns normally, which is why callers write "return
    // RaiseError(...)" to stop.
    if (OnError) {
        OnError(this);
        return;
    }
    throw ESocketException(text, code);
}
