// rxftp from the outside: its commands against a real server, its output and exit status.

#include "ScriptedFtpServer.h"
#include "support/PeerServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the rxftp binary with the given options first, then the login and the peer's "host:port",
// then the command words. An empty password falls back to the server's own, so a row can't send an
// empty password on purpose.
TRun Rxftp(const TPeerServer& server, const QStringList& args, const QString& password = {},
           const QStringList& options = {}) {
    QProcess process;
    // Options go before "--user" so that flags such as "--active" come ahead of the address and
    // the command words.
    QStringList all = options;
    all << QStringList{"--user", server.User(), "--password",
                       password.isEmpty() ? server.Password() : password,
                       QStringLiteral("%1:%2").arg(server.Host()).arg(server.Port())};
    process.start(QStringLiteral(VEXO_RXFTP_PATH), all + args);
    process.waitForFinished(60000);
    // A console program's lines end in CR LF on Windows.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    // A run that crashed or was killed reports -1, so no test mistakes it for a clean exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            text(process.readAllStandardOutput()), text(process.readAllStandardError())};
}

} // namespace

// Runs rxftp against two real peer servers that start once for the whole case; rows choose between
// them through the "peer" column.
class TestRxftp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsParsedEntries_data();
    void listsParsedEntries();
    void transfersAndCommands_data();
    void transfersAndCommands();
    void activeModeFlag_data();
    void activeModeFlag();
    void failuresExitNonZero_data();
    void failuresExitNonZero();
    void umlautNameOnReceiverVsftpd();
    void putNobodyReads_data();
    void putNobodyReads();
    void continueCarriesOn_data();
    void continueCarriesOn();

private:
    void AddPeerRows();
    const TPeerServer& Peer();

    std::unique_ptr<TPeerServer> m_server;
    std::unique_ptr<TPeerServer> m_vsftpd;
    // Scratch folder shared by every test; files such as "clip.ts" are overwritten by each row
    // that uses them.
    QTemporaryDir m_local;
};

// Both peers must be up, or every test in the case fails here.
void TestRxftp::initTestCase() {
    m_server = std::make_unique<TPeerServer>(pkPyftpdlib);
    QVERIFY2(m_server->IsRunning(), qPrintable(m_server->ErrorString()));
    m_vsftpd = std::make_unique<TPeerServer>(pkVsftpd);
    QVERIFY2(m_vsftpd->IsRunning(), qPrintable(m_vsftpd->ErrorString()));
}

// Adds one row per peer, with the peer kind stored as an int, for the data functions that run a
// test against both servers.
void TestRxftp::AddPeerRows() {
    QTest::addColumn<int>("peer");
    QTest::newRow("pyftpdlib") << int(pkPyftpdlib);
    QTest::newRow("vsftpd") << int(pkVsftpd);
}

// Only valid inside a test whose data has the "peer" column; any value other than pkVsftpd selects
// the pyftpdlib server.
const TPeerServer& TestRxftp::Peer() {
    QFETCH(int, peer);
    return peer == pkVsftpd ? *m_vsftpd : *m_server;
}

void TestRxftp::listsParsedEntries_data() {
    AddPeerRows();
}

void TestRxftp::transfersAndCommands_data() {
    AddPeerRows();
}

