#pragma once

// A scripted server on 127.0.0.1 for socket and telnet tests: accepts one connection, records
// every byte the client sends, and writes what the test tells it to.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TLoopbackPeer : public QObject {
    Q_OBJECT
public:
    TLoopbackPeer();
    // Listens on another loopback address or a fixed port (a client that dials a fixed one).
    TLoopbackPeer(const QHostAddress& address, quint16 port);

    bool IsListening() const { return m_server.isListening(); }
    quint16 Port() const { return m_server.serverPort(); }
    QString PortText() const { return QString::number(Port()); }
    QTcpSocket* Client() const { return m_client; }
    // Waits (running the event loop) until a client is accepted.
    bool WaitAccepted(int timeoutMs = 5000);
    // Waits until at least `count` bytes in all have arrived from the client.
    bool WaitReceived(qsizetype count, int timeoutMs = 5000);
    QByteArray Received() const { return m_received; }
    // Writes and pushes the bytes into the kernel at once.
    void Write(const QByteArray& bytes);
    // Stops reading from the client so that its send queue backs up.
    void SetReading(bool on);
    // Orderly close (FIN) after the written bytes, or abortive close (RST).
    void Close();
    void Reset();

    // A port on 127.0.0.1 that nobody listens on.
    static quint16 UnusedPort();

private:
    void ReadAll();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    bool m_reading = true;
};
