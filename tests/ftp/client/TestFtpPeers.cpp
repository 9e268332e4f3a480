// The session against real servers on 127.0.0.1 (pyftpdlib and vsftpd serving a fake receiver
// tree): open, folders, listings, byte-exact transfers, and a server that dies mid-transfer.

#include "PeerSession.h"
#include "ftp/client/FtpFeatures.h"
#include "net/NetExceptions.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#ifdef _WIN32
#include "support/PeerProcess.h"
#else
#include <csignal>
#endif

namespace {

// Returns the bytes "<missing>" when the file cannot be opened, so a comparison against an
// expected payload fails with a visible value instead of matching an empty one.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Random bytes, with every line-end byte in them so any conversion would show.
QByteArray BinaryPayload(int size) {
    // The buffer starts uninitialized and fillRange writes size / 4 whole 32-bit words into it;
    // for 200000 bytes that is 50000 words.
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed 42 gives the same bytes on every run, so a failing comparison can be
    // reproduced.
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    // The length 7 is passed explicitly because the literal holds a NUL byte, at which a plain
    // C-string append would stop; the payload thus ends up size + 7 bytes long.
    bytes.append("\r\n\n\r\x1a\0\xff", 7);
    return bytes;
}

#ifdef _WIN32

// The peers run on Linux: the peer script there kills the server's session processes.
void KillSessionsOf(qint64 serverPid) {
    // The server runs on another machine, so its session processes are signalled by the peer
    // script there, not from this process.
    const TPeerScriptResult result =
        RunPeerScript("signal-peer", {"KILL", QString::number(serverPid), "--sessions"});
    // A failed QVERIFY2 returns only from this helper; the failure is still recorded for the
    // running test.
    QVERIFY2(result.Ok, qPrintable(result.ErrorText));
}

#else

// The parent of each running process, from /proc.
QHash<qint64, qint64> ParentsOfProcesses() {
    // Maps each process id to its parent id.
    QHash<qint64, qint64> parents;
    // Entries that are not numbers (such as "self") fail the toLongLong check below and are
    // skipped.
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile stat("/proc/" + entry + "/stat");
        // A process that exits between the listing and the open leaves a stat file that cannot be
        // opened, and is skipped.
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so split after the ")".
        const QByteArray text = stat.readAll();
        // lastIndexOf(')') + 2 skips the closing parenthesis and the space after it, so fields[0]
        // is the state and fields[1] the parent id; for "123 (a b) S 1 ..." this reads 1.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields[1].toLongLong());
    }
    return parents;
}

// Kills, by their ids, every process a server forked for its clients. vsftpd runs each
// session in processes of their own groups, so stopping the server's group leaves them.
void KillSessionsOf(qint64 serverPid) {
    // Collects the server and all its descendants breadth-first: family grows while it is walked,
    // so an index loop is used instead of iterators that appending could invalidate. With server
    // 100, children 101 and 102, and 103 under 101, family becomes [100, 101, 102, 103].
    const QHash<qint64, qint64> parents = ParentsOfProcesses();
    QList<qint64> family{serverPid};
    for (qsizetype i = 0; i < family.size(); ++i) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == family[i])
                family << it.key();
        }
    }
    // Starts at index 1: the server process itself is left alive here and stopped by the caller
    // through TPeerServer.
    for (qsizetype i = 1; i < family.size(); ++i)
        ::kill(static_cast<pid_t>(family[i]), SIGKILL);
}

#endif

} // namespace

// Runs the client against the two shared real servers, once per server through the "peer" data
// column; two tests start servers of their own instead.
class TestFtpPeers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openListAndSimpleCommands_data();
    void openListAndSimpleCommands();
    void binaryTransfersAreExact_data();
    void binaryTransfersAreExact();
    void dataChannelModes_data();
    void dataChannelModes();
    void folderAndDeleteCommands_data();
    void folderAndDeleteCommands();
    void missingFileKeepsLocalCopy_data();
    void missingFileKeepsLocalCopy();
    void serverKilledMidTransfer_data();
    void serverKilledMidTransfer();
    void utf8NamesWithoutAnnouncement();
    void localUmlautNamesRoundTrip_data();
    void localUmlautNamesRoundTrip();

