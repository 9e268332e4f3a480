// Data transfers by transcript: passive and active channels, progress events, refusals,
// aborts, resume, the transfer type around listings, and what happens to local files.

#include "SessionFixture.h"
#include "net/NetExceptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

QByteArray Payload(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31) ^ (i >> 8));
    return bytes;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Passive RETR of `bytes`: PASV, the preliminary reply, the data, the closing reply.
TFtpScript& PassiveRetr(TFtpScript& script, const QByteArray& bytes) {
    return script.PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV}).\r\n")
        .Reply("150 Opening BINARY mode data connection\r\n")
        .DataSend(bytes)
        .Send("226 Transfer complete.\r\n");
}

// "127,0,0,1,p1,p2" of a loopback port where nothing listens: a data connection to it is
// refused.
QByteArray ClosedPortPasv() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return "127,0,0,1," + QByteArray::number(port / 256) + ',' + QByteArray::number(port % 256);
}

QStringList WorkOf(const QList<qint64>& totals, TWorkMode mode, qint64 max) {
    QStringList events{QStringLiteral("begin %1 %2").arg(int(mode)).arg(max)};
    for (const qint64 total : totals)
        events << QStringLiteral("work %1 %2").arg(int(mode)).arg(total);
    events << QStringLiteral("end %1").arg(int(mode));
    return events;
}

} // namespace

class TestFtpTransfer : public QObject {
    Q_OBJECT

private slots:
    void downloadReportsProgress_data();
    void downloadReportsProgress();
    void downloadReplacesFileOnSuccess();
    void secondOperationDuringTransferIsRefused();
    void failedDownloadKeepsOldFile_data();
    void failedDownloadKeepsOldFile();
    void downloadToSpecialFile();
    void downloadThroughSymbolicLink();
    void localRefusalsComeBeforeAnyCommand();
    void existingFileWithoutOverwrite();
    void uploadReportsProgress();
    void uploadFailures_data();
    void uploadFailures();
    void uploadNames_data();
    void uploadNames();
    void noReplyTakenForAnother_data();
    void noReplyTakenForAnother();
    void pasvWithoutParentheses();
    void closingReplyAlreadyBuffered();
    void activeMode();
    void activeModePortAddress();
    void activeModeAcceptTimesOut();
    void extendedPassive_data();
    void extendedPassive();
    void activeExtended_data();
    void activeExtended();
    void abortFromProgressHandler_data();
    void abortFromProgressHandler();
    void abortUpload();
    void abortFromAnotherThread();
    void resumeAppendsToPartialFile();
    void listingInBinaryTypeSwitchesToAscii_data();
    void listingInBinaryTypeSwitchesToAscii();
    void machineListingWhenAnnounced();
    void oversizedListingIsRefused();
    void listingNamesKeepTheirBytes_data();
    void listingNamesKeepTheirBytes();
};

void TestFtpTransfer::downloadReportsProgress_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<qint64>>("totals");
    QTest::newRow("empty file") << 0 << QList<qint64>{};
    QTest::newRow("100000 bytes") << 100000 << QList<qint64>{32768, 65536, 98304, 100000};
}

void TestFtpTransfer::downloadReportsProgress() {
    QFETCH(int, size);
    QFETCH(QList<qint64>, totals);
    const QByteArray payload = Payload(size);
    TFtpScript script;
    PassiveRetr(PlainOpen(script), payload);
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    TEventLog log;
    log.Attach(client);
    QCOMPARE(DownloadBytes(client, "/media/hdd/movie/a.ts"), payload);
    QCOMPARE(log.work, WorkOf(totals, wmRead, 0));
    QCOMPARE(log.status, (QStringList{"Starting FTP transfer", "Transfer complete"}));
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + "PASV\r\nRETR /media/hdd/movie/a.ts\r\nQUIT\r\n");
}

