// What the three terminal panels send, byte for byte: the console's login with where its
// pauses fall, checked once against a recording peer with the waits shortened, and the
// sessions of the package install and disk format jobs against a scripted receiver; the
// panels' choices, their failed connections and a failed upload; and keys typed into the two
// job terminals, which go nowhere.

#include "LoopbackPeer.h"
#include "PanelTestSupport.h"
#include "support/PeerServer.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using TKind = TScriptedDialogs::TKind;

namespace {

const QString kPassword = QStringLiteral("pw");
const QByteArray kMarker = "; echo \"<vexo-exit:$?>\"\r";

// A pause the program takes, then the bytes it sends before its next pause.
struct TStep {
    int pauseMs;
    QByteArray bytes;
};

// Sees every pause through the platform's wait observer. At each pause it lets the bytes the
// program should have sent by then reach the peer, and keeps what the peer holds: bytes sent
// too early (before their pause) show up in the wrong snapshot.
class TSequenceRecorder {
public:
    TSequenceRecorder(TLoopbackPeer& peer, QList<TStep> steps)
        : m_peer(peer)
        , m_steps(std::move(steps)) {
        SetWaitObserver([this](int ms) { Pause(ms); });
    }
    ~TSequenceRecorder() { SetWaitObserver({}); }

    QByteArray BytesBefore(qsizetype pause) const {
        QByteArray bytes;
        for (qsizetype i = 0; i < pause && i < m_steps.size(); ++i)
            bytes += m_steps[i].bytes;
        return bytes;
    }
    QList<int> ExpectedPauses() const {
        QList<int> expected;
        for (const TStep& step : m_steps)
            expected << step.pauseMs;
        return expected;
    }

    QList<int> pauses;
    QList<QByteArray> snapshots; // what the peer held at the start of each pause

private:
    void Pause(int ms) {
        const QByteArray expected = BytesBefore(pauses.size());
        pauses << ms;
        m_peer.WaitReceived(expected.size(), 5000);
        snapshots << m_peer.Received();
    }

    TLoopbackPeer& m_peer;
    QList<TStep> m_steps;
};

// What a job's session types first: the user name, the password, and a marker the shell has
// to echo once it is there.
const QByteArray kJobLogin = "root\rpw\rtrue" + kMarker;

// A command line as the jobs type it: the begin marker, the command, the exit-status marker.
QByteArray Marked(const QByteArray& command) {
    return "echo \"<vexo-\"\"begin>\"; " + command + kMarker;
}

// The receiver's side of a job's session: with prompts, it asks "login:" when the client
// connects, "Password:" after the user name and shows a shell prompt after the password;
// without, it says nothing until the first marker. Each exit-status marker typed is answered
// with the next status of the list (the begin marker, a line of output, the exit marker); an
// empty status closes the connection instead.
class TMarkerAnswers : public QObject {
public:
    TMarkerAnswers(TLoopbackPeer& peer, QStringList statuses, bool prompts = false)
        : m_peer(peer)
        , m_statuses(std::move(statuses))
        , m_prompts(prompts) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start(5);
    }

private:
    void Prompt() {
        const QByteArray received = m_peer.Received();
        if (m_prompted == 0 || (m_prompted == 1 && received.contains("root\r")) ||
            (m_prompted == 2 && received.contains("pw\r")))
            m_peer.Write(QList<QByteArray>{"login: ", "Password: ", "\r\n# "}[m_prompted++]);
    }
    void Answer() {
        if (!m_peer.Client())
            return;
        if (m_prompts && m_prompted < 3)
            Prompt();
        if (m_answered >= m_statuses.size() || m_peer.Received().count(kMarker) <= m_answered)
            return;
        const QString status = m_statuses[m_answered++];
        if (status.isEmpty())
            m_peer.Close();
        else
            m_peer.Write("<vexo-begin>\r\noutput\r\n<vexo-exit:" + status.toLatin1() + ">\r\n# ");
    }

    TLoopbackPeer& m_peer;
    QStringList m_statuses;
    bool m_prompts;
    int m_prompted = 0;
    qsizetype m_answered = 0;
    QTimer m_timer;
};

} // namespace