private:
    // Fills the "peer" column with one row per server kind, stored as int.
    void AddPeerRows();
    // Reads the current row's "peer" value; any value other than pkVsftpd selects pyftpdlib.
    TPeerServer& Peer();
    void Open(TFtpClient& client, const TPeerServer& peer);

    // Both servers are started once in initTestCase and shared by every row of the tests that use
    // Peer().
    std::unique_ptr<TPeerServer> m_pyftpdlib;
    std::unique_ptr<TPeerServer> m_vsftpd;
    // Local scratch folder shared by all tests; files with the same name are overwritten from row
    // to row.
    QTemporaryDir m_local;
};

// A failed check in initTestCase stops the whole class before any test runs, so no test meets a
// server that did not start.
void TestFtpPeers::initTestCase() {
    m_pyftpdlib = std::make_unique<TPeerServer>(pkPyftpdlib);
    QVERIFY2(m_pyftpdlib->IsRunning(), qPrintable(m_pyftpdlib->ErrorString()));
    m_vsftpd = std::make_unique<TPeerServer>(pkVsftpd);
    QVERIFY2(m_vsftpd->IsRunning(), qPrintable(m_vsftpd->ErrorString()));
}

void TestFtpPeers::cleanupTestCase() {
    m_pyftpdlib.reset();
    m_vsftpd.reset();
}

void TestFtpPeers::AddPeerRows() {
    QTest::addColumn<int>("peer");
    QTest::newRow("pyftpdlib") << int(pkPyftpdlib);
    QTest::newRow("vsftpd") << int(pkVsftpd);
}

// QFETCH reads the current test's data row, so this works only in tests whose data function
// declares the "peer" column.
TPeerServer& TestFtpPeers::Peer() {
    QFETCH(int, peer);
    return peer == pkVsftpd ? *m_vsftpd : *m_pyftpdlib;
}

void TestFtpPeers::Open(TFtpClient& client, const TPeerServer& peer) {
    PointAtPeer(client, peer, 20000);
    client.OpenSession();
}

void TestFtpPeers::openListAndSimpleCommands_data() {
    AddPeerRows();
}

void TestFtpPeers::openListAndSimpleCommands() {
    TPeerServer& peer = Peer();
    TFtpClient client;
    Open(client, peer);
    // A successful login must answer with code 230.
    QCOMPARE(client.LoginReply().NumericCode(), 230);
    QVERIFY(client.UsingUtf8()); // both announce UTF8
    client.ChangeDirectory("/etc/enigma2");
    client.ListDirectory();
    const TFtpListItems& items = client.ListingItems();
    QStringList files;
    QStringList folders;
    for (const auto& item : items)
        (item->ItemKind == kindDirectory ? folders : files) << item->ItemName;
    QVERIFY2(files.contains("lamedb") && files.contains("settings"), qPrintable(files.join(',')));
    QVERIFY2(folders.contains("picon"), qPrintable(folders.join(',')));
    // The expected format follows the listing kind actually used: MLST when machine listings are
    // on, otherwise the Unix listing text.
    QCOMPARE(client.ListingFormat(),
             client.UsingMachineListings() ? QStringLiteral("MLST") : QStringLiteral("Unix"));

    // Names with spaces and umlauts, links, empty files.
    client.ListDirectory(nullptr, "/media/hdd/movie");
    bool sawUmlaut = false;
    bool sawLink = false;
    for (const auto& item : client.ListingItems()) {
        sawUmlaut |= item->ItemName == QString::fromUtf8("Börse vor acht.ts");
        // latest.ts must be listed as a non-directory entry.
        sawLink |= item->ItemName == "latest.ts" && item->ItemKind != kindDirectory;
    }
    QVERIFY(sawUmlaut);
    QVERIFY(sawLink);

    // In ASCII type too: one of the servers gives sizes only in image type.
    const QString lamedb = peer.Root() + "/etc/enigma2/lamedb";
    // The server serves peer.Root() on this machine, so the remote size can be checked against the
    // local file.
    QCOMPARE(client.RemoteFileSize("/etc/enigma2/lamedb"), QFileInfo(lamedb).size());
    // The size calls so far ran in the default ASCII type and must not have switched it.
    QCOMPARE(client.TransferType(), ftASCII);
    client.SetTransferType(ftBinary);
    QCOMPARE(client.RemoteFileSize("/etc/enigma2/lamedb"), QFileInfo(lamedb).size());
    QCOMPARE(
        client.RemoteFileSize(QString::fromUtf8("/media/hdd/movie/Börse vor acht.ts")),
        QFileInfo(peer.Root() + QString::fromUtf8("/media/hdd/movie/Börse vor acht.ts")).size());
    QCOMPARE(client.RemoteFileSize("/media/hdd/movie/empty.ts"), 0);
    // A missing file gives -1 instead of an exception.
    QCOMPARE(client.RemoteFileSize("/no/such/file"), -1);
    client.SendNoop();
    client.CloseSession();
    QVERIFY(!client.Connected());
}