void TestFtpTransfer::downloadReplacesFileOnSuccess() {
    QTemporaryDir dir;
    const QString target = dir.filePath("lamedb");
    WriteFile(target, "old copy");
    const QByteArray payload = Payload(70000);
    TFtpScript script;
    PassiveRetr(PlainOpen(script), payload);
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.DownloadFile("/etc/enigma2/lamedb", target);
    QCOMPARE(ReadFile(target), payload);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lamedb"});
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::secondOperationDuringTransferIsRefused() {
    // A progress handler that pumps events may start another command on the same session;
    // the command is refused and the transfer goes on.
    TFtpScript script;
    PassiveRetr(PlainOpen(script), Payload(100000));
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QStringList refusals;
    client.OnWork = [&client, &refusals](TFtpClient*, TWorkMode, qint64) {
        try {
            client.SendNoop();
        } catch (const EFtpBusy& error) {
            refusals << error.message();
        }
        client.SetTransferType(ftBinary); // ignored while the data channel exists
    };
    QCOMPARE(DownloadBytes(client, "f").size(), 100000);
    QCOMPARE(refusals.size(), 4);
    QCOMPARE(client.TransferType(), ftASCII);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), kPlainOpenSent + "PASV\r\nRETR f\r\nQUIT\r\n");
}

void TestFtpTransfer::failedDownloadKeepsOldFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("errorCode"); // -1: a connection error, not a reply
    QTest::addColumn<bool>("existing"); // a local file was there before
    QTest::newRow("RETR 550") << "550" << 550 << true;
    QTest::newRow("RETR 550, no local file before: none after") << "550" << 550 << false;
    QTest::newRow("RETR 450 raises, reads no closing reply") << "450" << 450 << true;
    QTest::newRow("closing reply 451") << "451" << 451 << true;
    QTest::newRow("server closes in the middle") << "close" << -1 << true;
}

void TestFtpTransfer::failedDownloadKeepsOldFile() {
    QFETCH(QString, fault);
    QFETCH(int, errorCode);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString target = dir.filePath("settings");
    if (existing)
        WriteFile(target, "last good copy");
    TFtpScript script;
    PlainOpen(script).PassiveListen().Reply("227 Entering Passive Mode ({PASV})\r\n");
    if (fault == "550" || fault == "450") {
        script.Reply(fault.toLatin1() + " No such file.\r\n");
        script.Reply("200 NOOP ok.\r\n"); // the next command gets its own reply
    } else if (fault == "451") {
        script.Reply("150 here it comes\r\n").DataSend("partial").Send("451 Local error.\r\n");
        script.Reply("200 NOOP ok.\r\n");
    } else {
        script.Reply("150 here it comes\r\n")
            .DataSendOpen(Payload(5000))
            .CloseControl()
            .DataClose();
    }
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    TEventLog log;
    log.Attach(client);
    int raised = 0;
    QString message;
    try {
        client.DownloadFile("/etc/enigma2/settings", target);
    } catch (const EReplyRfcError& error) {
        raised = error.errorCode();
    } catch (const ENetException& error) {
        raised = -1;
        message = error.message();
    }
    QCOMPARE(raised, errorCode);
    if (raised == -1)
        QCOMPARE(message, QStringLiteral("Connection Closed Gracefully."));
    QCOMPARE(ReadFile(target), existing ? QByteArray("last good copy") : QByteArray("<missing>"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{"settings"} : QStringList{});
    if (fault != "close") {
        QCOMPARE(log.status.last(), fault == "451" ? QStringLiteral("Transfer complete")
                                                   : QStringLiteral("Transfer aborted"));
        client.SendNoop();
    }
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::downloadToSpecialFile() {
    TFtpScript script;
    PassiveRetr(PlainOpen(script), Payload(1000));
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    // Written straight through, never renamed over ("/dev/null", or "\\.\NUL" on Windows).
    const QString nullDevice = QProcess::nullDevice();
    client.DownloadFile("/tmp/x", nullDevice);
    QVERIFY(!QFileInfo(nullDevice).isFile());
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::downloadThroughSymbolicLink() {
    // The file the link points at is replaced; the link stays a link.
    QTemporaryDir dir;
    const QString real = dir.filePath("real.cfg");
    const QString link = dir.filePath("link.cfg");
    WriteFile(real, "old");
    // A link of the file system (QFile::link makes a shell shortcut on Windows), which Windows
    // lets make only with a privilege.
    std::error_code linkError;
    std::filesystem::create_symlink(real.toStdU16String(), link.toStdU16String(), linkError);
    if (linkError)
        QSKIP(qPrintable("no symbolic link: " + QString::fromLocal8Bit(linkError.message())));
    TFtpScript script;
    PassiveRetr(PlainOpen(script), "new contents");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.DownloadFile("/etc/x.cfg", link);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFile(real), QByteArray("new contents"));
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::localRefusalsComeBeforeAnyCommand() {
    TFtpScript script;
    PlainOpen(script);
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QVERIFY_THROWS_EXCEPTION(EFileStreamError,
                             client.DownloadFile("/etc/x.cfg", "/no/such/folder/x.cfg"));
    QVERIFY_THROWS_EXCEPTION(EFileStreamError, client.UploadFile("/no/such/file.ts", "/tmp/a"));
    QBuffer source;
    source.open(QIODevice::ReadOnly);
    try {
        client.UploadStream(source, QString());
        QFAIL("no exception");
    } catch (const EFtpUploadFileNameEmpty& error) {
        QCOMPARE(error.message(), QStringLiteral("The destination filename can not be empty"));
    }
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), kPlainOpenSent + "QUIT\r\n");
}

void TestFtpTransfer::existingFileWithoutOverwrite() {
    QTemporaryDir dir;
    const QString target = dir.filePath("keep");
    WriteFile(target, "mine");
    TFtpClient client; // never connected: the refusal comes before any command
    try {
        client.DownloadFile("/etc/keep", target, false, false);
        QFAIL("no exception");
    } catch (const EFtpFileAlreadyExists& error) {
        QCOMPARE(error.message(), QStringLiteral("Destination file already exists."));
    }
    QCOMPARE(ReadFile(target), QByteArray("mine"));
}

void TestFtpTransfer::uploadReportsProgress() {
    QTemporaryDir dir;
    const QString source = dir.filePath("clip.ts");
    const QByteArray payload = Payload(100000);
    WriteFile(source, payload);
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 Ok to send data.\r\n")
        .DataReceive()
        .Send("226 Transfer complete.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    TEventLog log;
    log.Attach(client);
    client.UploadFile(source, "/media/hdd/movie/clip.ts");
    // One step per 32 KiB send.
    QCOMPARE(log.work, WorkOf({32768, 65536, 98304, 100000}, wmWrite, 100000));
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.ReceivedData(), QList<QByteArray>{payload});
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + "PASV\r\nSTOR /media/hdd/movie/clip.ts\r\nQUIT\r\n");
}

