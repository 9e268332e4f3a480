/*
 * Runs a test TCP server that keeps the most recently accepted socket in m_client and appends
 * everything read from it to m_received. Reading happens in the readyRead handler while m_reading
 * is on, and again when SetReading turns it back on. Write, Close and Reset use m_client without a
 * null check, so call them only after WaitAccepted has succeeded.
 */
#include "LoopbackPeer.h"

#include <QTest>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

// Port 0 lets the system choose a free port, which Port() then reports.
TLoopbackPeer::TLoopbackPeer()
    : TLoopbackPeer(QHostAddress(QHostAddress::LocalHost), 0) {}

TLoopbackPeer::TLoopbackPeer(const QHostAddress& address, quint16 port) {
    // The result of listen is not checked here; IsListening tells a test whether it worked.
    m_server.listen(address, port);
    // Each new connection replaces m_client, and the QPointer reads null once the socket is
    // destroyed.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        m_client = m_server.nextPendingConnection();
        connect(m_client, &QTcpSocket::readyRead, this, [this] {
            // When reading is off, bytes stay unread in the socket, whose buffer SetReading limits
            // to one byte.
            if (m_reading)
                ReadAll();
        });
    });
}

bool TLoopbackPeer::WaitAccepted(int timeoutMs) {
    // qWaitFor runs the event loop, so the newConnection handler can fire during the wait.
    return QTest::qWaitFor([this] { return !m_client.isNull(); }, timeoutMs);
}

bool TLoopbackPeer::WaitReceived(qsizetype count, int timeoutMs) {
    return QTest::qWaitFor([this, count] { return m_received.size() >= count; }, timeoutMs);
}

void TLoopbackPeer::ReadAll() {
    if (m_client)
        m_received += m_client->readAll();
}

void TLoopbackPeer::Write(const QByteArray& bytes) {
    m_client->write(bytes);
    // Keeps flushing until nothing is queued or a five-second wait fails.
    while (m_client->bytesToWrite() > 0 && m_client->waitForBytesWritten(5000)) {
    }
}

void TLoopbackPeer::SetReading(bool on) {
    m_reading = on;
    if (m_client) {
        // A small receive buffer makes the client's queue back up quickly.
        m_client->setReadBufferSize(on ? 0 : 1);
        if (on)
            ReadAll();
    }
}

void TLoopbackPeer::Close() {
    m_client->disconnectFromHost();
}

void TLoopbackPeer::Reset() {
    // Linger on with a zero timeout makes closing the descriptor send RST, so it must be set
    // before abort releases the socket.
    const linger abortive{1, 0};
#ifdef _WIN32
    const SOCKET handle = static_cast<SOCKET>(m_client->socketDescriptor());
#else
    const int handle = static_cast<int>(m_client->socketDescriptor());
#endif
    ::setsockopt(handle, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive),
                 sizeof abortive);
    m_client->abort();
}

quint16 TLoopbackPeer::UnusedPort() {
    // Binds port 0 to learn a free port and then closes, leaving that port with no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
