#pragma once

// A real FTP server on 127.0.0.1 at a port of at most four digits, the longest the Network
// panel's port fields take. Started through the peer scripts with a port of our choosing;
// otherwise like TPeerServer: a fresh fake receiver tree, stopped by its process id.

#include "support/PeerServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TLowPortPeer {
public:
    TLowPortPeer(TPeerKind kind, const QString& password = QStringLiteral("vexo-test"));
    ~TLowPortPeer();
    TLowPortPeer(const TLowPortPeer&) = delete;
    TLowPortPeer& operator=(const TLowPortPeer&) = delete;

    bool IsRunning() const { return m_pid > 0; }
    const QString& ErrorString() const { return m_error; }
    quint16 Port() const { return m_port; }
    const QString& Password() const { return m_password; }

    // Every command line the server received, all sessions in order.
    QStringList FtpCommands() const;
    int FtpCommandCount(const QString& verb) const;

    void Stop();

private:
    bool TryStart(quint16 port);

    TPeerKind m_kind;
    QString m_password;
    QTemporaryDir m_dir;
    QString m_error;
    quint16 m_port = 0;
    qint64 m_pid = 0;
};
