#pragma once

// Helpers shared by the transcript tests: a client pointed at a scripted server, and the
// replies of an ordinary open.

#include "ScriptedFtpServer.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

#include <QBuffer>
#include <QStringList>

// The server side of an open with a plain login and no features:
// greeting, USER, PASS, FEAT (500), TYPE, SYST, TYPE.
inline TFtpScript& PlainOpen(TFtpScript& script) {
    return script.Send("220 scripted server ready\r\n")
        .Reply("331 Password required\r\n")
        .Reply("230 Logged in\r\n")
        .Reply("500 FEAT not understood\r\n")
        .Reply("200 Type set\r\n")
        .Reply("215 UNIX Type: L8\r\n")
        .Reply("200 Type set\r\n");
}

// What the client sends for PlainOpen in ASCII type.
inline const QByteArray kPlainOpenSent =
    "USER user\r\nPASS secret\r\nFEAT\r\nTYPE A\r\nSYST\r\nTYPE A\r\n";

inline void PointAt(TFtpClient& client, const TScriptedFtpServer& server) {
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = server.Port();
    client.Username = QStringLiteral("user");
    client.Password = QStringLiteral("secret");
    client.Passive = true;
    // Bounded waits: a broken exchange fails the test instead of hanging it.
    client.ReadTimeout = 10000;
    client.TransferTimeout = 10000;
    client.ListenTimeout = 10000;
}

// Downloads a remote file into memory and returns its bytes.
inline QByteArray DownloadBytes(TFtpClient& client, const QString& remotePath) {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    client.DownloadToStream(remotePath, sink);
    return sink.data();
}

// What an operation raised: the message, or "ok".
template <class Operation> QString Outcome(Operation operation) {
    try {
        operation();
        return QStringLiteral("ok");
    } catch (const ENetException& error) {
        return error.message();
    }
}

// Records the work and status events as text lines.
struct TEventLog {
    QStringList work;
    QStringList status;
    void Attach(TFtpClient& client) {
        client.OnWorkBegin = [this, &client](TFtpClient* sender, TWorkMode mode, qint64 max) {
            work << QStringLiteral("begin %1 %2%3")
                        .arg(int(mode))
                        .arg(max)
                        .arg(sender == &client ? "" : " (other sender)");
        };
        client.OnWork = [this](TFtpClient*, TWorkMode mode, qint64 count) {
            work << QStringLiteral("work %1 %2").arg(int(mode)).arg(count);
        };
        client.OnWorkEnd = [this](TFtpClient*, TWorkMode mode) {
            work << QStringLiteral("end %1").arg(int(mode));
        };
        client.OnStatus = [this](TFtpClient*, TFtpStatus, const QString& text) { status << text; };
    }
};