class TestTerminalPanelsBytes : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_waits = std::make_unique<TShortWaits>(0.01);
        m_ftp = std::make_unique<TPeerServer>(pkPyftpdlib, Options());
        QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
    }
    void cleanup() {
        m_app.reset();
        m_ftp.reset();
        m_waits.reset();
    }

    void consoleSequence();
    void consoleFailedConnection();
    void ipkSequence_data();
    void ipkSequence();
    void ipkFileChoice();
    void ipkFailedUpload();
    void ipkFailedConnection();
    void ipkSessionDropped();
    void hddChoice();
    void hddSequence();
    void hddFailedConnection();

private:
    static TPeerOptions Options() {
        TPeerOptions options;
        options.Password = kPassword;
        return options;
    }
    TTelnetTerminal* Terminal(const char* name) const {
        return m_app->Control<TTelnetTerminal>(QString::fromLatin1(name));
    }
    void ChoosePackage(const QString& name);
    void ShowHdd(const QString& telnetPort);

    std::unique_ptr<TShortWaits> m_waits;
    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TAppFixture> m_app;
    QTemporaryDir m_local;
};

void CheckSequence(const TSequenceRecorder& recorder, TLoopbackPeer& peer) {
    QCOMPARE(recorder.pauses, recorder.ExpectedPauses());
    for (qsizetype i = 0; i < recorder.pauses.size(); ++i)
        QCOMPARE(recorder.snapshots[i], recorder.BytesBefore(i));
    const QByteArray all = recorder.BytesBefore(recorder.pauses.size());
    QVERIFY(peer.WaitReceived(all.size()));
    QCOMPARE(peer.Received(), all);
}

