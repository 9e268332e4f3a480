// The test peers themselves: the fake receiver tree, and each server starting on loopback,
// taking a login, doing its job and going away again when stopped.

#include "support/PeerProcess.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace {

// curl against the peer; the exit code (0 = success) and what it printed.
int Curl(const QStringList& args, QByteArray* output = nullptr) {
    QProcess curl;
    curl.start("curl", QStringList{"-s", "-S", "--max-time", "20"} + args);
    if (!curl.waitForFinished(30000))
        return -1;
    if (output)
        *output = curl.readAllStandardOutput();
    return curl.exitStatus() == QProcess::NormalExit ? curl.exitCode() : -1;
}

QString FtpUrl(const TPeerServer& peer, const QString& password, const QString& path) {
    // Concatenated, not QString::arg: a percent-encoded password holds "%2", "%4" ...
    return "ftp://" + peer.User() + ':' + QString::fromUtf8(QUrl::toPercentEncoding(password)) +
           '@' + peer.Host() + ':' + QString::number(peer.Port()) + path;
}

// True when the process is gone (or only a zombie waiting to be reaped).
bool ProcessGone(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

// True once the peer has closed the connection (or it is gone).
bool Ended(QTcpSocket& socket) {
    while (socket.state() == QAbstractSocket::ConnectedState) {
        if (!socket.waitForReadyRead(10000))
            return socket.state() != QAbstractSocket::ConnectedState;
        socket.readAll();
    }
    return true;
}

bool Accepts(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    return socket.waitForConnected(5000);
}

// A minimal telnet client side: refuses every option the server asks for and collects the
// text until `until` shows up (or the server stops sending).
class TelnetProbe {
public:
    explicit TelnetProbe(quint16 port) { m_socket.connectToHost("127.0.0.1", port); }
    bool Connected() { return m_socket.waitForConnected(5000); }
    bool Ended() { return ::Ended(m_socket); }
    void Send(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    QByteArray ReadUntil(const QByteArray& until) {
        while (!m_text.contains(until) && m_socket.waitForReadyRead(10000))
            Take(m_socket.readAll());
        const qsizetype end = m_text.indexOf(until);
        const QByteArray text = end < 0 ? m_text : m_text.left(end + until.size());
        m_text.remove(0, text.size());
        return text;
    }

private:
    void Take(const QByteArray& bytes) {
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (m_iac.isEmpty() && b != 255) {
                m_text.append(c);
                continue;
            }
            m_iac.append(c);
            Negotiate();
        }
    }
    void Negotiate() {
        const auto at = [this](int i) { return static_cast<unsigned char>(m_iac[i]); };
        if (m_iac.size() < 2)
            return;
        if (at(1) == 250) { // SB ... IAC SE
            if (m_iac.size() >= 4 && at(m_iac.size() - 2) == 255 && at(m_iac.size() - 1) == 240)
                m_iac.clear();
            return;
        }
        if (at(1) < 251) { // a two-byte command
            m_iac.clear();
            return;
        }
        if (m_iac.size() < 3)
            return;
        // DO -> WONT, WILL -> DONT; DONT and WONT need no answer.
        if (at(1) == 253)
            Send(QByteArray("\xff\xfc") + m_iac[2]);
        else if (at(1) == 251)
            Send(QByteArray("\xff\xfe") + m_iac[2]);
        m_iac.clear();
    }

    QTcpSocket m_socket;
    QByteArray m_text;
    QByteArray m_iac;
};

} // namespace

class TestPeerServers : public QObject {
    Q_OBJECT

private slots:
    void receiverTree_data();
    void receiverTree();
    void ftpServer_data();
    void ftpServer();
    void telnetServer_data();
    void telnetServer();
    void telnetFakeModes();
    void peerStopsWhenItsOwnerDies_data();
    void peerStopsWhenItsOwnerDies();
};