void TestFtpPeers::binaryTransfersAreExact_data() {
    AddPeerRows();
}

void TestFtpPeers::binaryTransfersAreExact() {
    TPeerServer& peer = Peer();
    // 3 MiB + 5 gives 3145733 random bytes, plus the 7 appended ones: 3145740 bytes, which
    // uploadMax and uploadLast must both equal.
    const QByteArray payload = BinaryPayload(3 * 1024 * 1024 + 5);
    const QString source = m_local.filePath("upload.bin");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(payload);
    }
    TFtpClient client;
    client.SetTransferType(ftBinary);
    Open(client, peer);
    qint64 uploadMax = -1;
    qint64 uploadLast = -1;
    client.OnWorkBegin = [&](TFtpClient*, TWorkMode, qint64 max) { uploadMax = max; };
    client.OnWork = [&](TFtpClient*, TWorkMode, qint64 count) { uploadLast = count; };
    client.UploadFile(source, QString::fromUtf8("/tmp/Börse bin.ts"));
    QCOMPARE(uploadMax, payload.size());
    QCOMPARE(uploadLast, payload.size());
    QCOMPARE(ReadFile(peer.Root() + QString::fromUtf8("/tmp/Börse bin.ts")), payload);

    const QString target = m_local.filePath("download.bin");
    client.DownloadFile(QString::fromUtf8("/tmp/Börse bin.ts"), target);
    // OnWork is still attached, so uploadLast now holds the last count of the download, which must
    // again be the full size.
    QCOMPARE(uploadLast, payload.size());
    QCOMPARE(ReadFile(target), payload);
    client.DeleteRemoteFile(QString::fromUtf8("/tmp/Börse bin.ts"));
    QVERIFY(!QFile::exists(peer.Root() + QString::fromUtf8("/tmp/Börse bin.ts")));
    client.CloseSession();
}

// Two servers times three modes give six rows: passive false with extended false is PORT, true
// with true is EPSV, false with true is EPRT.
void TestFtpPeers::dataChannelModes_data() {
    QTest::addColumn<int>("peer");
    QTest::addColumn<bool>("passive");
    QTest::addColumn<bool>("extended");
    for (const int peer : {int(pkPyftpdlib), int(pkVsftpd)}) {
        const char* name = peer == pkVsftpd ? "vsftpd" : "pyftpdlib";
        QTest::addRow("%s PORT", name) << peer << false << false;
        QTest::addRow("%s EPSV", name) << peer << true << true;
        QTest::addRow("%s EPRT", name) << peer << false << true;
    }
}

void TestFtpPeers::dataChannelModes() {
    QFETCH(bool, passive);
    QFETCH(bool, extended);
    TPeerServer& peer = Peer();
    const QByteArray payload = BinaryPayload(200000);
    const QString source = m_local.filePath("mode.bin");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(payload);
    }
    TFtpClient client;
    client.SetTransferType(ftBinary);
    client.UseExtensionDataPort = extended;
    client.ListenTimeout = 20000;
    client.UseMLIS = false; // so that a plain NLST is asked even of a server that has MLSD
    Open(client, peer);
    // Set only after opening, so it governs the data connections of the transfers and listing that
    // follow.
    client.Passive = passive;
    QCOMPARE(client.UsingExtendedDataPorts(), extended); // both announce EPRT and EPSV
    client.UploadFile(source, "/tmp/mode.bin");
    const QString target = m_local.filePath("mode-back.bin");
    client.DownloadFile("/tmp/mode.bin", target);
    QCOMPARE(ReadFile(target), payload);
    client.ListDirectory(nullptr, "/tmp", false);
    QCOMPARE(client.ListingFormat(), QStringLiteral("NLST"));
    bool listed = false;
    for (const auto& item : client.ListingItems())
        listed |= item->ItemName.endsWith("mode.bin");
    QVERIFY(listed);
    client.DeleteRemoteFile("/tmp/mode.bin");
    client.CloseSession();
}