void TestRxftp::listsParsedEntries() {
    // Several commands in one run share one session, so "ls enigma2" resolves relative to the
    // "/etc" the "cd" entered.
    const TRun run = Rxftp(Peer(), {"cd", "/etc", "ls", "enigma2"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Passes on the exact line or on exactly one line ending in a tab and "lamedb", since the two
    // peers may report the entry differently.
    QVERIFY2(lines.contains("file\t270\tlamedb") || lines.filter("\tlamedb").size() == 1,
             qPrintable(run.out));
    QVERIFY2(lines.filter(QRegularExpression("^dir\t\\d+\tpicon$")).size() == 1,
             qPrintable(run.out));
    // The last line names the format the listing was parsed in; either is accepted because the two
    // peers differ.
    QVERIFY(lines.last().startsWith("format: "));
    QVERIFY(lines.last() == "format: MLST" || lines.last() == "format: Unix");
}

void TestRxftp::transfersAndCommands() {
    const TPeerServer& server = Peer();
    const QString local = m_local.filePath("clip.ts");
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray payload(300000, '\x47'); // a transport-stream sync byte, repeated
    file.write(payload);
    file.close();

    // The folder must exist before the upload; the later "rm" removes only the file, so the folder
    // stays for later rows.
    QCOMPARE(Rxftp(server, {"mkdir", "/tmp/rx"}).exitCode, 0);
    const TRun put = Rxftp(server, {"put", local, "/tmp/rx/clip.ts"});
    QCOMPARE(put.exitCode, 0);
    QVERIFY2(put.err.contains("300000"), qPrintable(put.err)); // progress on stderr
    const TRun size = Rxftp(server, {"size", "/tmp/rx/clip.ts"});
    // "size" prints only the byte count to standard output.
    QCOMPARE(size.out.trimmed(), QStringLiteral("300000"));
    const QString back = m_local.filePath("back.ts");
    // After "cd", "get" takes a name relative to the new folder.
    QCOMPARE(Rxftp(server, {"cd", "/tmp/rx", "get", "clip.ts", back}).exitCode, 0);
    QFile fetched(back);
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), payload);
    QCOMPARE(Rxftp(server, {"rm", "/tmp/rx/clip.ts"}).exitCode, 0);
    // Checks the server's file system under its root directly instead of asking rxftp again.
    QVERIFY(!QFile::exists(server.Root() + "/tmp/rx/clip.ts"));
}

void TestRxftp::activeModeFlag_data() {
    AddPeerRows();
}

void TestRxftp::activeModeFlag() {
    const TPeerServer& server = Peer();
    const QString target = m_local.filePath("active-lamedb");
    // The empty third argument keeps the server's password; the fourth puts "--active" ahead of
    // the login.
    const TRun run = Rxftp(server, {"get", "/etc/enigma2/lamedb", target}, {}, {"--active"});
    QCOMPARE(run.exitCode, 0);
    QFile fetched(target);
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    // The reference is the file on disk under the server root, so the test needs no fixed content.
    QFile original(server.Root() + "/etc/enigma2/lamedb");
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), original.readAll());
}

void TestRxftp::failuresExitNonZero_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // Failures the server reports exit 1 with its reply code on standard error; usage errors exit
    // 2. An empty password means the server's own.
    QTest::newRow("wrong password") << QStringList{"ls"} << "wrong" << 1 << "rxftp: 530";
    QTest::newRow("missing file") << QStringList{"size", "/no/such"} << "" << 1 << "rxftp: 550";
    QTest::newRow("refused delete") << QStringList{"rm", "/no/such"} << "" << 1 << "rxftp: 550";
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << "" << 2 << "rxftp: unknown command";
    QTest::newRow("missing argument")
        << QStringList{"get", "/x"} << "" << 2 << "rxftp: \"get\" needs";
}

void TestRxftp::failuresExitNonZero() {
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    // Every row runs against the pyftpdlib peer only.
    const TRun run = Rxftp(*m_server, args, password);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
}

// A name typed in UTF-8 against vsftpd as receivers run it (no UTF8 in FEAT) addresses its
// file: the session took "OPTS UTF8 ON".
void TestRxftp::umlautNameOnReceiverVsftpd() {
    TPeerOptions options;
    // The receiver-style vsftpd leaves UTF8 out of its FEAT reply.
    options.AnnounceUtf8 = false;
    TPeerServer receiver(pkVsftpd, options);
    QVERIFY2(receiver.IsRunning(), qPrintable(receiver.ErrorString()));
    const QString path = QString::fromUtf8("/media/hdd/movie/Ö3 Märchen.ts");
    const TRun run = Rxftp(receiver, {"size", path});
    QCOMPARE(run.exitCode, 0);
    // The expected size is read from the file under the server root, so the name only resolves if
    // the UTF-8 bytes reach the server unchanged.
    QCOMPARE(run.out.trimmed(), QString::number(QFileInfo(receiver.Root() + path).size()));
}

void TestRxftp::putNobodyReads_data() {
    QTest::addColumn<bool>("controlClosed"); // the server also closes the control connection
    QTest::newRow("server closes its control connection") << true;
    QTest::newRow("server keeps its control connection open") << false;
}