// 3, 6 and 9 seconds after the connection: the user name, the password and "cd /", each
// ending in CR alone. Then Ctrl+V sends the clipboard and the byte 22, a right click the
// clipboard, a left click nothing, and typed characters go out.
void TestTerminalPanelsBytes::consoleSequence() {
    TLoopbackPeer peer;
    TSequenceRecorder recorder(peer, {{3000, "root\r"}, {3000, "pw\r"}, {3000, "cd /\r"}});
    m_app = ConnectedApp(kPassword, m_ftp->Port(), peer.PortText());
    m_app->Control<QPushButton>("Button1")->click();
    QVERIFY(peer.WaitAccepted());
    QVERIFY(QTest::qWaitFor([&] { return recorder.pauses.size() == 3; }, 5000));
    CheckSequence(recorder, peer);
    if (QTest::currentTestFailed())
        return;

    TTelnetTerminal* terminal = Terminal("TelnetTerminal1");
    QGuiApplication::clipboard()->setText("ls -l\n");
    QTest::keyClick(terminal, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(terminal, Qt::RightButton, {}, QPoint(30, 30));
    QTest::mouseClick(terminal, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClicks(terminal, "x");
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(terminal, Qt::RightButton, {}, QPoint(30, 30));
    const QByteArray typed = "ls -l\n\x16ls -l\nx";
    QVERIFY(peer.WaitReceived(recorder.BytesBefore(3).size() + typed.size()));
    QTest::qWait(50);
    QCOMPARE(peer.Received().mid(recorder.BytesBefore(3).size()), typed);
}

// A console that cannot connect shows why and types nothing: no login pauses, no box.
void TestTerminalPanelsBytes::consoleFailedConnection() {
    QList<int> pauses;
    SetWaitObserver([&](int ms) { pauses << ms; });
    m_app = ConnectedApp(kPassword, m_ftp->Port(), QString::number(TLoopbackPeer::UnusedPort()));
    m_app->Control<QPushButton>("Button1")->click();
    TTelnetTerminal* terminal = Terminal("TelnetTerminal1");
    QVERIFY(QTest::qWaitFor(
        [&] { return ScreenText(*terminal).contains("Connection failed: Connection refused"); }));
    QTest::qWait(100);
    QCOMPARE(pauses, QList<int>{});
    QVERIFY(m_app->dialogs.Records().isEmpty());
    QVERIFY(ControlPanelEnabled(*m_app));
}

void TestTerminalPanelsBytes::ChoosePackage(const QString& name) {
    const QString path = m_local.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("package") == 7);
    file.close();
    m_app->Control<QPushButton>("Button19")->click();
    m_app->dialogs.QueueFile(path);
    m_app->Control<QPushButton>("Button20")->click();
    QVERIFY(m_app->Control<QPushButton>("Button21")->isEnabled());
}

void TestTerminalPanelsBytes::ipkSequence_data() {
    QTest::addColumn<QString>("answer"); // the marker's status; empty: the receiver hangs up
    QTest::addColumn<QString>("outcome");
    QTest::newRow("installed") << "0"
                               << "Installed pkg.ipk";
    QTest::newRow("opkg failed") << "1"
                                 << "Installing pkg.ipk failed (exit status 1)";
    QTest::newRow("no answer") << ""
                               << "Installing pkg.ipk failed: no answer from the receiver";
}

// The install job's session: the user name after "login:", the password after "Password:",
// then the shell asked for a marker (is it there?), "cd /tmp" and the install, each ending in
// CR alone and carrying the markers; the answer decides the last line. The terminal shows the
// commands and their output and has no session of its own: keys typed there go nowhere.
void TestTerminalPanelsBytes::ipkSequence() {
    QFETCH(QString, answer);
    QFETCH(QString, outcome);
    TLoopbackPeer peer;
    TMarkerAnswers answers(peer, {"0", "0", answer}, true);
    m_app = ConnectedApp(kPassword, m_ftp->Port(), peer.PortText());
    ChoosePackage("pkg.ipk");
    m_app->Control<QPushButton>("Button21")->click();
    QVERIFY(peer.WaitAccepted());
    QVERIFY(QTest::qWaitFor([&] { return InformationLines(*m_app).contains(outcome); }, 10000));
    QCOMPARE(peer.Received(), kJobLogin + Marked("cd /tmp") + Marked("opkg install pkg.ipk"));
    QCOMPARE(InformationLines(*m_app).mid(1),
             (QStringList{"Uploaded pkg.ipk to /tmp folder", "Installing pkg.ipk",
                          "opkg install pkg.ipk", outcome}));
    QVERIFY(ControlPanelEnabled(*m_app));
    QVERIFY(!m_app->Control<QPushButton>("Button21")->isEnabled());
    TTelnetTerminal* terminal = Terminal("TelnetTerminal3");
    const QString screen = ScreenText(*terminal);
    QVERIFY2(screen.contains("# cd /tmp\n") && screen.contains("# opkg install pkg.ipk\n"),
             qPrintable(screen));
    QCOMPARE(screen.count("output"), answer.isEmpty() ? 1 : 2);
    QVERIFY2(!screen.contains("<vexo-") && !screen.contains("login"), qPrintable(screen));
    const qsizetype sent = peer.Received().size();
    QTest::keyClicks(terminal, "ab1");
    QTest::keyClick(terminal, Qt::Key_Return);
    QTest::keyClick(terminal, Qt::Key_Up);
    QTest::qWait(50);
    QCOMPARE(peer.Received().size(), sent);
}

// Showing the panel always starts afresh; a cancelled dialog keeps an earlier choice and,
// without one, leaves the button off.
void TestTerminalPanelsBytes::ipkFileChoice() {
    m_app = ConnectedApp(kPassword, m_ftp->Port(), "23");
    auto* install = m_app->Control<QPushButton>("Button21");
    auto* field = m_app->Control<QLineEdit>("Edit7");
    ChoosePackage("first.ipk");
    m_app->dialogs.QueueFile({}); // cancel
    m_app->Control<QPushButton>("Button20")->click();
    QCOMPARE(field->text(), m_local.filePath("first.ipk"));
    QVERIFY(install->isEnabled());
    QTest::keyClicks(field, "typed");
    QCOMPARE(field->text(), m_local.filePath("first.ipk"));
    m_app->Control<QLabel>("Label14")->setText("old");
    m_app->Control<QPushButton>("Button19")->click();
    QCOMPARE(field->text(), QString());
    QCOMPARE(m_app->Control<QLabel>("Label14")->text(), QString());
    QVERIFY(!install->isEnabled());
    QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamPackageBusy);
    m_app->dialogs.QueueFile({});
    m_app->Control<QPushButton>("Button20")->click();
    QVERIFY(!install->isEnabled());
    QCOMPARE(m_app->dialogs.Texts(TKind::OpenFile),
             (QStringList{"*.ipk (*.ipk)", "*.ipk (*.ipk)", "*.ipk (*.ipk)"}));
}

