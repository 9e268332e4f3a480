// The three terminal panels against the real telnetd peer (a fake receiver shell whose opkg,
// mkfs.ext4, mount, umount and mkdir only log what they were asked), with the FTP peer on
// the same tree for the package upload. The waits are shortened; their order stays.
//
// With VEXO_SHOTS_DIR set, each panel is saved there as a picture during its live session.

#include "PanelTestSupport.h"
#include "features/packages/IpkPanel.h"
#include "support/PeerServer.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

using TKind = TScriptedDialogs::TKind;

namespace {

const QString kPassword = QStringLiteral("vexo-secret");
constexpr double kWaitScale = 0.05; // 3000 ms become 150 ms: time for the prompts to come

// The window active and the terminal focused, so its caret shows.
void SaveShot(TAppFixture& app, const QString& name, TTelnetTerminal* terminal) {
    const QString folder = qEnvironmentVariable("VEXO_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    app.Form().show();
    app.Form().activateWindow();
    if (!QTest::qWaitForWindowActive(&app.Form()))
        qWarning("the window did not become active");
    terminal->setFocus();
    QTest::qWait(300);
    app.Form().grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

TPeerOptions Options(const QString& root = {}) {
    TPeerOptions options;
    options.Password = kPassword;
    options.Root = root;
    return options;
}

QByteArray PackageBytes() {
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(QRandomGenerator::global()->bounded(256)));
    return bytes + "\r\n\n\r\0end";
}

} // namespace

class TestTerminalPanelsLive : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void consoleLogsInTypesAndPastes();
    void ipkInstall_data();
    void ipkInstall();
    void hddFormat();

private:
    TTelnetTerminal* Terminal(const char* name) const {
        return m_app->Control<TTelnetTerminal>(QString::fromLatin1(name));
    }
    bool LogShows(const QString& line, int timeoutMs = 30000) const {
        return QTest::qWaitFor([&] { return m_telnet->CommandLog().contains(line); }, timeoutMs);
    }

    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TPeerServer> m_telnet;
    std::unique_ptr<TAppFixture> m_app;
    std::unique_ptr<TShortWaits> m_waits;
};

void TestTerminalPanelsLive::init() {
    m_waits = std::make_unique<TShortWaits>(kWaitScale);
    m_ftp = std::make_unique<TPeerServer>(pkPyftpdlib, Options());
    QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
}

void TestTerminalPanelsLive::cleanup() {
    m_app.reset();
    m_telnet.reset();
    m_ftp.reset();
    m_waits.reset();
}

