#pragma once

// TScriptedFtpServer: a fake FTP server on 127.0.0.1 that plays a listed dialogue on its own
// thread (the client under test blocks the test's thread) and records every byte the client
// sent on the control connection. Faults are written into the script: wrong codes, replies cut
// into pieces, blank lines, odd PASV replies, connections closed in the middle.
//
//   TFtpScript script;
//   script.Send("220 ready\r\n").Expect().Send("331 password\r\n").Expect().Send("230 in\r\n");
//   TScriptedFtpServer server(script);
//   ... client.Port = server.Port(); client.OpenSession(); ...
//   QCOMPARE(server.Transcript(), QByteArray("USER u\r\nPASS p\r\n..."));
//
// In Send texts, "{PASV}" becomes the data listener's "127,0,0,1,p1,p2" and "{DATAPORT}" its
// port number (after PassiveListen).

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>

class TFtpScript {
public:
    enum class TKind {
        Send,            // write bytes on the control connection
        SendPause,       // let the bytes written so far leave before the next ones
        Expect,          // read one command line from the client
        PassiveListen,   // open the passive data listener
        ConnectActive,   // connect to the address of the client's last PORT/EPRT
        DataSend,        // send bytes on the data connection, then close it
        DataSendOpen,    // send bytes on the data connection and keep it open
        DataReceive,     // read the data connection until the client closes it
        DataClose,       // close the data connection (accepting it first if need be)
        DataAccept,      // accept the data connection and read nothing from it
        DataTrickleSend, // send a few bytes on the data connection now and then
        DataTrickleRead, // read a few bytes from the data connection now and then
        WaitRelease,     // do nothing until the test calls Release(): a server gone silent
        CloseControl,    // close the control connection
        WaitClientClose  // read the control connection until the client closes it
    };
    struct TStep {
        TKind kind;
        QByteArray bytes;
    };

    TFtpScript& Send(const QByteArray& bytes) { return Add(TKind::Send, bytes); }
    // Sends the pieces with a pause between them, so they arrive in separate reads.
    TFtpScript& SendSplit(const QList<QByteArray>& pieces);
    TFtpScript& Expect(int count = 1);
    // Expect() followed by Send(reply).
    TFtpScript& Reply(const QByteArray& reply);
    // A receive buffer size (bytes) makes the data connections it accepts take only that
    // much ahead of what the server reads, as a server whose buffers are squeezed.
    TFtpScript& PassiveListen(int receiveBuffer = 0) {
        return Add(TKind::PassiveListen, receiveBuffer ? QByteArray::number(receiveBuffer) : "");
    }
    TFtpScript& ConnectActive() { return Add(TKind::ConnectActive); }
    TFtpScript& DataSend(const QByteArray& bytes) { return Add(TKind::DataSend, bytes); }
    TFtpScript& DataSendOpen(const QByteArray& bytes) { return Add(TKind::DataSendOpen, bytes); }
    TFtpScript& DataReceive() { return Add(TKind::DataReceive); }
    TFtpScript& DataClose() { return Add(TKind::DataClose); }
    TFtpScript& DataAccept() { return Add(TKind::DataAccept); }
    // Every everyMs, sends (or reads up to) `piece` bytes on the data connection, for forMs or
    // until the client closes it; then goes on with the script.
    TFtpScript& DataTrickleSend(int piece, int everyMs, int forMs) {
        return AddTrickle(TKind::DataTrickleSend, piece, everyMs, forMs);
    }
    TFtpScript& DataTrickleRead(int piece, int everyMs, int forMs) {
        return AddTrickle(TKind::DataTrickleRead, piece, everyMs, forMs);
    }
    TFtpScript& WaitRelease() { return Add(TKind::WaitRelease); }
    TFtpScript& CloseControl() { return Add(TKind::CloseControl); }
    TFtpScript& WaitClientClose() { return Add(TKind::WaitClientClose); }

    const QList<TStep>& Steps() const { return m_steps; }

private:
    TFtpScript& Add(TKind kind, const QByteArray& bytes = {});
    TFtpScript& AddTrickle(TKind kind, int piece, int everyMs, int forMs);
    QList<TStep> m_steps;
};

class TScriptedFtpServer : public QThread {
public:
    explicit TScriptedFtpServer(const TFtpScript& script);
    ~TScriptedFtpServer() override;

    quint16 Port() const { return m_port; }
    // Everything the client wrote on the control connection so far.
    QByteArray Transcript() const;
    // The bytes of each DataReceive, in order.
    QList<QByteArray> ReceivedData() const;
    // Whether the client closed the data connection while a trickle step was still going.
    bool ClientLeftTrickle() const { return m_clientLeftTrickle; }
    // Ends a WaitRelease step (at once when the script has not reached it yet).
    void Release() { m_release.release(); }
    // Waits until the script has run to its end; false when it did not within the limit.
    bool Finish(int timeoutMs = 10000);
    // Why the script stopped early (empty when it ran to its end).
    QString Failure() const;

protected:
    void run() override;

private:
    class TSession;
    void Record(const QByteArray& bytes);
    void Fail(const QString& why);

    TFtpScript m_script;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_clientLeftTrickle{false};
    QSemaphore m_ready;
    QSemaphore m_release;
    mutable QMutex m_mutex;
    QByteArray m_transcript;
    QList<QByteArray> m_received;
    QString m_failure;
};