// The error box, then the Control Panel back, the status label empty and the keep-alive
// all-idle; the button stays on for another try.
void TestTerminalPanelsBytes::ipkFailedUpload() {
    m_app = ConnectedApp(kPassword, m_ftp->Port(), "23");
    ChoosePackage("pkg.ipk");
    QVERIFY(QDir(m_ftp->Root() + "/tmp").removeRecursively());
    m_app->Control<QPushButton>("Button21")->click();
    QCOMPARE(m_app->dialogs.Texts(TKind::Error).size(), 1);
    // Nothing says the file went up: "Uploaded" comes only once it has.
    QCOMPARE(InformationLines(*m_app).mid(1), QStringList{});
    QVERIFY(ControlPanelEnabled(*m_app));
    QVERIFY(m_app->Control<QPushButton>("Button21")->isEnabled());
    QCOMPARE(m_app->Control<QLabel>("Label14")->text(), QString());
    QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    QCOMPARE(Terminal("TelnetTerminal3")->HostName(), QString());
}

void TestTerminalPanelsBytes::ipkFailedConnection() {
    m_app = ConnectedApp(kPassword, m_ftp->Port(), QString::number(TLoopbackPeer::UnusedPort()));
    ChoosePackage("pkg.ipk");
    m_app->Control<QPushButton>("Button21")->click();
    QVERIFY(QTest::qWaitFor([&] { return !m_app->dialogs.Texts(TKind::Error).isEmpty(); }));
    QCOMPARE(m_app->dialogs.Texts(TKind::Error),
             QStringList{"Connection failed: Connection refused"});
    QCOMPARE(InformationLines(*m_app).mid(1),
             (QStringList{"Uploaded pkg.ipk to /tmp folder", "Installing pkg.ipk",
                          "Installing pkg.ipk failed: Connection failed: Connection refused"}));
    QVERIFY(ControlPanelEnabled(*m_app));
    QCOMPARE(m_app->Control<QLabel>("Label14")->text(), QString());
    QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
}

// The receiver hangs up before the login: the refused send ends the step with the error box,
// a failure line, and the Control Panel back.
void TestTerminalPanelsBytes::ipkSessionDropped() {
    TLoopbackPeer peer;
    m_app = ConnectedApp(kPassword, m_ftp->Port(), peer.PortText());
    ChoosePackage("pkg.ipk");
    // The login runs inside the event loop of the connection's event: hang up from there.
    QTimer hangUp;
    connect(&hangUp, &QTimer::timeout, this, [&] {
        if (peer.Client()) {
            peer.Close();
            hangUp.stop();
        }
    });
    hangUp.start(1);
    m_app->Control<QPushButton>("Button21")->click();
    QVERIFY2(QTest::qWaitFor([&] { return !m_app->dialogs.Texts(TKind::Error).isEmpty(); }),
             qPrintable(InformationLines(*m_app).join('|') + "\n" +
                        ScreenText(*Terminal("TelnetTerminal3"))));
    const QString error = m_app->dialogs.Texts(TKind::Error).constFirst();
    QVERIFY(!error.isEmpty());
    QCOMPARE(InformationLines(*m_app).constLast(), "Installing pkg.ipk failed: " + error);
    QVERIFY(ControlPanelEnabled(*m_app));
    QVERIFY(m_app->Control<QPushButton>("Button21")->isEnabled());
    QCOMPARE(peer.Received(), QByteArray());
}

void TestTerminalPanelsBytes::ShowHdd(const QString& telnetPort) {
    m_app = ConnectedApp(kPassword, m_ftp->Port(), telnetPort);
    // The disk manager's lines are what the tests look at, not Connect's.
    m_app->Control<QListWidget>("ListBox1")->clear();
    m_app->Control<QPushButton>("Button5")->click();
}

