#pragma once

// TTelnetConnection: one telnet session over a TAsyncSocket. It opens and closes the TCP
// connection, runs the receive side of the protocol (TTelnetParser), answers the server's option
// requests with a fixed policy, hands plain data to its owner in blocks and sends the owner's
// text, one byte per character.

#include "terminal/socket/AsyncSocket.h"
#include "terminal/telnet/TelnetParser.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TTelnetConnection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Port READ Port WRITE SetPort)
    Q_PROPERTY(QString Host READ Host WRITE SetHost)
    Q_PROPERTY(QString Location READ Location WRITE SetLocation)
    Q_PROPERTY(QString TermType READ TermType WRITE SetTermType)
    Q_PROPERTY(bool LocalEcho READ LocalEcho WRITE SetLocalEcho)

public:
    // Every event gets the sending connection first; an unassigned event is skipped.
    using TTelnetSessionConnected = std::function<void(TTelnetConnection* sender, quint16 error)>;
    using TTelnetSessionClosed = std::function<void(TTelnetConnection* sender, quint16 error)>;
    // A block of plain data; buffer holds len bytes followed by a 0 byte.
    using TTelnetDataAvailable =
        std::function<void(TTelnetConnection* sender, char* buffer, int len)>;
    using TTelnetDisplay = std::function<void(TTelnetConnection* sender, const QString& str)>;
    using TNotifyEvent = std::function<void(TTelnetConnection* sender)>;

    // Largest receive per socket notification round, and largest piece queued by Send.
    static constexpr int ReceiveBlockSize = 2048;
    static constexpr int SendChunkSize = 1460;

    explicit TTelnetConnection(QObject* owner = nullptr);
    ~TTelnetConnection() override;

    QString Port() const { return m_port; }
    void SetPort(const QString& port) { m_port = port; }
    QString Host() const { return m_host; }
    void SetHost(const QString& host) { m_host = host; }
    QString Location() const { return m_location; }
    void SetLocation(const QString& location) { m_location = location; }
    QString TermType() const { return m_termType; }
    void SetTermType(const QString& termType) { m_termType = termType; }
    bool LocalEcho() const { return m_localEcho; }
    void SetLocalEcho(bool on) { m_localEcho = on; }

    // The socket underneath; null once it has been destroyed.
    TAsyncSocket* Socket() const { return m_socket; }

    // Closes an open session first, then starts the connect; the outcome arrives as
    // OnSessionConnected (a failure to start, such as an unknown host, too, with its code).
    void Connect();
    // Closes the socket; no telnet-level goodbye.
    void Close();
    // Queues len characters, each as its low byte, in chunks of SendChunkSize, then starts
    // sending. Returns the bytes queued, or -1 without a socket. Raises ESocketException
    // ("Socket is not connected ...") when not connected; the bytes then stay queued until the
    // next Connect.
    int Send(const QChar* data, int len);
    int SendStr(const QString& str);
    // Sends IAC verb option.
    void Answer(quint8 verb, quint8 option);
    // Fires OnDisplay.
    void Display(const QString& str);

    TTelnetSessionConnected OnSessionConnected;
    TTelnetSessionClosed OnSessionClosed;
    TTelnetDataAvailable OnDataAvailable;
    TTelnetDisplay OnDisplay;
    TNotifyEvent OnEndOfRecord;
    TNotifyEvent OnSendLoc;
    TNotifyEvent OnTermType;
    TNotifyEvent OnLocalEcho;

private:
    void ReportFailedStart(quint16 code);
    void SocketSessionConnected(quint16 error);
    void SocketSessionClosed(quint16 error);
    void SocketDataAvailable();
    void Perform(TelnetAction& action);
    void DeliverData(QByteArray& block);
    void SendSubnegotiation(quint8 option, const QByteArray& prefix, const QString& text);

    QPointer<TAsyncSocket> m_socket;
    TTelnetParser m_parser;
    quint64 m_connectAttempt = 0; // so a late failure report of an older Connect is dropped
    QString m_port = QStringLiteral("23");
    QString m_host;
    QString m_location = QStringLiteral("RXMGR");
    QString m_termType = QStringLiteral("VT100");
    bool m_localEcho = false;
};
