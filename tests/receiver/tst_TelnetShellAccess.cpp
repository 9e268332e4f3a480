// The receiver's shell over telnet without a terminal, against the real telnetd peer (its
// fake login asks for the user and the password and starts bash in a fake receiver tree):
// what commands print and their exit status, one login kept for the next commands, and the
// ways it fails: a refused or unanswered connect, a wrong password, a command that never
// ends, a session that ends in the middle.

#include "net/NetExceptions.h"
#include "net/SocketErrors.h"
#include "receiver/InputBlockingWait.h"
#include "receiver/TelnetShellAccess.h"
#include "support/PeerServer.h"
#include "support/SilentPort.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("vexo-shell");

TReceiver ReceiverOf(const TPeerServer& telnet, const QString& password = kPassword) {
    TReceiver receiver;
    receiver.address = telnet.Host();
    receiver.user = telnet.User();
    receiver.password = password;
    receiver.telnetPort = telnet.Port();
    return receiver;
}

// A loopback port nobody listens on: a connect there is refused.
quint16 ClosedPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Shortens the waits while it lives.
struct TScaledWaits {
    explicit TScaledWaits(double factor) { SetWaitScale(factor); }
    ~TScaledWaits() { SetWaitScale(1.0); }
};

} // namespace

class TestTelnetShellAccess : public QObject {
    Q_OBJECT
private slots:
    void init() {
        TPeerOptions options;
        options.Password = kPassword;
        m_telnet = std::make_unique<TPeerServer>(pkTelnet, options);
        QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
    }
    void cleanup() { m_telnet.reset(); }

    void outputAndStatus_data();
    void outputAndStatus();
    void oneLoginForManyCommands();
    void longOutputIsCapped();
    void transcriptShowsCommandsAndOutput();
    void connectFails_data();
    void connectFails();
    void wrongPasswordRefused();
    void sessionEndsDuringLogin();
    void commandThatNeverEnds();
    void sessionEndsInTheMiddle();

private:
    std::unique_ptr<TPeerServer> m_telnet;
};

void TestTelnetShellAccess::outputAndStatus_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    QTest::newRow("one line") << "echo hello"
                              << "hello\n"
                              << 0;
    QTest::newRow("lines") << "printf 'a\\nb\\n\\nc\\n'"
                           << "a\nb\n\nc\n"
                           << 0;
    QTest::newRow("no line end") << "printf last"
                                 << "last" << 0;
    QTest::newRow("nothing printed") << "true"
                                     << "" << 0;
    QTest::newRow("failing") << "false"
                             << "" << 1;
    QTest::newRow("status kept") << "(exit 37)"
                                 << "" << 37;
    QTest::newRow("standard error") << "echo oops >&2; (exit 5)"
                                    << "oops\n"
                                    << 5;
    QTest::newRow("opkg fails")
        << "opkg install missing.ipk"
        << "Collected errors:\n * opkg_prepare_url_for_install: Couldn't find anything to "
           "satisfy 'missing.ipk'.\n"
        << 255;
    QTest::newRow("umlauts") << "echo 'Börse vor acht'"
                             << "Börse vor acht\n"
                             << 0;
    // Longer than the 80 columns the shell's line editor wraps at.
    const QString longWord(150, u'x');
    QTest::newRow("long line") << "echo " + longWord + " " + longWord
                               << longWord + " " + longWord + "\n"
                               << 0;
    QTest::newRow("marker text in the output") << "echo '<vexo-exit:$?>'"
                                               << "<vexo-exit:$?>\n"
                                               << 0;
}

void TestTelnetShellAccess::outputAndStatus() {
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(int, status);
    TTelnetShellAccess shell(ReceiverOf(*m_telnet));
    const TShellResult result = shell.Run(command, 20000);
    QCOMPARE(result.exitStatus, std::optional<int>(status));
    QCOMPARE(result.output, output);
}

// The session stays: the folder changed by one command is where the next one runs, and the
// peer saw one login.
void TestTelnetShellAccess::oneLoginForManyCommands() {
    TTelnetShellAccess shell(ReceiverOf(*m_telnet));
    QCOMPARE(shell.Run("cd /tmp", 20000).exitStatus, std::optional<int>(0));
    QVERIFY(shell.LoggedIn());
    const TShellResult where = shell.Run("pwd", 20000);
    QCOMPARE(where.output, QString("/tmp\n"));
    QCOMPARE(shell.Run("mkdir made-here", 20000).exitStatus, std::optional<int>(0));
    QVERIFY(QFileInfo(m_telnet->Root() + "/tmp/made-here").isDir());
    QCOMPARE(m_telnet->LoginLog(), QStringList{"login root ok"});
    QCOMPARE(m_telnet->CommandLog(), (QStringList{"cd /tmp", "mkdir made-here"}));
}

// Of a long output the end is kept, within the cap.
void TestTelnetShellAccess::longOutputIsCapped() {
    TTelnetShellAccess shell(ReceiverOf(*m_telnet));
    const TShellResult result = shell.Run("seq 1 100000", 60000);
    QCOMPARE(result.exitStatus, std::optional<int>(0));
    QVERIFY(result.output.size() <= TTelnetShellAccess::kOutputCap);
    QVERIFY(result.output.size() > TTelnetShellAccess::kOutputCap / 2);
    QVERIFY(result.output.endsWith("\n99999\n100000\n"));
    // The session goes on after it.
    QCOMPARE(shell.Run("echo next", 20000).output, QString("next\n"));
}

