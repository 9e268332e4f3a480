#pragma once

// TAsyncSocket: a non-blocking TCP client socket driven by the Qt event loop. Connecting,
// receiving, sending and closing complete through readiness notifications (QSocketNotifier)
// that fire the events below on the thread that created the socket, in this order per
// notification: connect, read, write, close. Outgoing bytes are queued in 1460-byte buffers and
// written as the network accepts them. Only name lookup inside Connect blocks.
//
// Error numbers are in the Windows Sockets numbering (SocketErrors.h). Failures are raised as
// ESocketException unless OnError is assigned. An exception escaping an event handler never
// reaches the event loop: the socket aborts (drops its queue and closes) and carries on.
// Event handlers must not delete the socket synchronously (use deleteLater).

#include "terminal/socket/SocketPlatform.h"
#include "terminal/socket/SocketSendQueue.h"

#include <QObject>
#include <QString>
#include <functional>
#include <mutex>

class QSocketNotifier;

enum TSocketState {
    wsInvalidState,
    wsOpened,
    wsBound,
    wsConnecting,
    wsProxyConnected,
    wsConnected,
    wsAccepting,
    wsListening,
    wsClosed
};

class TAsyncSocket : public QObject {
    Q_OBJECT
public:
    // Every event gets the sending socket first; an unassigned event is skipped.
    using TSessionConnected = std::function<void(TAsyncSocket* sender, quint16 errCode)>;
    using TDataAvailable = std::function<void(TAsyncSocket* sender, quint16 errCode)>;
    using TDataSent = std::function<void(TAsyncSocket* sender, quint16 errCode)>;
    using TSessionClosed = std::function<void(TAsyncSocket* sender, quint16 errCode)>;
    using TChangeState =
        std::function<void(TAsyncSocket* sender, TSocketState oldState, TSocketState newState)>;
    using TNotifyEvent = std::function<void(TAsyncSocket* sender)>;

    explicit TAsyncSocket(QObject* owner = nullptr);
    ~TAsyncSocket() override;

    // Remote host name or dotted address (trimmed), service name or port, and protocol. Each
    // may be set only while the socket is closed. Closing forgets all three (the protocol text
    // returns to "tcp"), so each connect sets them again.
    QString Addr() const { return m_addr; }
    void SetAddr(const QString& addr);
    QString Port() const { return m_port; }
    void SetPort(const QString& port);
    QString Proto() const { return m_proto; }
    void SetProto(const QString& proto);

    TSocketState State() const { return m_state; }
    int LastError() const { return m_lastError; }
    // The text of the last error handed to OnError instead of being raised.
    QString LastErrorMessage() const { return m_lastErrorMessage; }
    qint64 BufferedByteCount() const;
    bool AllSent() const { return m_allSent; }
    qint64 BytesSent() const { return m_bytesSent; }
    qint64 BytesReceived() const { return m_bytesReceived; }
    int SendBufferSize() const { return m_sendBufferSize; }
    int ReceiveBufferSize() const { return m_receiveBufferSize; }

    // Starts an asynchronous connect; the outcome arrives as OnSessionConnected.
    void Connect();
    // Orderly close; fires OnSessionClosed(0) when the socket was open.
    void Close();
    // Drops the send queue and closes.
    void Abort();
    // One receive call: the byte count, 0 when the peer has closed, or -1 with LastError set
    // (10035 when nothing is waiting).
    int Receive(void* buffer, int size);
    // Appends bytes to the send queue without sending (thread-safe).
    void PutDataInSendBuffer(const void* data, int len);
    // Queues and tries to send; returns len, or -1 when not connected (and OnError handled it).
    int Send(const void* data, int len);

    TSessionConnected OnSessionConnected;
    TDataAvailable OnDataAvailable;
    TDataSent OnDataSent;
    TSessionClosed OnSessionClosed;
    TChangeState OnChangeState;
    TNotifyEvent OnError;

private:
    void ChangeState(TSocketState newState);
    void ResolveAll();
    void OpenHandle();
    void StartConnect();
    void CreateNotifiers();
    void DropNotifiers();
    void EnableWriteNotifier(bool on);
    void CloseHandleQuietly();
    void FailConnect(const QString& function, int error);
    void Reset();
    bool IsStale(quint64 generation) const;

    // Readiness handlers, each run through Dispatch so no exception reaches Qt.
    template <typename Handler> void Dispatch(Handler&& handler);
    void HandleReadable();
    void HandleWritable();
    void ConnectOutcome(int error);
    void ConnectReady(int errCode);
    void ReceiveLoop(int errCode);
    void WriteReady(int errCode);
    void CloseReady(int errCode);
    void PostWriteReady();
    void PostConnectReady(int errCode);
    void WatchConnect();
    static constexpr int kConnectWatchMs = 50;
    void DiscardSome();

    enum class SendOutcome { Done, WouldBlock, ConnectionLost, Failed };
    SendOutcome TryToSendLocked(int* error);
    void TryToSend();

    // The socket error path: records the error, closes on 10054/10057, raises.
    void SocketError(const QString& function, int error);
    void RaiseError(const QString& text, int code);

    QString m_addr;
    QString m_port;
    QString m_proto = QStringLiteral("tcp");
    bool m_addrAssigned = false;
    bool m_portAssigned = false;
    bool m_protoAssigned = true; // a new socket's default "tcp" counts as given; Close forgets it
    bool m_addrResolved = false;
    bool m_portResolved = false;
    bool m_protoResolved = false;
    std::uint32_t m_sinAddr = 0;
    std::uint16_t m_sinPort = 0;
    int m_protoNumber = 6;
    int m_sockType = 0;

    TSocketHandle m_handle = kNoSocket;
    TSocketState m_state = wsClosed;
    // Bumped at every connect so that notifications posted for an earlier connection, and
    // handler loops interrupted by a reconnect, are recognised as stale.
    quint64 m_generation = 0;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    // Counts Receive calls, so the receive loop can tell whether a handler read anything.
    quint64 m_receiveCalls = 0;

    mutable std::mutex m_queueLock;
    TSocketSendQueue m_queue;
    bool m_allSent = true;
    bool m_closeReported = false;
    bool m_destroying = false;

    int m_lastError = 0;
    QString m_lastErrorMessage;
    int m_sendBufferSize = 0;
    int m_receiveBufferSize = 0;
    qint64 m_bytesSent = 0;
    qint64 m_bytesReceived = 0;
};
