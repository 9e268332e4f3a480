#pragma once

// A relay on 127.0.0.1 between a client under test and a real server: forwards every byte
// both ways and keeps a copy of each direction, so a test can log and check the exact
// negotiation that took place.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TRecordingRelay : public QObject {
    Q_OBJECT
public:
    TRecordingRelay(const QString& serverHost, quint16 serverPort);

    quint16 Port() const { return m_listener.serverPort(); }
    QString PortText() const { return QString::number(Port()); }
    // Bytes from the server to the client, and from the client to the server.
    const QByteArray& FromServer() const { return m_fromServer; }
    const QByteArray& FromClient() const { return m_fromClient; }

private:
    void Accept();

    QString m_serverHost;
    quint16 m_serverPort;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_server;
    QByteArray m_pendingToServer;
    QByteArray m_fromServer;
    QByteArray m_fromClient;
};