void TestPeerServers::receiverTree_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("minSize");

    QTest::newRow("lamedb") << "etc/enigma2/lamedb"
                            << "file" << qint64(1);
    QTest::newRow("bouquets") << "etc/enigma2/bouquets.tv"
                              << "file" << qint64(1);
    QTest::newRow("userbouquet") << "etc/enigma2/userbouquet.favourites.tv"
                                 << "file" << qint64(1);
    QTest::newRow("enigma2 subfolder") << "etc/enigma2/picon"
                                       << "dir" << qint64(0);
    QTest::newRow("satellites") << "etc/tuxbox/satellites.xml"
                                << "file" << qint64(1);
    QTest::newRow("oscam") << "etc/tuxbox/config/oscam.server"
                           << "file" << qint64(1);
    QTest::newRow("cccam") << "etc/CCcam.cfg"
                           << "file" << qint64(1);
    QTest::newRow("softcam key") << "usr/keys/SoftCam.Key"
                                 << "file" << qint64(1);
    QTest::newRow("empty key file") << "usr/keys/constant.cw"
                                    << "empty" << qint64(0);
    QTest::newRow("recording with spaces")
        << "media/hdd/movie/20231213 2015 - Das Erste HD - Tagesschau.ts"
        << "file" << qint64(188);
    QTest::newRow("umlaut") << QString::fromUtf8("media/hdd/movie/Börse vor acht.ts") << "file"
                            << qint64(188);
    QTest::newRow("meta") << "media/hdd/movie/news.ts.meta"
                          << "file" << qint64(1);
    QTest::newRow("eit") << "media/hdd/movie/news.eit"
                         << "file" << qint64(1);
    QTest::newRow("ap") << "media/hdd/movie/news.ts.ap"
                        << "file" << qint64(1);
    QTest::newRow("empty recording") << "media/hdd/movie/empty.ts"
                                     << "empty" << qint64(0);
    QTest::newRow("symbolic link") << "media/hdd/movie/latest.ts"
                                   << "link" << qint64(0);
    QTest::newRow("movie subfolder") << "media/hdd/movie/archive"
                                     << "dir" << qint64(0);
    QTest::newRow("tmp") << "tmp"
                         << "dir" << qint64(0);
}

void TestPeerServers::receiverTree() {
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(qint64, minSize);

    static QTemporaryDir dir;
    static const QString root = dir.filePath("receiver");
    static bool made = false;
    if (!made) {
        QString error;
        QVERIFY2(TPeerServer::MakeReceiverTree(root, &error), qPrintable(error));
        made = true;
    }
    const QFileInfo info(QDir(root).filePath(path));
    QVERIFY2(info.exists() || info.isSymLink(), qPrintable(path));
    if (kind == "dir") {
        QVERIFY(info.isDir());
    } else if (kind == "link") {
        QVERIFY(info.isSymLink());
        QVERIFY(info.exists()); // the link points at a file that is there
    } else if (kind == "empty") {
        QVERIFY(info.isFile());
        QCOMPARE(info.size(), qint64(0));
    } else {
        QVERIFY(info.isFile() && !info.isSymLink());
        QVERIFY(info.size() >= minSize);
    }
}

void TestPeerServers::ftpServer_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("throttle");

    const QString root("root"), standard("vexo-test");
    QTest::newRow("pyftpdlib") << int(pkPyftpdlib) << root << standard << 0;
    QTest::newRow("pyftpdlib, throttled") << int(pkPyftpdlib) << root << standard << 65536;
    QTest::newRow("vsftpd") << int(pkVsftpd) << root << standard << 0;
    QTest::newRow("vsftpd, other user, odd password")
        << int(pkVsftpd) << QString("admin") << QString("p w:@%") << 0;
}

