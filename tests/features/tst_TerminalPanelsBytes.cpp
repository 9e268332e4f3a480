// What the three terminal panels send, byte for byte, and where their pauses fall, checked
// once against a recording peer with the waits shortened; the panels' choices, their failed
// connections and a failed upload; and keys typed into the two command terminals.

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

// Answers each exit-status marker the program types with the next status of the list; an
// empty status closes the connection instead.
class TMarkerAnswers : public QObject {
public:
    TMarkerAnswers(TLoopbackPeer& peer, QStringList statuses)
        : m_peer(peer)
        , m_statuses(std::move(statuses)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start(5);
    }

private:
    void Answer() {
        if (!m_peer.Client() || m_answered >= m_statuses.size() ||
            m_peer.Received().count(kMarker) <= m_answered)
            return;
        const QString status = m_statuses[m_answered++];
        if (status.isEmpty())
            m_peer.Close();
        else
            m_peer.Write("output\r\n<vexo-exit:" + status.toLatin1() + ">\r\n");
    }

    TLoopbackPeer& m_peer;
    QStringList m_statuses;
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
    void ShowHdd(const QString& address);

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

// The three commands follow the password's pause at once, each ending in CR alone; the install
// carries the exit-status marker, and the answer decides the last line.
void TestTerminalPanelsBytes::ipkSequence() {
    QFETCH(QString, answer);
    QFETCH(QString, outcome);
    TLoopbackPeer peer;
    TSequenceRecorder recorder(peer, {{3000, "root\r"},
                                      {3000, "pw\r"},
                                      {3000, "cd /tmp\rclear\ropkg install pkg.ipk" + kMarker}});
    TMarkerAnswers answers(peer, {answer});
    m_app = ConnectedApp(kPassword, m_ftp->Port(), peer.PortText());
    ChoosePackage("pkg.ipk");
    m_app->Control<QPushButton>("Button21")->click();
    QVERIFY(peer.WaitAccepted());
    QVERIFY(QTest::qWaitFor([&] { return InformationLines(*m_app).contains(outcome); }, 10000));
    CheckSequence(recorder, peer);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(InformationLines(*m_app).mid(1),
             (QStringList{"Uploaded pkg.ipk to /tmp folder", "Installing pkg.ipk",
                          "opkg install pkg.ipk", outcome}));
    QVERIFY(ControlPanelEnabled(*m_app));
    QVERIFY(!m_app->Control<QPushButton>("Button21")->isEnabled());
    if (answer.isEmpty())
        return;
    // Characters typed into the installer's terminal are swallowed; mapped keys go through.
    const qsizetype sent = peer.Received().size();
    TTelnetTerminal* terminal = Terminal("TelnetTerminal3");
    QTest::keyClicks(terminal, "ab1");
    QTest::keyClick(terminal, Qt::Key_Return);
    QTest::keyClick(terminal, Qt::Key_Up);
    QVERIFY(peer.WaitReceived(sent + 5));
    QTest::qWait(50);
    QCOMPARE(peer.Received().mid(sent), QByteArray("\r\n\x1b[A"));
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
    QCOMPARE(InformationLines(*m_app).mid(1), QStringList{"Uploaded pkg.ipk to /tmp folder"});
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

void TestTerminalPanelsBytes::ShowHdd(const QString& address) {
    m_app = std::make_unique<TAppFixture>();
    m_app->WriteSettings(
        QString("%1\r\nroot\r\n%2\r\n21\r\n2323\r\n80\r\n").arg(address, kPassword).toUtf8());
    m_app->Open();
    auto* show = m_app->Control<QPushButton>("Button5");
    show->setEnabled(true); // as after a Connect; the disk manager needs no FTP session
    show->click();
}

// FORMAT follows the choice; No leaves everything as it was.
void TestTerminalPanelsBytes::hddChoice() {
    TLoopbackPeer peer;
    ShowHdd("127.0.0.1");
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

// After Yes, on port 23 whatever the Telnet port field says: the login, "cd /" and the
// unmount at once, then the forced format, the mount and the folder, 5 seconds apart; the
// format and the mount each wait for their exit status. Typed characters are swallowed.
void TestTerminalPanelsBytes::hddSequence() {
    if (!MayListenOnPort23())
        QSKIP("port 23 needs root");
    const QString address = OwnLoopbackAddress();
    TLoopbackPeer peer{QHostAddress(address), 23};
    QVERIFY(peer.IsListening());
    TSequenceRecorder recorder(peer, {{3000, "root\r"},
                                      {3000, "pw\r"},
                                      {3000, "cd /\rumount /dev/sda1\r"},
                                      {5000, "mkfs.ext4 -F /dev/sda1" + kMarker},
                                      {5000, "mount /dev/sda1 /media/hdd" + kMarker},
                                      {5000, "mkdir /media/hdd/movie\r"}});
    TMarkerAnswers answers(peer, {"0", "32"});
    ShowHdd(address);
    m_app->Control<QComboBox>("ComboBox2")->setCurrentIndex(1);
    m_app->dialogs.QueueAnswer(true);
    m_app->Control<QPushButton>("Button16")->click();
    QVERIFY(peer.WaitAccepted());
    QVERIFY(QTest::qWaitFor([&] { return InformationLines(*m_app).size() == 2; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return recorder.pauses.size() == 6; }, 5000));
    CheckSequence(recorder, peer);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(InformationLines(*m_app),
             (QStringList{"Formatted /dev/sda1 with ext4",
                          "Mounting /dev/sda1 on /media/hdd failed (exit status 32)"}));
    QVERIFY(!m_app->Control<QPushButton>("Button16")->isEnabled());

    const qsizetype sent = peer.Received().size();
    TTelnetTerminal* terminal = Terminal("TelnetTerminal2");
    QTest::keyClicks(terminal, "y");
    QTest::keyClick(terminal, Qt::Key_Return);
    QTest::keyClick(terminal, Qt::Key_Left);
    QVERIFY(peer.WaitReceived(sent + 5));
    QTest::qWait(50);
    QCOMPARE(peer.Received().mid(sent), QByteArray("\r\n\x1b[D"));
}

// Nothing reaches a receiver that does not answer; the Information list says the format did
// not happen and FORMAT waits for the next choice.
void TestTerminalPanelsBytes::hddFailedConnection() {
    ShowHdd(OwnLoopbackAddress()); // nobody listens on its port 23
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