void TestFtpPeers::folderAndDeleteCommands_data() {
    AddPeerRows();
}

void TestFtpPeers::folderAndDeleteCommands() {
    TPeerServer& peer = Peer();
    TFtpClient client;
    Open(client, peer);
    client.MakeDirectory("/tmp/new folder");
    QVERIFY(QFileInfo(peer.Root() + "/tmp/new folder").isDir());
    // After entering the folder, creating it again must fail with 550 because it already exists.
    client.ChangeDirectory("/tmp/new folder");
    try {
        client.MakeDirectory("/tmp/new folder");
        QFAIL("no exception");
    } catch (const EReplyRfcError& error) {
        QCOMPARE(error.errorCode(), 550);
    }
    try {
        client.DeleteRemoteFile("/tmp/no such file");
        QFAIL("no exception");
    } catch (const EReplyRfcError& error) {
        QCOMPARE(error.errorCode(), 550);
    }
    try {
        client.ChangeDirectory("/no/such/folder");
        QFAIL("no exception");
    } catch (const EReplyRfcError& error) {
        QCOMPARE(error.errorCode(), 550);
    }
    // Removed through the served root, so the folder does not outlast the row.
    QDir(peer.Root() + "/tmp/new folder").removeRecursively();
    client.CloseSession();
}

void TestFtpPeers::missingFileKeepsLocalCopy_data() {
    AddPeerRows();
}

// A download of a missing file must leave the existing local file untouched, not truncated or
// replaced.
void TestFtpPeers::missingFileKeepsLocalCopy() {
    TPeerServer& peer = Peer();
    const QString target = m_local.filePath("kept.cfg");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("good copy");
    }
    TFtpClient client;
    Open(client, peer);
    try {
        client.DownloadFile("/etc/no-such.cfg", target);
        QFAIL("no exception");
    } catch (const EReplyRfcError& error) {
        QCOMPARE(error.errorCode(), 550);
    }
    QCOMPARE(ReadFile(target), QByteArray("good copy"));
    client.SendNoop(); // still in step
    client.CloseSession();
}

void TestFtpPeers::serverKilledMidTransfer_data() {
    AddPeerRows();
}

// Uses a server of its own, since it is killed, so the shared servers stay usable for the other
// tests.
void TestFtpPeers::serverKilledMidTransfer() {
    QFETCH(int, peer);
    // A server of its own, with a large file to send, stopped at the first progress event.
    TPeerServer server(static_cast<TPeerKind>(peer));
    QVERIFY2(server.IsRunning(), qPrintable(server.ErrorString()));
    {
        QFile big(server.Root() + "/media/hdd/movie/big.ts");
        QVERIFY(big.open(QIODevice::WriteOnly));
        // A 512 MiB file made by resize: large enough that the transfer is still running when the
        // first progress event kills the server.
        QVERIFY(big.resize(512LL * 1024 * 1024));
    }
    const QString target = m_local.filePath("big.ts");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old recording");
    }
    TFtpClient client;
    client.SetTransferType(ftBinary);
    Open(client, server);
    bool stopped = false;
    // OnWork fires repeatedly during the download; the stopped flag makes the kill happen only on
    // the first call.
    client.OnWork = [&](TFtpClient*, TWorkMode, qint64) {
        if (!stopped) {
            stopped = true;
            // Session processes are killed first, since stopping the server alone may leave them
            // serving the transfer.
            KillSessionsOf(server.Pid());
            server.Stop();
        }
    };
    try {
        client.DownloadFile("/media/hdd/movie/big.ts", target);
        QFAIL("no exception");
    } catch (const ENetException& error) {
        // The failure must come as an ENetException that carries a message.
        QVERIFY2(!error.message().isEmpty(), "an error without a message");
        qInfo("server killed: %s", qPrintable(error.message()));
    }
    QVERIFY(stopped);
    // The interrupted download must leave the old local contents in place.
    QCOMPARE(ReadFile(target), QByteArray("old recording"));
    // Hidden files are included so that any leftover partial or temporary file named after big.ts
    // would show; only big.ts itself may remain.
    QCOMPARE(QDir(m_local.path()).entryList({"*big.ts*"}, QDir::Files | QDir::Hidden),
             QStringList{"big.ts"});
}