void TestPeerServers::ftpServer() {
    QFETCH(int, kind);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, throttle);

    TPeerServer peer(TPeerKind(kind), {user, password, {}, throttle});
    QVERIFY2(peer.IsRunning(), qPrintable(peer.ErrorString()));
    const quint16 port = peer.Port();
    const qint64 pid = peer.Pid();

    QByteArray listing;
    QCOMPARE(Curl({FtpUrl(peer, password, "/media/hdd/movie/")}, &listing), 0);
    QVERIFY2(listing.contains("Börse vor acht.ts"), listing.constData());
    QVERIFY(listing.contains("latest.ts -> news.ts"));

    const QString upload = peer.StateDir() + "/upload.bin";
    QFile file(upload);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes("\x00\x01\r\n\xff uploaded\n", 14);
    file.write(bytes);
    file.close();
    QCOMPARE(Curl({"-T", upload, FtpUrl(peer, password, "/tmp/upload.bin")}), 0);
    QFile landed(peer.Root() + "/tmp/upload.bin");
    QVERIFY(landed.open(QIODevice::ReadOnly));
    QCOMPARE(landed.readAll(), bytes);

    // mkdir and delete through the control connection.
    QCOMPARE(
        Curl({"-Q", "MKD /tmp/made", "-Q", "DELE /tmp/upload.bin", FtpUrl(peer, password, "/")},
             &listing),
        0);
    QVERIFY(QFileInfo(peer.Root() + "/tmp/made").isDir());
    QVERIFY(!QFileInfo::exists(peer.Root() + "/tmp/upload.bin"));

    QVERIFY(Curl({FtpUrl(peer, password + "x", "/")}) != 0); // wrong password refused

    // Every command the servers received is on record, the password masked.
    QCOMPARE(Curl({"-Q", "NOOP", "-Q", "NOOP", FtpUrl(peer, password, "/tmp/")}), 0);
    const QStringList commands = peer.FtpCommands();
    QCOMPARE(peer.FtpCommandCount("NOOP"), 2);
    QCOMPARE(peer.FtpCommandCount("MKD"), 1);
    QVERIFY(commands.contains("USER " + user));
    QVERIFY(commands.contains("PASS ******"));
    QVERIFY(!commands.join('\n').contains(password));

    // A logged-in session still open goes with the server.
    QTcpSocket session;
    session.connectToHost(peer.Host(), port);
    QVERIFY(session.waitForConnected(5000));
    session.write(("USER " + user + "\r\nPASS " + password + "\r\n").toUtf8());
    QByteArray replies;
    while (!replies.contains("\n230") && session.waitForReadyRead(10000))
        replies += session.readAll();
    QVERIFY2(replies.contains("\n230"), replies.constData());

    peer.Stop();
    QVERIFY(!peer.IsRunning());
    QVERIFY(ProcessGone(pid));
    QVERIFY(!Accepts(port));
    QVERIFY(Ended(session));
}

void TestPeerServers::telnetServer_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right password") << QByteArray("vexo-test") << true;
    QTest::newRow("wrong password") << QByteArray("guess") << false;
}

void TestPeerServers::telnetServer() {
    QFETCH(QByteArray, password);
    QFETCH(bool, accepted);

    TPeerServer peer(pkTelnet);
    QVERIFY2(peer.IsRunning(), qPrintable(peer.ErrorString()));
    const quint16 port = peer.Port();
    const qint64 pid = peer.Pid();
    TelnetProbe telnet(port);
    QVERIFY(telnet.Connected());
    QVERIFY(telnet.ReadUntil("login: ").endsWith("login: "));
    telnet.Send("root\r");
    QVERIFY(telnet.ReadUntil("Password: ").endsWith("Password: "));
    telnet.Send(password + "\r");
    if (!accepted) {
        QVERIFY(telnet.ReadUntil("login: ").contains("Login incorrect"));
        QCOMPARE(peer.LoginLog(), QStringList{"login root failed"});
    } else {
        QVERIFY(telnet.ReadUntil("/# ").endsWith("root@vexo-receiver:/# "));
        QCOMPARE(peer.LoginLog(), QStringList{"login root ok"});
        // What the package installer types, then a folder made through the fake mkdir.
        telnet.Send("cd /tmp\r");
        QVERIFY(telnet.ReadUntil("/tmp# ").endsWith("/tmp# "));
        telnet.Send("clear\r");
        QVERIFY(telnet.ReadUntil("/tmp# ").contains("\x1b[H\x1b[J"));
        telnet.Send("opkg install README\r");
        QVERIFY(telnet.ReadUntil("/tmp# ").contains("Configuring README."));
        telnet.Send("mkdir /media/hdd/movie2\r");
        telnet.ReadUntil("/tmp# ");
        QCOMPARE(peer.CommandLog(), (QStringList{"cd /tmp", "clear", "opkg install README",
                                                 "mkdir /media/hdd/movie2"}));
        QVERIFY(QFileInfo(peer.Root() + "/media/hdd/movie2").isDir());
    }
    // The session, still logged in, goes with the server.
    peer.Stop();
    QVERIFY(telnet.Ended());
    QVERIFY(ProcessGone(pid));
    QVERIFY(!Accepts(port));
}