// The console logs in by itself and ends in "/"; typed keys, Ctrl+V and the right button
// reach the receiver's shell.
void TestTerminalPanelsLive::consoleLogsInTypesAndPastes() {
    m_telnet = std::make_unique<TPeerServer>(pkTelnet, Options(m_ftp->Root()));
    QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
    m_app = ConnectedApp(kPassword, m_ftp->Port(), QString::number(m_telnet->Port()));
    m_app->Control<QPushButton>("Button1")->click();
    QCOMPARE(m_app->Form().VisiblePanel()->objectName(), QString("TelnetPanel"));
    TTelnetTerminal* terminal = Terminal("TelnetTerminal1");
    QVERIFY(terminal->Screen().AutoWrap);
    QVERIFY(LogShows("cd /"));
    QVERIFY2(
        QTest::qWaitFor([&] { return ScreenText(*terminal).contains("vexo-receiver:/# "); }, 10000),
        qPrintable(ScreenText(*terminal)));
    QCOMPARE(m_telnet->LoginLog(), QStringList{"login root ok"});

    QTest::keyClicks(terminal, "mkdir /tmp/probe");
    QTest::keyClick(terminal, Qt::Key_Return);
    QVERIFY(LogShows("mkdir /tmp/probe"));
    // The fake tool logs before it makes the folder.
    QTRY_VERIFY(QFileInfo(m_ftp->Root() + "/tmp/probe").isDir());

    QGuiApplication::clipboard()->setText("mkdir /tmp/pasted\r");
    QTest::keyClick(terminal, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(LogShows("mkdir /tmp/pasted"));
    // The Ctrl+V that followed makes the shell take the next character literally: a space.
    QTest::keyClick(terminal, Qt::Key_Space);
    QGuiApplication::clipboard()->setText("mkdir /tmp/clicked\r");
    QTest::mouseClick(terminal, Qt::RightButton, {}, QPoint(40, 40));
    QVERIFY(LogShows("mkdir /tmp/clicked"));
    // For the picture: a line of exactly 80 columns, colours, and the prompt with the caret.
    QTest::keyClicks(terminal,
                     "clear; printf '%079d|\\n' 0; printf '\\033[31mred \\033[32mgreen "
                     "\\033[1;33mbold yellow\\033[0m\\n'; ls --color=always /etc/enigma2");
    QTest::keyClick(terminal, Qt::Key_Return);
    QTest::qWait(300);
    SaveShot(*m_app, "telnet-console", terminal);
}

void TestTerminalPanelsLive::ipkInstall_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logged"); // the fake opkg's line (its arguments shell-quoted)
    QTest::addColumn<QString>("typed");  // the install command in the Information list
    QTest::addColumn<bool>("opkgFails");
    QTest::newRow("plain name") << "enigma2-plugin-vexo_1.0_all.ipk"
                                << "opkg install enigma2-plugin-vexo_1.0_all.ipk"
                                << "opkg install enigma2-plugin-vexo_1.0_all.ipk" << false;
    QTest::newRow("space and quote") << "it's my pkg.ipk"
                                     << "opkg install it\\'s\\ my\\ pkg.ipk"
                                     << "opkg install 'it'\\''s my pkg.ipk'" << false;
    QTest::newRow("commands in the name")
        << "a; mkdir b $(mkdir c) `mkdir d`.ipk"
        << "opkg install a\\;\\ mkdir\\ b\\ \\$\\(mkdir\\ c\\)\\ \\`mkdir\\ d\\`.ipk"
        << "opkg install 'a; mkdir b $(mkdir c) `mkdir d`.ipk'" << false;
    QTest::newRow("opkg fails") << "broken.ipk"
                                << "opkg install broken.ipk"
                                << "opkg install broken.ipk" << true;
}

// The upload lands in /tmp byte for byte, opkg gets exactly that file as one argument, and
// the Information list says what opkg did.
void TestTerminalPanelsLive::ipkInstall() {
    QFETCH(QString, name);
    QFETCH(QString, logged);
    QFETCH(QString, typed);
    QFETCH(bool, opkgFails);
    m_telnet = std::make_unique<TPeerServer>(pkTelnet, Options(m_ftp->Root()));
    QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
    if (opkgFails)
        QVERIFY(QFile(m_telnet->StateDir() + "/opkg-fails").open(QIODevice::WriteOnly));
    QTemporaryDir local;
    const QString path = local.filePath(name);
    const QByteArray bytes = PackageBytes();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    m_app = ConnectedApp(kPassword, m_ftp->Port(), QString::number(m_telnet->Port()));
    const int loginLines = int(InformationLines(*m_app).size());
    m_app->Control<QPushButton>("Button19")->click();
    m_app->dialogs.QueueFile(path);
    m_app->Control<QPushButton>("Button20")->click();
    QCOMPARE(m_app->Control<QLineEdit>("Edit7")->text(), path);
    m_app->Control<QPushButton>("Button21")->click();

    const QString outcome =
        opkgFails ? "Installing " + name + " failed (exit status 255)" : "Installed " + name;
    QVERIFY2(QTest::qWaitFor([&] { return InformationLines(*m_app).contains(outcome); }, 30000),
             qPrintable(InformationLines(*m_app).join('|') + "\n" +
                        ScreenText(*Terminal("TelnetTerminal3"))));
    QCOMPARE(InformationLines(*m_app).mid(loginLines),
             (QStringList{"Uploaded " + name + " to /tmp folder", "Installing " + name, typed,
                          outcome}));
    QFile uploaded(m_ftp->Root() + "/tmp/" + name);
    QVERIFY(uploaded.open(QIODevice::ReadOnly));
    QCOMPARE(uploaded.readAll(), bytes);
    // The terminal shows the job's commands and what opkg printed, no marker and no login: it
    // is cleared by the panel, so the receiver's "clear" is no longer typed.
    QCOMPARE(m_telnet->CommandLog(), (QStringList{"cd /tmp", logged}));
    const QString screen = ScreenText(*Terminal("TelnetTerminal3"));
    QVERIFY2(screen.contains("# opkg install "), qPrintable(screen));
    QVERIFY2(screen.contains(opkgFails ? "Cannot install package" : "Configuring"),
             qPrintable(screen));
    QVERIFY2(!screen.contains("<vexo-") && !screen.contains("Password"), qPrintable(screen));
    QVERIFY(ControlPanelEnabled(*m_app));
    QVERIFY(!m_app->Control<QPushButton>("Button21")->isEnabled());
    QCOMPARE(m_app->Control<QLabel>("Label14")->text(), QString());
    QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    QVERIFY(Terminal("TelnetTerminal3")->Screen().AutoWrap);
    QCOMPARE(m_app->dialogs.Texts(TKind::OpenFile), QStringList{"*.ipk (*.ipk)"});
    QVERIFY(m_app->dialogs.Texts(TKind::Error).isEmpty());
    for (const char* made : {"b", "c", "d"})
        QVERIFY(!QFileInfo::exists(m_ftp->Root() + "/tmp/" + made));
    if (QTest::currentDataTag() == QByteArray("plain name"))
        SaveShot(*m_app, "ipk-installer", Terminal("TelnetTerminal3"));
}