void TestFtpTransfer::uploadFailures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("errorCode"); // -1: a connection error, not a reply
    QTest::newRow("STOR refused 553") << "553" << 553;
    QTest::newRow("data closed early, 552 closing reply") << "552" << 552;
    QTest::newRow("control closed before the preliminary reply") << "close" << -1;
}

void TestFtpTransfer::uploadFailures() {
    QFETCH(QString, fault);
    QFETCH(int, errorCode);
    QTemporaryDir dir;
    const QString source = dir.filePath("big.ts");
    WriteFile(source, Payload(8 * 1024 * 1024));
    TFtpScript script;
    PlainOpen(script).PassiveListen().Reply("227 Entering Passive Mode ({PASV})\r\n");
    if (fault == "553")
        script.Reply("553 Could not create file.\r\n");
    else if (fault == "552")
        script.Reply("150 Ok to send data.\r\n").DataClose().Send("552 Quota exceeded.\r\n");
    else
        script.Expect().CloseControl();
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    int raised = 0;
    try {
        client.UploadFile(source, "/media/hdd/movie/big.ts");
    } catch (const EReplyRfcError& error) {
        raised = error.errorCode();
    } catch (const ENetException&) {
        raised = -1;
    }
    QCOMPARE(raised, errorCode); // never reported as a success
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::uploadNames_data() {
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("empty remote: bare local name")
        << "" << false << QByteArray("STOR key file.bin");
    QTest::newRow("append") << "/tmp/log" << true << QByteArray("APPE /tmp/log");
}

void TestFtpTransfer::uploadNames() {
    QFETCH(QString, remote);
    QFETCH(bool, append);
    QFETCH(QByteArray, command);
    QTemporaryDir dir;
    const QString source = dir.filePath("key file.bin");
    WriteFile(source, "0123456789");
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 Ok to send data.\r\n")
        .DataReceive()
        .Send("226 Transfer complete.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.UploadFile(source, remote, append);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.ReceivedData(), QList<QByteArray>{"0123456789"});
    QCOMPARE(server.Transcript(), kPlainOpenSent + "PASV\r\n" + command + "\r\nQUIT\r\n");

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QVERIFY_THROWS_EXCEPTION(EFtpUploadFileNameEmpty, client.UploadStream(empty, QString()));
}

void TestFtpTransfer::noReplyTakenForAnother_data() {
    QTest::addColumn<QByteArray>("command");  // STOR, or RETR
    QTest::addColumn<QByteArray>("answer");   // the server's reply to it; empty: none in time
    QTest::addColumn<QString>("raised");      // what the transfer raises
    QTest::addColumn<QString>("nextCommand"); // how the NOOP after it ends
    const QString refused = QStringLiteral("Socket Error # 10061\r\nConnection refused.");
    QTest::newRow("STOR, data connection refused, 425 at once")
        << QByteArray("STOR") << QByteArray("425 Can't open data connection.\r\n") << refused
        << "NOOP ok.";
    QTest::newRow("STOR, data connection refused, 150 then 426")
        << QByteArray("STOR")
        << QByteArray("150 Ok to send data.\r\n426 Connection closed; transfer aborted.\r\n")
        << refused << "NOOP ok.";
    QTest::newRow("STOR, data connection refused, no reply in time: session closed")
        << QByteArray("STOR") << QByteArray() << refused << "Connection Closed Gracefully.";
    QTest::newRow("RETR, preliminary reply not in time: session closed")
        << QByteArray("RETR") << QByteArray() << "Read timed out."
        << "Connection Closed Gracefully.";
}

// A transfer whose data connection failed after its command went out still gets that
// command's replies read (or its session closed), so the next command reads its own reply.
// Replies that come too late are only ever written to a session that is still open.
void TestFtpTransfer::noReplyTakenForAnother() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, answer);
    QFETCH(QString, raised);
    QFETCH(QString, nextCommand);
    const bool store = command == "STOR";
    TFtpScript script;
    PlainOpen(script);
    if (store)
        script.Reply("227 Entering Passive Mode (" + ClosedPortPasv() + ").\r\n").Expect();
    else
        script.PassiveListen().Reply("227 Entering Passive Mode ({PASV}).\r\n").Expect();
    if (answer.isEmpty()) // late: written once the next command has come
        script.Reply("425 late reply\r\n200 NOOP ok.\r\n");
    else
        script.Send(answer).Reply("200 NOOP ok.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    if (answer.isEmpty())
        client.ReadTimeout = 1000;
    QBuffer data;
    data.open(QIODevice::ReadWrite);
    data.write(store ? "upload" : "");
    data.seek(0);
    QCOMPARE(Outcome([&] {
                 if (store)
                     client.UploadStream(data, "up.bin");
                 else
                     client.DownloadToStream("down.bin", data);
             }),
             raised);
    const QString next = Outcome([&] { client.SendNoop(); });
    QCOMPARE(next == "ok" ? client.LastReply().Text().value(0) : next, nextCommand);
    client.CloseSession();
    server.Finish();
    QVERIFY(server.Transcript().contains(command + (store ? " up.bin\r\n" : " down.bin\r\n")));
}

void TestFtpTransfer::pasvWithoutParentheses() {
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode {PASV}\r\n")
        .Reply("125 Data connection already open\r\n")
        .DataSend("abc")
        .Send("250 Done\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QCOMPARE(DownloadBytes(client, "f"), QByteArray("abc"));
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::closingReplyAlreadyBuffered() {
    // The preliminary and the closing reply arrive in one read, before the data.
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 go\r\n226 done\r\n")
        .DataSend("payload")
        .Reply("200 NOOP ok.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QCOMPARE(DownloadBytes(client, "f"), QByteArray("payload"));
    QCOMPARE(client.LastReply().NumericCode(), 226);
    client.SendNoop();
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::activeMode() {
    TFtpScript script;
    PlainOpen(script)
        .Reply("200 PORT command successful.\r\n")
        .Reply("150 Opening data connection.\r\n")
        .ConnectActive()
        .DataSend("active bytes")
        .Send("226 Transfer complete.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.Passive = false;
    client.OpenSession();
    QCOMPARE(DownloadBytes(client, "f"), QByteArray("active bytes"));
    client.CloseSession();
    QVERIFY(server.Finish());
    const QByteArray sent = server.Transcript().mid(kPlainOpenSent.size());
    QVERIFY2(sent.startsWith("PORT 127,0,0,1,") && sent.endsWith("\r\nRETR f\r\nQUIT\r\n"),
             sent.constData());
}

void TestFtpTransfer::activeModePortAddress() {
    // PORT names ExternalIP when set, and a port from DataPortMin..DataPortMax.
    quint16 freePort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        freePort = probe.serverPort();
    }
    TFtpScript script;
    PlainOpen(script).Reply("500 PORT refused.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.Passive = false;
    client.ExternalIP = QStringLiteral("192.0.2.7");
    client.DataPortMin = freePort;
    client.DataPortMax = freePort;
    client.OpenSession();
    QVERIFY_THROWS_EXCEPTION(EReplyRfcError, DownloadBytes(client, "f"));
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + QStringLiteral("PORT 192,0,2,7,%1,%2\r\nQUIT\r\n")
                                  .arg(freePort / 256)
                                  .arg(freePort % 256)
                                  .toLatin1());
}

void TestFtpTransfer::activeModeAcceptTimesOut() {
    TFtpScript script;
    PlainOpen(script)
        .Reply("200 PORT command successful.\r\n")
        .Reply("150 Opening data connection.\r\n") // but never connects
        .Send("226 Transfer complete.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.Passive = false;
    client.ListenTimeout = 300;
    client.OpenSession();
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    try {
        client.DownloadToStream("f", sink);
        QFAIL("no exception");
    } catch (const EAcceptTimeout& error) {
        QCOMPARE(error.message(), QStringLiteral("Accept timed out."));
    }
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::extendedPassive_data() {
    QTest::addColumn<QByteArray>("features");
    QTest::addColumn<QByteArray>("epsvReply"); // empty: no EPSV expected
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("error"); // empty: the download succeeds
    const QByteArray both = " EPRT\r\n EPSV\r\n";
    QTest::newRow("EPSV accepted")
        << both << QByteArray("229 Extended Passive Mode (|||{DATAPORT}|)\r\n")
        << QByteArray("EPSV\r\nRETR f\r\n") << "";
    QTest::newRow("EPSV refused: PASV")
        << both << QByteArray("500 EPSV?\r\n") << QByteArray("EPSV\r\nPASV\r\nRETR f\r\n") << "";
    QTest::newRow("EPSV with an invalid port: ABOR, then the error")
        << both << QByteArray("229 Extended Passive Mode (|||70000|)\r\n")
        << QByteArray("EPSV\r\nABOR\r\n") << "Server sent invalid port number (70000)";
    QTest::newRow("only EPSV announced: plain PASV")
        << QByteArray(" EPSV\r\n") << QByteArray() << QByteArray("PASV\r\nRETR f\r\n") << "";
    QTest::newRow("PRET announced: sent first")
        << both + " PRET\r\n"
        << QByteArray("229 Extended Passive Mode (|||{DATAPORT}|)\r\n")
        << QByteArray("PRET RETR f\r\nEPSV\r\nRETR f\r\n") << "";
}

void TestFtpTransfer::extendedPassive() {
    QFETCH(QByteArray, features);
    QFETCH(QByteArray, epsvReply);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    TFtpScript script;
    script.Send("220 hi\r\n")
        .Reply("331 p\r\n")
        .Reply("230 in\r\n")
        .Reply("211-Features:\r\n" + features + "211 End\r\n")
        .Reply("501 Option not understood.\r\n")
        .Reply("200 ok\r\n")
        .Reply("215 UNIX\r\n")
        .Reply("200 ok\r\n")
        .PassiveListen();
    if (features.contains("PRET"))
        script.Reply("200 PRET ok\r\n");
    if (!epsvReply.isEmpty())
        script.Reply(epsvReply);
    if (!error.isEmpty())
        script.Reply("225 ABOR command successful.\r\n");
    else if (!epsvReply.startsWith("229"))
        script.Reply("227 Entering Passive Mode ({PASV})\r\n");
    if (error.isEmpty())
        script.Reply("150 go\r\n").DataSend("xyz").Send("226 ok\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.UseExtensionDataPort = true;
    client.OpenSession();
    QCOMPARE(client.UsingExtendedDataPorts(), features.contains("EPRT"));
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QString raised;
    try {
        client.DownloadToStream("f", sink);
    } catch (const EFtpInvalidPort& failure) {
        raised = failure.message();
    }
    QCOMPARE(raised, error);
    QCOMPARE(sink.data(), error.isEmpty() ? QByteArray("xyz") : QByteArray());
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             "USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\nTYPE A\r\nSYST\r\nTYPE A\r\n" +
                 sent + "QUIT\r\n");
}

void TestFtpTransfer::activeExtended_data() {
    QTest::addColumn<QByteArray>("eprtReply");
    QTest::newRow("EPRT accepted") << QByteArray("200 EPRT command successful.\r\n");
    QTest::newRow("EPRT refused: PORT") << QByteArray("500 EPRT?\r\n");
}

void TestFtpTransfer::activeExtended() {
    QFETCH(QByteArray, eprtReply);
    TFtpScript script;
    script.Send("220 hi\r\n")
        .Reply("331 p\r\n")
        .Reply("230 in\r\n")
        .Reply("211-Features:\r\n EPRT\r\n EPSV\r\n211 End\r\n")
        .Reply("501 Option not understood.\r\n")
        .Reply("200 ok\r\n")
        .Reply("215 UNIX\r\n")
        .Reply("200 ok\r\n")
        .Reply(eprtReply);
    const bool refused = !eprtReply.startsWith("200");
    if (refused)
        script.Reply("200 PORT command successful.\r\n");
    script.Reply("150 Opening data connection.\r\n")
        .ConnectActive()
        .DataSend("active bytes")
        .Send("226 Transfer complete.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.Passive = false;
    client.UseExtensionDataPort = true;
    client.OpenSession();
    QCOMPARE(DownloadBytes(client, "f"), QByteArray("active bytes"));
    client.CloseSession();
    QVERIFY(server.Finish());
    const QByteArray sent = server.Transcript().mid(server.Transcript().indexOf("TYPE A\r\nSYST"));
    const QList<QByteArray> lines = sent.split('\n');
    // TYPE A, SYST, TYPE A, then the data-port commands.
    QVERIFY2(lines.value(3).startsWith("EPRT |1|127.0.0.1|") && lines.value(3).endsWith("|\r"),
             sent.constData());
    QCOMPARE(lines.value(4).startsWith("PORT 127,0,0,1,"), refused);
    QVERIFY2(sent.endsWith("\r\nRETR f\r\nQUIT\r\n"), sent.constData());
}

void TestFtpTransfer::abortFromProgressHandler_data() {
    // What the server answers once ABOR arrived; the session must read all of it.
    QTest::addColumn<QByteArray>("abortReplies");
    QTest::newRow("426, then 226")
        << QByteArray("426 Failure writing network stream.\r\n226 ABOR successful.\r\n");
    QTest::newRow("225 alone") << QByteArray("225 ABOR command successful.\r\n");
    QTest::newRow("226, then 225") << QByteArray("226 Transfer complete.\r\n225 ABOR ok.\r\n");
    QTest::newRow("226, 226, then a trailing 226")
        << QByteArray("226 Transfer complete.\r\n226 ABOR ok.\r\n226 Closing.\r\n");
    QTest::newRow("550, then 226") << QByteArray("550 Aborted.\r\n226 ABOR ok.\r\n");
}

void TestFtpTransfer::abortFromProgressHandler() {
    QFETCH(QByteArray, abortReplies);
    QTemporaryDir dir;
    const QString target = dir.filePath("movie.ts");
    WriteFile(target, "previous recording");
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 sending\r\n")
        .DataSendOpen(Payload(65536)) // small enough to sit in the socket buffers whole
        .Expect()                     // ABOR
        .DataClose()
        .Send(abortReplies)
        .Reply("200 NOOP ok.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    TEventLog log;
    log.Attach(client);
    int works = 0;
    client.OnWork = [&client, &works](TFtpClient*, TWorkMode, qint64) {
        if (++works == 1)
            client.AbortTransfer();
    };
    client.DownloadFile("/media/hdd/movie/movie.ts", target);
    QCOMPARE(log.status.last(), QStringLiteral("Transfer aborted"));
    QCOMPARE(ReadFile(target), QByteArray("previous recording")); // incomplete: not put in place
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.ts"});
    QCOMPARE(works, 1); // no more data handed on after the abort
    client.SendNoop();  // every abort reply was read: the session is in step
    QCOMPARE(client.LastReply().NumericCode(), 200);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + "PASV\r\nRETR /media/hdd/movie/movie.ts\r\nABOR\r\nNOOP\r\nQUIT\r\n");
}

void TestFtpTransfer::abortUpload() {
    QTemporaryDir dir;
    const QString source = dir.filePath("big.ts");
    WriteFile(source, Payload(8 * 1024 * 1024));
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 Ok to send data.\r\n")
        .Expect() // ABOR
        .DataClose()
        .Send("426 Failure reading network stream.\r\n226 ABOR successful.\r\n")
        .Reply("200 NOOP ok.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    TEventLog log;
    log.Attach(client);
    int works = 0;
    client.OnWork = [&client, &works](TFtpClient*, TWorkMode, qint64) {
        if (++works == 1)
            client.AbortTransfer();
    };
    client.UploadFile(source, "/media/hdd/movie/big.ts");
    QCOMPARE(works, 1);
    QCOMPARE(log.status.last(), QStringLiteral("Transfer aborted"));
    client.SendNoop();
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + "PASV\r\nSTOR /media/hdd/movie/big.ts\r\nABOR\r\nNOOP\r\nQUIT\r\n");
}

void TestFtpTransfer::abortFromAnotherThread() {
    // The download blocks waiting for data the server holds back; another thread aborts it.
    TFtpScript script;
    PlainOpen(script)
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 sending\r\n")
        .DataSendOpen(Payload(40000)) // one 32 KiB piece, then silence
        .Expect()                     // ABOR
        .DataClose()
        .Send("426 Connection closed; transfer aborted.\r\n226 ABOR successful.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QSemaphore firstPiece;
    client.OnWork = [&firstPiece](TFtpClient*, TWorkMode, qint64) { firstPiece.release(); };
    std::thread aborter([&] {
        firstPiece.acquire();
        client.AbortTransfer();
    });
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    client.DownloadToStream("/media/hdd/movie/live.ts", sink);
    aborter.join();
    QCOMPARE(sink.data().size(), 32768);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + "PASV\r\nRETR /media/hdd/movie/live.ts\r\nABOR\r\nQUIT\r\n");
}

void TestFtpTransfer::resumeAppendsToPartialFile() {
    QTemporaryDir dir;
    const QString target = dir.filePath("part.ts");
    WriteFile(target, "abc");
    TFtpScript script;
    PlainOpen(script)
        .Reply("350 Restart position accepted (1).\r\n")
        .Reply("350 Restart position accepted (0).\r\n")
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("350 Restart position accepted (3).\r\n")
        .Reply("150 go\r\n")
        .DataSend("def")
        .Send("226 ok\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.DownloadFile("/part.ts", target, false, true);
    QCOMPARE(ReadFile(target), QByteArray("abcdef"));
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             kPlainOpenSent + "REST 1\r\nREST 0\r\nPASV\r\nREST 3\r\nRETR /part.ts\r\nQUIT\r\n");
}

void TestFtpTransfer::listingInBinaryTypeSwitchesToAscii_data() {
    QTest::addColumn<QByteArray>("preliminary");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("errorCode"); // 0: no error
    QTest::newRow("listing") << QByteArray("150 Here comes the directory listing.") << 2 << 0;
    QTest::newRow("refused listing") << QByteArray("550 Permission denied.") << 0 << 550;
    QTest::newRow("450: empty listing, no closing reply, no error")
        << QByteArray("450 No files found.") << 0 << 0;
}

void TestFtpTransfer::listingInBinaryTypeSwitchesToAscii() {
    QFETCH(QByteArray, preliminary);
    QFETCH(int, entries);
    QFETCH(int, errorCode);
    const QByteArray listing =
        "total 8\r\n"
        "drwxr-xr-x    2 0        0            4096 Jan  1 12:34 movie\r\n"
        "-rw-r--r--    1 0        0         1048576 Mar 15  2011 clip.ts\r\n";
    TFtpScript script;
    script.Send("220 hi\r\n")
        .Reply("331 p\r\n")
        .Reply("230 in\r\n")
        .Reply("500 no\r\n")
        .Reply("200 Binary\r\n")
        .Reply("215 UNIX Type: L8\r\n")
        .Reply("200 Binary\r\n")
        .Reply("200 ASCII\r\n")
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply(preliminary + "\r\n");
    if (entries > 0)
        script.DataSend(listing).Send("226-Options: -l\r\n226 2 matches total\r\n");
    script.Reply("200 Binary\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.SetTransferType(ftBinary);
    client.OpenSession();
    TEventLog log;
    log.Attach(client);
    int raised = 0;
    try {
        client.ListDirectory();
    } catch (const EReplyRfcError& error) {
        raised = error.errorCode();
    }
    QCOMPARE(raised, errorCode);
    if (errorCode == 0) {
        const TFtpListItems& items = client.ListingItems();
        QCOMPARE(items.Count(), entries);
        QCOMPARE(log.status.last(), entries > 0 ? QStringLiteral("Transfer complete")
                                                : QStringLiteral("Transfer aborted"));
    }
    if (entries > 0) {
        const TFtpListItems& items = client.ListingItems();
        QCOMPARE(items[0].ItemName, QStringLiteral("movie"));
        QCOMPARE(items[0].ItemKind, kindDirectory);
        QCOMPARE(items[1].ItemName, QStringLiteral("clip.ts"));
        QCOMPARE(items[1].ItemSize, 1048576);
        QCOMPARE(client.ListingFormat(), QStringLiteral("Unix"));
        QCOMPARE(&client.ListingItems(), &items); // parsed once, kept until the next listing
    }
    QCOMPARE(client.TransferType(), ftBinary);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             QByteArray("USER user\r\nPASS secret\r\nFEAT\r\nTYPE I\r\nSYST\r\n"
                        "TYPE I\r\nTYPE A\r\nPASV\r\nLIST\r\nTYPE I\r\nQUIT\r\n"));
}

void TestFtpTransfer::machineListingWhenAnnounced() {
    TFtpScript script;
    script.Send("220 hi\r\n")
        .Reply("331 p\r\n")
        .Reply("230 in\r\n")
        .Reply("211-Features:\r\n MLST type*;size*;modify*;\r\n MLSD\r\n211 End\r\n")
        .Reply("501 Option not understood.\r\n")
        .Reply("200 ok\r\n")
        .Reply("215 UNIX\r\n")
        .Reply("200 ok\r\n")
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 go\r\n")
        .DataSend("type=dir;modify=20240101123400; hdd\r\ntype=file;size=12;modify=20240101123400; "
                  "a b.ts\r\n")
        .Send("226 ok\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QStringList raw;
    client.ListDirectory(&raw, "/media");
    QCOMPARE(raw.size(), 2);
    QCOMPARE(client.ListingFormat(), QStringLiteral("MLST"));
    QCOMPARE(client.ListingItems()[1].ItemName, QStringLiteral("a b.ts"));
    QCOMPARE(client.ListingItems()[1].ItemSize, 12);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(),
             QByteArray("USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\nTYPE A\r\nSYST\r\n"
                        "TYPE A\r\nPASV\r\nMLSD /media\r\nQUIT\r\n"));
}

void TestFtpTransfer::oversizedListingIsRefused() {
    TFtpScript script;
    PassiveRetr(PlainOpen(script), QByteArray(5000, 'x')).Reply("200 NOOP ok.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.MaxListingSize = 1000;
    client.OpenSession();
    QVERIFY_THROWS_EXCEPTION(EFtpListingTooLarge, client.ListDirectory());
    QCOMPARE(client.RawListing(), QStringList()); // nothing of it kept
    client.SendNoop();                            // the closing reply was read: still in step
    client.CloseSession();
    QVERIFY(server.Finish());
}

void TestFtpTransfer::listingNamesKeepTheirBytes_data() {
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("8-bit: ISO 8859-1") << false << QByteArray("B\xf6rse vor acht.ts");
    QTest::newRow("UTF-8 announced") << true << QByteArray("B\xc3\xb6rse vor acht.ts");
}

void TestFtpTransfer::listingNamesKeepTheirBytes() {
    // A name read from a listing goes back to the server as the same bytes.
    QFETCH(bool, utf8);
    QFETCH(QByteArray, line);
    TFtpScript script;
    script.Send("220 hi\r\n").Reply("331 p\r\n").Reply("230 in\r\n");
    if (utf8)
        script.Reply("211-Features:\r\n UTF8\r\n211 End\r\n").Reply("200 ok\r\n");
    else
        script.Reply("500 no\r\n");
    script.Reply("200 ok\r\n")
        .Reply("215 UNIX\r\n")
        .Reply("200 ok\r\n")
        .PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV})\r\n")
        .Reply("150 go\r\n")
        .DataSend(line + "\r\n")
        .Send("226 ok\r\n")
        .Reply("250 Delete operation successful.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.ListDirectory(nullptr, {}, false);
    QCOMPARE(client.ListingFormat(), QStringLiteral("NLST"));
    const QString name = client.ListingItems()[0].ItemName;
    QCOMPARE(name, QString::fromUtf8("Börse vor acht.ts"));
    client.DeleteRemoteFile(name);
    client.CloseSession();
    QVERIFY(server.Finish());
    QVERIFY(server.Transcript().endsWith("NLST\r\nDELE " + line + "\r\nQUIT\r\n"));
}

QTEST_GUILESS_MAIN(TestFtpTransfer)
#include "TestFtpTransfer.moc"