// FORMAT follows the choice; No leaves everything as it was.
void TestTerminalPanelsBytes::hddChoice() {
    TLoopbackPeer peer;
    ShowHdd(peer.PortText());
    auto* drive = m_app->Control<QComboBox>("ComboBox2");
    auto* format = m_app->Control<QPushButton>("Button16");
    QCOMPARE(drive->currentText(), QString("Choose a Hard Disk Drive to format and mount."));
    QVERIFY(!format->isEnabled());
    drive->setCurrentIndex(1);
    QVERIFY(format->isEnabled());
    drive->setCurrentIndex(0);
    QVERIFY(!format->isEnabled());
    drive->setCurrentIndex(1);
    drive->setEditText("USB Hard Drive");
    QVERIFY(!format->isEnabled());
    drive->setCurrentIndex(1);
    m_app->dialogs.QueueAnswer(false);
    format->click();
    QVERIFY(format->isEnabled());
    QCOMPARE(Terminal("TelnetTerminal2")->HostName(), QString());
    QCOMPARE(m_app->dialogs.Texts(TKind::YesNo).size(), 1);
}

// After Yes, on the Telnet port saved at Connect (not 23), from a receiver that never
// prompts: the user name and the password each after the login's pause, the shell asked for a
// marker, then "cd /", the unmount, the forced format and the mount, each waited for until
// its exit status comes back. The mount fails, so no movie folder is made (it would land on
// the receiver's internal flash). Keys typed into the terminal go nowhere.
void TestTerminalPanelsBytes::hddSequence() {
    TLoopbackPeer peer;
    QVERIFY(peer.IsListening());
    QVERIFY(peer.Port() != 23);
    ShowHdd(peer.PortText());
    TMarkerAnswers answers(peer, {"0", "0", "0", "0", "32"});
    m_app->Control<QComboBox>("ComboBox2")->setCurrentIndex(1);
    m_app->dialogs.QueueAnswer(true);
    m_app->Control<QPushButton>("Button16")->click();
    QVERIFY(peer.WaitAccepted());
    QVERIFY(QTest::qWaitFor([&] { return InformationLines(*m_app).size() == 2; }, 10000));
    QCOMPARE(peer.Received(), kJobLogin + Marked("cd /") + Marked("umount /dev/sda1") +
                                  Marked("mkfs.ext4 -F /dev/sda1") +
                                  Marked("mount /dev/sda1 /media/hdd"));
    QCOMPARE(InformationLines(*m_app),
             (QStringList{"Formatted /dev/sda1 with ext4",
                          "Mounting /dev/sda1 on /media/hdd failed (exit status 32)"}));
    QVERIFY(!m_app->Control<QPushButton>("Button16")->isEnabled());

    TTelnetTerminal* terminal = Terminal("TelnetTerminal2");
    QVERIFY2(ScreenText(*terminal).contains("# mkfs.ext4 -F /dev/sda1\noutput"),
             qPrintable(ScreenText(*terminal)));
    const qsizetype sent = peer.Received().size();
    QTest::keyClicks(terminal, "y");
    QTest::keyClick(terminal, Qt::Key_Return);
    QTest::keyClick(terminal, Qt::Key_Left);
    QTest::qWait(50);
    QCOMPARE(peer.Received().size(), sent);
}

// Nothing reaches a receiver that does not answer; the Information list says the format did
// not happen and FORMAT waits for the next choice.
void TestTerminalPanelsBytes::hddFailedConnection() {
    ShowHdd(QString::number(TLoopbackPeer::UnusedPort()));
    m_app->Control<QComboBox>("ComboBox2")->setCurrentIndex(1);
    m_app->dialogs.QueueAnswer(true);
    m_app->Control<QPushButton>("Button16")->click();
    QVERIFY(QTest::qWaitFor([&] { return !InformationLines(*m_app).isEmpty(); }));
    QCOMPARE(InformationLines(*m_app),
             QStringList{"Formatting /dev/sda1 failed: Connection failed: Connection refused"});
    QVERIFY(!m_app->Control<QPushButton>("Button16")->isEnabled());
    QVERIFY(m_app->dialogs.Texts(TKind::Error).isEmpty());
}

QTEST_MAIN(TestTerminalPanelsBytes)
#include "tst_TerminalPanelsBytes.moc"