// What a terminal panel shows: each command line, then its output as the receiver sent it.
void TestTelnetShellAccess::transcriptShowsCommandsAndOutput() {
    TTelnetShellAccess shell(ReceiverOf(*m_telnet));
    QByteArray shown;
    shell.SetTranscript([&](const QByteArray& bytes) { shown += bytes; });
    shell.Run("echo hello", 20000);
    shell.Run("printf 'a\\nb\\n'; false", 20000);
    QCOMPARE(shown,
             QByteArray("# echo hello\r\nhello\r\n# printf 'a\\nb\\n'; false\r\na\r\nb\r\n"));
}

void TestTelnetShellAccess::connectFails_data() {
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << false << wsa::ConnRefused;
    QTest::newRow("never answered") << true << wsa::TimedOut;
}

void TestTelnetShellAccess::connectFails() {
    QFETCH(bool, silent);
    QFETCH(int, code);
    const TScaledWaits waits(0.05); // the unanswered connect gives up after 500 ms
    TSilentPort silentPort;
    TReceiver receiver = ReceiverOf(*m_telnet);
    receiver.telnetPort = silent ? silentPort.Port() : ClosedPort();
    QVERIFY(receiver.telnetPort != 0);
    TTelnetShellAccess shell(receiver);
    try {
        shell.Run("echo never", 20000);
        QFAIL("no exception");
    } catch (const ESocketError& error) {
        QCOMPARE(error.errorCode(), code);
        QVERIFY2(error.message().contains(SocketErrorDesc(code)), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QString::number(receiver.telnetPort)),
                 qPrintable(error.message()));
    }
    QVERIFY(!shell.LoggedIn());
}

// The fake login refuses the password with "Login incorrect", as a receiver does.
void TestTelnetShellAccess::wrongPasswordRefused() {
    TTelnetShellAccess shell(ReceiverOf(*m_telnet, "not-the-password"));
    try {
        shell.Run("mkdir /tmp/never", 20000);
        QFAIL("no exception");
    } catch (const ENetException& error) {
        QCOMPARE(error.message(),
                 QString("The receiver refused the login of user root: Login incorrect."));
    }
    QVERIFY(!shell.LoggedIn());
    QCOMPARE(m_telnet->LoginLog(), QStringList{"login root failed"});
    QVERIFY(m_telnet->CommandLog().isEmpty());
}

// A server that asks for the user and then hangs up: no real telnetd does that, so a scripted
// one on loopback.
void TestTelnetShellAccess::sessionEndsDuringLogin() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        socket->write("vexo-receiver login: ");
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->close(); });
    });
    TReceiver receiver = ReceiverOf(*m_telnet);
    receiver.telnetPort = server.serverPort();
    TTelnetShellAccess shell(receiver);
    try {
        shell.Run("echo never", 20000);
        QFAIL("no exception");
    } catch (const EConnClosedGracefully& error) {
        QCOMPARE(error.message(),
                 QString("The receiver ended the telnet session during the login."));
    }
    QVERIFY(!shell.LoggedIn());
}

// No exit status in time: nothing, and the session is given up; the next command logs in
// anew and runs.
void TestTelnetShellAccess::commandThatNeverEnds() {
    TTelnetShellAccess shell(ReceiverOf(*m_telnet));
    QCOMPARE(shell.Run("echo before", 20000).output, QString("before\n"));
    const TShellResult stuck = shell.Run("echo waiting; read -r never", 1000);
    QCOMPARE(stuck.exitStatus, std::nullopt);
    QCOMPARE(stuck.output, QString("waiting\n"));
    QVERIFY(!shell.LoggedIn());
    const TShellResult after = shell.Run("echo after", 20000);
    QCOMPARE(after.exitStatus, std::optional<int>(0));
    QCOMPARE(after.output, QString("after\n"));
    QCOMPARE(m_telnet->LoginLog(), (QStringList{"login root ok", "login root ok"}));
}

// The shell goes away before the marker: no status, and the next command logs in again.
void TestTelnetShellAccess::sessionEndsInTheMiddle() {
    TTelnetShellAccess shell(ReceiverOf(*m_telnet));
    const TShellResult ended = shell.Run("echo bye; exit 0", 20000);
    QCOMPARE(ended.exitStatus, std::nullopt);
#ifdef Q_OS_WIN
    // Under Wine the peer's close can overtake the last bytes it sent.
    QVERIFY(ended.output.isEmpty() || ended.output.startsWith("bye\n"));
#else
    QVERIFY(ended.output.startsWith("bye\n"));
#endif
    QVERIFY(!shell.LoggedIn());
    QCOMPARE(shell.Run("echo again", 20000).output, QString("again\n"));
    QCOMPARE(m_telnet->LoginLog(), (QStringList{"login root ok", "login root ok"}));
}

QTEST_GUILESS_MAIN(TestTelnetShellAccess)
#include "tst_TelnetShellAccess.moc"