// FORMAT after Yes types the whole sequence on the saved Telnet port (the peer's, not 23)
// and reports the format and the mount; the fake disk holds a file system, so an unforced
// mkfs.ext4 would have asked.
void TestTerminalPanelsLive::hddFormat() {
    m_telnet = std::make_unique<TPeerServer>(pkTelnet, Options(m_ftp->Root()));
    QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
    m_app = ConnectedApp(kPassword, m_ftp->Port(), QString::number(m_telnet->Port()));
    m_app->Control<QListWidget>("ListBox1")->clear(); // Connect's lines are not looked at
    m_app->Control<QPushButton>("Button5")->click();
    m_app->Control<QComboBox>("ComboBox2")->setCurrentIndex(1);
    auto* format = m_app->Control<QPushButton>("Button16");
    QVERIFY(format->isEnabled());
    m_app->dialogs.QueueAnswer(true);
    format->click();
    QVERIFY(!format->isEnabled());
    QVERIFY(LogShows("mkdir /media/hdd/movie"));
    QCOMPARE(m_telnet->CommandLog(),
             (QStringList{"cd /", "umount /dev/sda1", "mkfs.ext4 -F /dev/sda1",
                          "mount /dev/sda1 /media/hdd", "mkdir /media/hdd/movie"}));
    QCOMPARE(InformationLines(*m_app),
             (QStringList{"Formatted /dev/sda1 with ext4", "Mounted /dev/sda1 on /media/hdd"}));
    const QString screen = ScreenText(*Terminal("TelnetTerminal2"));
    for (const char* shown : {"# mkfs.ext4 -F /dev/sda1", "Writing superblocks",
                              "# mount /dev/sda1 /media/hdd", "# mkdir /media/hdd/movie"})
        QVERIFY2(screen.contains(shown), qPrintable(screen));
    QVERIFY2(!screen.contains("<vexo-"), qPrintable(screen));
    QCOMPARE(m_app->dialogs.Texts(TKind::YesNo),
             QStringList{"Are you sure you want to format? all data stored on Hard Disk Drive "
                         "will be erased"});
    QTest::qWait(300);
    SaveShot(*m_app, "hdd-manager", Terminal("TelnetTerminal2"));
}

QTEST_MAIN(TestTerminalPanelsLive)
#include "tst_TerminalPanelsLive.moc"