// The fake tools' modes: a disk that holds a file system makes mkfs.ext4 ask, and the next
// line typed answers it (so an unforced format typed before "mount" formats nothing and the
// mount is never run); -F formats without asking; "opkg-fails" fails an install. Arguments
// that are not plain are logged shell-quoted.
void TestPeerServers::telnetFakeModes() {
    TPeerServer peer(pkTelnet);
    QVERIFY2(peer.IsRunning(), qPrintable(peer.ErrorString()));
    QVERIFY(QFile(peer.StateDir() + "/opkg-fails").open(QIODevice::WriteOnly));
    TelnetProbe telnet(peer.Port());
    QVERIFY(telnet.Connected());
    telnet.ReadUntil("login: ");
    telnet.Send("root\r");
    telnet.ReadUntil("Password: ");
    telnet.Send(peer.Password().toUtf8() + "\r");
    QVERIFY(telnet.ReadUntil("/# ").endsWith("root@vexo-receiver:/# "));
    telnet.Send("mkfs.ext4 /dev/sda1\r");
    QVERIFY(telnet.ReadUntil("(y,N) ").contains("/dev/sda1 contains a ext4 file system"));
    telnet.Send("mount /dev/sda1 /media/hdd\r"); // taken as the answer: no
    telnet.ReadUntil("/# ");
    telnet.Send("echo status=$?\r");
    QVERIFY(telnet.ReadUntil("/# ").contains("status=1"));
    telnet.Send("mkfs.ext4 -F /dev/sda1; echo status=$?\r");
    const QByteArray forced = telnet.ReadUntil("/# ");
    QVERIFY(forced.contains("Writing superblocks") && forced.contains("status=0"));
    QVERIFY(!forced.contains("Proceed anyway"));
    telnet.Send("cd /tmp; opkg install README; echo status=$?\r");
    QVERIFY(telnet.ReadUntil("/tmp# ").contains("status=255"));
    telnet.Send("opkg install 'my pkg.ipk'\r");
    telnet.ReadUntil("/tmp# ");
    QCOMPARE(peer.CommandLog(),
             (QStringList{"mkfs.ext4 /dev/sda1", "mkfs.ext4 -F /dev/sda1", "cd /tmp",
                          "opkg install README", "opkg install my\\ pkg.ipk"}));
}

void TestPeerServers::peerStopsWhenItsOwnerDies_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("pyftpdlib") << int(pkPyftpdlib);
    QTest::newRow("vsftpd") << int(pkVsftpd);
    QTest::newRow("telnet") << int(pkTelnet);
}

// A test that crashes never stops its peers: each one watches the process that started it and
// stops by itself once that is gone, instead of running until the next start of the machine.
void TestPeerServers::peerStopsWhenItsOwnerDies() {
    QFETCH(int, kind);
    QProcess owner;
    owner.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--crashing-owner"), QString::number(kind)});
    QVERIFY(owner.waitForFinished(60000));
    const QString output = QString::fromUtf8(owner.readAllStandardOutput());
    const qint64 pid = OutputValue(output, QStringLiteral("PID")).toLongLong();
    QVERIFY2(pid > 1, qPrintable(output + owner.readAllStandardError()));
    const QString folder = OutputValue(output, QStringLiteral("FOLDER"));
    // Whatever happens, the peer is stopped and the crashed test's temporary folder removed.
    struct TCleanup {
        qint64 pid;
        QString folder;
        ~TCleanup() {
            if (!ProcessGone(pid))
                RunPeerScript(QStringLiteral("ftp-server"),
                              {QStringLiteral("stop"), QString::number(pid)});
            if (folder.startsWith(QDir::tempPath() + '/'))
                QDir(folder).removeRecursively();
        }
    } cleanup{pid, folder};
    QVERIFY(!ProcessGone(pid)); // alive when its owner went
    // The peer looks for its owner once a second and is stopped within a few more.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessGone(pid), 30000);
}

namespace {

// "--crashing-owner KIND": starts a peer, prints its pid and its temporary folder, and ends at
// once without stopping it, as a test that crashes.
int RunCrashingOwner(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto* peer = new TPeerServer(TPeerKind(std::atoi(argv[2])));
    if (!peer->IsRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(peer->ErrorString()));
        return 1;
    }
    std::printf("PID=%lld\nFOLDER=%s\n", peer->Pid(),
                qPrintable(QFileInfo(peer->StateDir()).path()));
    std::fflush(stdout);
    std::_Exit(3);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--crashing-owner") == 0)
        return RunCrashingOwner(argc, argv);
    QCoreApplication app(argc, argv);
    TestPeerServers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "TestPeerServers.moc"