// vsftpd as receivers run it announces no UTF8 but takes the option: names with umlauts are
// listed as they are, and a name given in UTF-8 addresses its file (size, upload, delete).
void TestFtpPeers::utf8NamesWithoutAnnouncement() {
    const QString name = QString::fromUtf8("Ö3 Märchen.txt");
    QTemporaryDir root;
    QVERIFY(TPeerServer::MakeReceiverTree(root.path()));
    const QByteArray text = "Es war einmal.\n";
    {
        QFile file(root.path() + "/media/hdd/movie/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    // Its own server with its own tree, started with the UTF8 feature not announced.
    TPeerServer server(pkVsftpd, {.Root = root.path(), .AnnounceUtf8 = false});
    QVERIFY2(server.IsRunning(), qPrintable(server.ErrorString()));
    TFtpClient client;
    client.SetTransferType(ftBinary);
    Open(client, server);
    // The feature list lacks UTF8, yet the client must still be using UTF-8 names.
    QVERIFY(!IsFeatureAnnounced(client.FeatureLines(), "UTF8"));
    QVERIFY(client.UsingUtf8());

    client.ListDirectory(nullptr, "/media/hdd/movie");
    QStringList names;
    for (const auto& item : client.ListingItems())
        names << item->ItemName;
    QVERIFY2(names.contains(name), qPrintable(names.join(',')));
    QCOMPARE(client.RemoteFileSize("/media/hdd/movie/" + name), text.size());

    const QString copy = QString::fromUtf8("/tmp/Übertragung für Jörg.ts");
    const QString local = m_local.filePath("upload.ts");
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    client.UploadFile(local, copy);
    QCOMPARE(ReadFile(root.path() + copy), text); // stored under its UTF-8 bytes
    client.DeleteRemoteFile(copy);
    QVERIFY(!QFile::exists(root.path() + copy));
    client.CloseSession();
}

void TestFtpPeers::localUmlautNamesRoundTrip_data() {
    AddPeerRows();
}

// Local files named after a recording's title: uploaded from, downloaded into (a new file, then
// over the old copy) and looked up under their own names, byte for byte. On Windows the names
// go to the file system in UTF-16.
void TestFtpPeers::localUmlautNamesRoundTrip() {
    TPeerServer& peer = Peer();
    const QString name = QString::fromUtf8("Ö3 Märchen.ts");
    QTemporaryDir local;
    QVERIFY(local.isValid());
    const QDir folder(local.path() + QString::fromUtf8("/Aufnahmen für Ö3"));
    QVERIFY(folder.mkpath("."));
    // Each byte is i * 7 + (i >> 9) cut to a char: i = 1 gives 7, and i = 512 gives 3585, stored
    // as 1, so the pattern shifts every 512 bytes and a misplaced block would not match.
    QByteArray payload(70000, '\0');
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7 + (i >> 9));
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(payload) == payload.size());
    }
    TFtpClient client;
    client.SetTransferType(ftBinary);
    Open(client, peer);
    const QString remote = "/tmp/" + name;
    // The local source lies in a folder whose name also holds non-ASCII letters.
    client.UploadFile(folder.filePath(name), remote);
    QCOMPARE(ReadFile(peer.Root() + remote), payload);

    const QString copy = folder.filePath(QString::fromUtf8("Kopie von Ö3 Märchen.ts"));
    client.DownloadFile(remote, copy);
    QCOMPARE(ReadFile(copy), payload);
    {
        QFile old(copy);
        // Overwrites the first download with 8 other bytes, so the second download must replace
        // existing contents.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old copy") == 8);
    }
    client.DownloadFile(remote, copy, true);
    QCOMPARE(ReadFile(copy), payload);
    // The folder must hold exactly the source and its copy, with no temporary files left beside
    // them.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QString::fromUtf8("Kopie von Ö3 Märchen.ts"), name}));
    client.DeleteRemoteFile(remote);
    client.CloseSession();
}

// Provides a main with a QCoreApplication and no GUI that runs the test class.
QTEST_GUILESS_MAIN(TestFtpPeers)
#include "TestFtpPeers.moc"
