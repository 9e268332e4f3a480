/*
 * Accepts a client on a loopback port, opens a matching connection to the configured server, and
 * forwards bytes both ways while recording each direction. Client bytes that arrive before the
 * server connection is up are held in m_pendingToServer and sent on connected. A disconnect on
 * either side closes the other.
 */
#include "RecordingRelay.h"

TRecordingRelay::TRecordingRelay(const QString& serverHost, quint16 serverPort)
    : m_serverHost(serverHost)
    , m_serverPort(serverPort) {
    m_listener.listen(QHostAddress::LocalHost, 0);
    connect(&m_listener, &QTcpServer::newConnection, this, &TRecordingRelay::Accept);
}

void TRecordingRelay::Accept() {
    m_client = m_listener.nextPendingConnection();
    m_server = new QTcpSocket(this);
    connect(m_client, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_client->readAll();
        m_fromClient += bytes;
        if (m_server->state() == QAbstractSocket::ConnectedState)
            m_server->write(bytes);
        else
            m_pendingToServer += bytes;
    });
    // std::exchange empties the pending buffer as it is written, so held bytes go out exactly
    // once.
    connect(m_server, &QTcpSocket::connected, this,
            [this] { m_server->write(std::exchange(m_pendingToServer, {})); });
    connect(m_server, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_server->readAll();
        m_fromServer += bytes;
        m_client->write(bytes);
    });
    // Each side's disconnect ends the other, so the relay stays transparent to a close.
    connect(m_server, &QTcpSocket::disconnected, m_client, &QTcpSocket::disconnectFromHost);
    connect(m_client, &QTcpSocket::disconnected, m_server, &QTcpSocket::disconnectFromHost);
    m_server->connectToHost(m_serverHost, m_serverPort);
}