// A server that takes the data connection of an upload and never reads it: rxftp gives up
// once nothing moved for --timeout, also when the control connection is gone, and says why.
void TestRxftp::putNobodyReads() {
    QFETCH(bool, controlClosed);
    const QString local = m_local.filePath("stalled.ts");
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(32 * 1024 * 1024, '\x47')); // more than both socket buffers hold
    file.close();
    // The script answers the login and setup commands in the order rxftp sends them; a change in
    // rxftp's command sequence must be mirrored in this list.
    TFtpScript script;
    script.Send("220 ready\r\n");
    for (const char* reply :
         {"331 Password required\r\n", "230 Logged in\r\n", "500 FEAT not understood\r\n",
          "200 Type set\r\n", "215 UNIX Type: L8\r\n", "200 Type set\r\n"})
        script.Reply(reply);
    // Opens a passive listener, puts its address into the 227 reply, waits for the upload command,
    // accepts the data connection and then never reads from it.
    script.PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV}).\r\n")
        .Expect() // STOR
        .DataAccept()
        .Send("150 Ok to send data.\r\n");
    if (controlClosed)
        script.CloseControl();
    // Holds the scripted server until Release(), so the data connection stays open and unread for
    // the whole run.
    script.WaitRelease();
    TScriptedFtpServer server(script);
    QProcess process;
    // No login options are given, so the scripted replies accept whatever user and password rxftp
    // sends.
    process.start(QStringLiteral(VEXO_RXFTP_PATH),
                  {"--timeout", "2000", QStringLiteral("127.0.0.1:%1").arg(server.Port()), "put",
                   local, "/media/hdd/movie/stalled.ts"});
    const bool ended = process.waitForFinished(30000);
    // Released before any check, so the server ends even when the wait timed out and QVERIFY
    // returns early.
    server.Release();
    QVERIFY(ended);
    // A stall exits 1, like other server-side failures.
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains("Connection timed out."), qPrintable(err));
    // Finish tells whether the script ran through all of its steps.
    QVERIFY(server.Finish());
}

QTEST_GUILESS_MAIN(TestRxftp)
#include "TestRxftp.moc"

void TestRxftp::continueCarriesOn_data() {
    QTest::addColumn<int>("peer");
    QTest::addColumn<int>("have"); // bytes already at the target
    QTest::addColumn<bool>("restarts");
    for (const int peer : {int(pkPyftpdlib), int(pkVsftpd)}) {
        const char* name = peer == pkVsftpd ? "vsftpd" : "pyftpdlib";
        // "%%" prints a literal percent sign. 900000 of the 1000000 bytes are present, so a "REST
        // 900000" is expected.
        QTest::addRow("%s: broken at 90 %%", name) << peer << 900000 << true;
        // With no bytes, or with all 1000000 already present, no "REST" with that offset may
        // appear.
        QTest::addRow("%s: nothing there yet", name) << peer << 0 << false;
        QTest::addRow("%s: complete already", name) << peer << 1000000 << false;
    }
}

// get --continue and put --continue move only what the target lacks (REST then RETR, APPE),
// byte-exact; with nothing to continue from they move the whole file.
void TestRxftp::continueCarriesOn() {
    QFETCH(int, have);
    QFETCH(bool, restarts);
    const TPeerServer& server = Peer();
    QByteArray payload(1000000, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char((qint64(i) * 7919) >> 3);
    const QString remoteFile = server.Root() + "/tmp/cont.ts";
    const QString local = m_local.filePath("cont.ts");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    write(remoteFile, payload);
    // Removed first so an earlier row's file can't count as bytes already present.
    QFile::remove(local);
    if (have > 0)
        write(local, payload.left(have));
    const QString restart = QStringLiteral("REST %1").arg(have);
    // The server's command log grows across rows and tests, so only the increase during this run
    // is compared.
    const qsizetype restarts0 = server.FtpCommands().count(restart);
    QCOMPARE(Rxftp(server, {"get", "--continue", "/tmp/cont.ts", local}).exitCode, 0);
    QCOMPARE(read(local), payload);
    QCOMPARE(server.FtpCommands().count(restart) > restarts0, restarts);

    // Now the roles swap: the remote file keeps the same prefix while the local one holds the full
    // payload from the "get".
    QFile::remove(remoteFile);
    if (have > 0)
        write(remoteFile, payload.left(have));
    const int appends0 = server.FtpCommandCount("APPE");
    QCOMPARE(Rxftp(server, {"put", "--continue", local, "/tmp/cont.ts"}).exitCode, 0);
    QCOMPARE(read(remoteFile), payload);
    // An append must happen exactly when the row expects a restart.
    QCOMPARE(server.FtpCommandCount("APPE") > appends0, restarts);
}
