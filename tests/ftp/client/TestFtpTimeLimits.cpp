// Time limits of a session, against peers that stop answering: a connect nobody answers, a
// reply that never comes (and must not be taken for a later command's when it comes late),
// an upload the server never reads, transfers that only trickle. Each limit is set short here;
// what is checked is how the wait ends, never how long it took.

#include "SessionFixture.h"
#include "net/NetExceptions.h"
#include "support/SilentPort.h"

#include <QBuffer>
#include <QTest>

namespace {

// More than the socket buffers of both ends hold while nobody reads.
constexpr int kStallingUploadSize = 32 * 1024 * 1024;
// How long a trickling server goes on at most: far beyond the limits set here, so a client
// that keeps waiting sees the transfer end and succeed.
constexpr int kTrickleMs = 15000;

} // namespace

class TestFtpTimeLimits : public QObject {
    Q_OBJECT

private slots:
    void connectNobodyAnswers();
    void lateReplyIsNeverTakenForAnother();
    void uploadNobodyReads_data();
    void uploadNobodyReads();
    void transferOnlyTrickles_data();
    void transferOnlyTrickles();
};

// The connect gives up at ConnectTimeout with "Connection timed out." and leaves no session.
void TestFtpTimeLimits::connectNobodyAnswers() {
    TSilentPort silent;
    QVERIFY(silent.IsReady());
    TFtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = silent.Port();
    client.ConnectTimeout = 300;
    int code = 0;
    try {
        client.OpenSession();
    } catch (const ESocketError& error) {
        code = error.errorCode();
        QCOMPARE(error.message(), QStringLiteral("Socket Error # 10060\r\nConnection timed out."));
    }
    QCOMPARE(code, 10060);
    QVERIFY(!client.Connected());
}

// A reply that misses the limit may still come. The session is then closed, so the next
// command fails plainly instead of reading the late reply as its own.
void TestFtpTimeLimits::lateReplyIsNeverTakenForAnother() {
    TFtpScript script;
    PlainOpen(script)
        .Expect() // CWD, left unanswered
        .Expect() // a NOOP reaches the server only from a session still open
        .Send("550 late CWD reply\r\n200 NOOP ok\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.ReadTimeout = 300;
    QCOMPARE(Outcome([&] { client.ChangeDirectory("/media/hdd"); }),
             QStringLiteral("Read timed out."));
    QVERIFY(!client.Connected());
    QCOMPARE(Outcome([&] { client.SendNoop(); }), QStringLiteral("Connection Closed Gracefully."));
    server.Finish();
    QCOMPARE(server.Transcript(), kPlainOpenSent + "CWD /media/hdd\r\n");
}

void TestFtpTimeLimits::uploadNobodyReads_data() {
    QTest::addColumn<bool>("controlClosed"); // the server also closes the control connection
    QTest::newRow("server closes its control connection") << true;
    QTest::newRow("server keeps its control connection open") << false;
}

// The data connection is accepted and never read: the send ends at TransferTimeout with
// "Connection timed out.", also when the control connection went first, and the session is
// left closed rather than out of step.
void TestFtpTimeLimits::uploadNobodyReads() {
    QFETCH(bool, controlClosed);
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV}).\r\n")
        .Expect() // STOR
        .DataAccept()
        .Send("150 Ok to send data.\r\n");
    if (controlClosed)
        script.CloseControl();
    script.WaitRelease();
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.ReadTimeout = 2000; // the server's replies come at once; only the data stall
    client.TransferTimeout = 300;
    QByteArray bytes(kStallingUploadSize, 'v');
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    int code = 0;
    try {
        client.UploadStream(source, "/media/hdd/movie/big.ts");
    } catch (const ESocketError& error) {
        code = error.errorCode();
    } catch (const ENetException& error) {
        QFAIL(qPrintable(error.message()));
    }
    server.Release();
    QCOMPARE(code, 10060);
    QVERIFY(source.pos() < bytes.size());
    QVERIFY(!client.Connected());
    QVERIFY(server.Finish());
}

void TestFtpTimeLimits::transferOnlyTrickles_data() {
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("error");
    QTest::newRow("download, the server sends a few bytes now and then")
        << false << QStringLiteral("Read timed out.");
    QTest::newRow("upload, the server takes a few bytes now and then")
        << true << QStringLiteral("Socket Error # 10060\r\nConnection timed out.");
}

// A byte now and then is no progress: the transfer ends with the time-out error while the
// server is still trickling (it never stops by itself before kTrickleMs), and the session goes
// on.
void TestFtpTimeLimits::transferOnlyTrickles() {
    QFETCH(bool, upload);
    QFETCH(QString, error);
    TFtpScript script;
    PlainOpen(script);
    if (upload) {
        // A small receive buffer: the server's kernel takes hardly more than the server reads.
        script.PassiveListen(1024)
            .Reply("227 Entering Passive Mode ({PASV}).\r\n")
            .Expect() // STOR
            .DataAccept()
            .Send("150 Ok to send data.\r\n")
            .DataTrickleRead(64, 100, kTrickleMs)
            .DataReceive();
    } else {
        script.PassiveListen()
            .Reply("227 Entering Passive Mode ({PASV}).\r\n")
            .Reply("150 Opening BINARY mode data connection.\r\n")
            .DataTrickleSend(64, 100, kTrickleMs)
            .DataClose();
    }
    // The server's answer to the broken data connection: the echo of the client's close, which
    // must not hide the time-out.
    script.Send("426 Connection closed; transfer aborted.\r\n").Reply("200 NOOP ok.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.TransferTimeout = 2000;
    QByteArray bytes(8 * 1024 * 1024, 'v');
    QBuffer buffer(&bytes);
    buffer.open(upload ? QIODevice::ReadOnly : QIODevice::WriteOnly);
    QCOMPARE(Outcome([&] {
                 if (upload)
                     client.UploadStream(buffer, "/media/hdd/movie/big.ts");
                 else
                     client.DownloadToStream("/media/hdd/movie/big.ts", buffer);
             }),
             error);
#ifdef _WIN32
    // The client resets the stalled upload's connection; under Wine that abortive close
    // reaches the server as an orderly one, after everything the client had sent.
    if (upload)
        QSKIP("under Wine an abortive close reaches the peer as an orderly close");
#endif
    QVERIFY(server.ClientLeftTrickle());
    client.SendNoop();
    QCOMPARE(client.LastReply().NumericCode(), 200);
    client.CloseSession();
    QVERIFY(server.Finish());
}

QTEST_GUILESS_MAIN(TestFtpTimeLimits)
#include "TestFtpTimeLimits.moc"
