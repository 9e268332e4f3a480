// What scripts/run gives a newcomer: the demo receiver started, its VEXO.ini written beside
// the program, the window connecting to it with the first press of Connect, and each feature
// a newcomer tries on it: backup and restore, recordings and the channel list, the terminal
// panels. The channel list upload ends with the lists reloaded through the demo's web page.

#include "../app/AppFixture.h"
#include "../app/WidgetProbes.h"
#include "features/channels/ChannelPanel.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "ftp/client/FtpClient.h"
#include "receiver/InputBlockingWait.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// With VEXO_SOURCE_DIR unset, the result is the root-relative path "/scripts/demo-receiver".
QString DemoScript() {
    return qEnvironmentVariable("VEXO_SOURCE_DIR") + QStringLiteral("/scripts/demo-receiver");
}

// Listening on port 0 lets the system pick an unused port; the probe is destroyed on return, which
// frees the port for the demo to bind. The result is 0 if listening fails.
quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

// All tests share one demo receiver, started in initTestCase and stopped in cleanupTestCase; each
// test builds its own window and has the demo write that window's settings file.
class TestDemoReceiver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_state.isValid());
        // Starting from the system environment keeps everything the script inherits, with only the
        // demo's directory, FTP server and ports overridden.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The demo's state lives in the test's temporary folder, so it goes away with the test
        // case.
        env.insert("VEXO_DEMO_DIR", m_state.filePath("demo"));
        env.insert("VEXO_DEMO_FTP", "pyftpdlib");
        env.insert("VEXO_DEMO_FTP_PORT", QString::number(FreePort()));
        env.insert("VEXO_DEMO_TELNET_PORT", QString::number(FreePort()));
        env.insert("VEXO_DEMO_WEB_PORT", QString::number(FreePort()));
        // Every later Demo call (ini, status, stop) uses this stored environment, so each one
        // reaches the same directory and ports.
        m_env = env;
        const QString output = Demo({"start"});
        QVERIFY2(output.contains("FTP_PORT="), qPrintable(output));
        // If the check above fails, QVERIFY returns before this line, so cleanupTestCase never
        // stops a demo that did not start.
        m_started = true;
    }
    // This undoes SetWaitScale calls made by the tests, so a shortened wait never carries over
    // into the next test, even after a failure.
    void cleanup() { SetWaitScale(1.0); }
    void cleanupTestCase() {
        if (m_started)
            Demo({"stop"});
    }

    void connectsWithTheWrittenSettings() {
        TAppFixture app;
        // "ini" writes the settings file at the fixture's path, and Open reads it.
        Demo({"ini", app.SettingsPath()});
        TMainWindow& form = app.Open();
        QCOMPARE(app.Control<QLineEdit>("Edit1")->text(), QString("127.0.0.1"));
        app.Control<QPushButton>("Button12")->click();

        auto* log = app.Control<QListWidget>("ListBox1");
        // A single press of Connect leaves exactly one log line, the FTP 230 login reply, and no
        // dialog.
        QCOMPARE(log->count(), 1);
        QVERIFY2(log->item(0)->text().startsWith("230"), qPrintable(log->item(0)->text()));
        for (TFtpClient* ftp : {&form.SettingsSession(), &form.BrowsingSession(),
                                &form.MediaTransferSession(), &form.PackageSession()})
            QVERIFY(ftp->Connected());
        QVERIFY(app.dialogs.Records().isEmpty());
    }

    // The newcomer's first round: back up, change a channel file on the receiver, restore,
    // and the receiver has its file back.
    void backupChangeRestore() {
        TAppFixture app;
        Demo({"ini", app.SettingsPath()});
        app.Open();
        app.Control<QPushButton>("Button12")->click();
        app.Control<QPushButton>("Button3")->click();
        // The receiver's root is read from the demo's status output.
        const QString lamedb = Setting("ROOT") + "/etc/enigma2/lamedb";
        const QByteArray original = ReadBytes(lamedb);
        QVERIFY(original.startsWith("eDVB services"));

        // Answers are queued before each click, because the scripted dialogs use them up during
        // the click.
        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button8")->click();
        QFile changed(lamedb);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        // These 22 bytes are the receiver-side size that the restore's comparison line reports
        // below.
        changed.write("eDVB services /4/\nend\n");
        changed.close();
        // The latest backup (the one just made, also kept in its dated folder) is chosen,
        // and the changed lamedb is the one file that differs.
        app.dialogs.QueueAnswer(true);
        app.dialogs.QueueChoice(0);
        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button9")->click();

        // Exactly one yes/no line names a differing file; its backup-side size is read from the
        // local backup copy.
        QCOMPARE(
            app.dialogs.LastLines(TScriptedDialogs::TKind::YesNo),
            QStringList{"/etc/enigma2/lamedb: " +
                        QString::number(ReadBytes(app.ReceiverFolder() + "enigma2/lamedb").size()) +
                        " bytes in the backup, 22 on the receiver"});
        QCOMPARE(ReadBytes(lamedb), original);
        QCOMPARE(app.dialogs.Texts(TScriptedDialogs::TKind::Information),
                 (QStringList{"Settings Saved to enigma2 tuxbox and cfg folders in " +
                                  app.ReceiverFolder(),
                              "Settings restored now reboot receiver by powering off and on"}));
        QCOMPARE(app.dialogs.Texts(TScriptedDialogs::TKind::Error), QStringList{});
    }

    // The newcomer's tour of the recordings: "USB HDD" chosen, two recordings with umlauts
    // down, one up and deleted again, the USB stick's recording listed, a channel list sent.
    void newcomerMovesRecordings() {
        // With a factor of 0.05, a 3000 ms wait becomes 150 ms; cleanup restores the factor to
        // 1.0.
        SetWaitScale(0.05); // the disk check's telnet login
        TAppFixture app;
        Demo({"ini", app.SettingsPath()});
        TMainWindow& form = app.Open();
        app.Control<QPushButton>("Button12")->click();
        app.Control<QPushButton>("Button4")->click();
        QTemporaryDir local;
        auto* panel = form.findChild<TMediaPanel*>();
        // The local pane is pointed at the temporary folder, so downloads land there and can be
        // compared byte for byte.
        panel->LocalFiles().SetFolder(local.path());
        ChooseDevice(app, 1);
        // The umlaut names check that UTF-8 file names survive both the listing and the transfers.
        const QString maerchen = QString::fromUtf8("Ö3 Märchen.ts");
        const QString boerse = QString::fromUtf8("Börse vor acht.ts");
        SelectLines(app.Control<QTreeWidget>("ListBox5"), {maerchen, boerse});
        app.Control<QPushButton>("Button11")->click();
        const QString movie = m_state.filePath("demo/receiver/media/hdd/movie/");
        for (const QString& name : {maerchen, boerse})
            QCOMPARE(ReadBytes(local.filePath(name)), ReadBytes(movie + name));

        const QString upload = QString::fromUtf8("Schöne Grüße.ts");
        // The upload is a copy of a downloaded recording under a new name; rereading the folder
        // lists it in FileListBox1.
        QVERIFY(QFile::copy(local.filePath(maerchen), local.filePath(upload)));
        panel->LocalFiles().RereadFiles();
        SelectLines(app.Control<QTreeWidget>("FileListBox1"), {upload});
        app.Control<QPushButton>("Button10")->click();
        QCOMPARE(ReadBytes(movie + upload), ReadBytes(local.filePath(maerchen)));
        SelectLines(app.Control<QTreeWidget>("ListBox5"), {upload});
        // The delete confirmation is queued before Button14 is clicked.
        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button14")->click();
        QVERIFY(!QFile::exists(movie + upload));

        // Position 2 switches to the USB stick, whose single movie folder and free-space label
        // must then show /media/usb.
        ChooseDevice(app, 2);
        QCOMPARE(Lines(app.Control<QListWidget>("ListBox4")), QStringList{"/media/usb/movie"});
        QVERIFY2(app.Control<QLabel>("FreeSpaceLabel")->text().endsWith(" free on /media/usb"),
                 qPrintable(app.Control<QLabel>("FreeSpaceLabel")->text()));
        QVERIFY(
            Lines(app.Control<QTreeWidget>("ListBox5"))
                .contains(QString::fromUtf8("20231215 2015 - ORF2 - Schöne Grüße aus Köln.ts")));

        app.Control<QPushButton>("Button17")->click();
        QTemporaryDir channels;
        WriteBytes(channels.filePath("lamedb"), "eDVB services /4/\nend\n");
        WriteBytes(channels.filePath("satellites.xml"), "<satellites/>\n");
        form.findChild<TChannelPanel*>()->LocalFiles().SetFolder(channels.path());
        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button18")->click();
        // The two local files map to three receiver paths: satellites.xml goes to both enigma2 and
        // tuxbox.
        QCOMPARE(Lines(app.Control<QListWidget>("ListBox6")),
                 (QStringList{"/etc/enigma2/lamedb", "/etc/enigma2/satellites.xml",
                              "/etc/tuxbox/satellites.xml"}));
        QCOMPARE(ReadBytes(m_state.filePath("demo/receiver/etc/enigma2/lamedb")),
                 QByteArray("eDVB services /4/\nend\n"));
        // The demo's web page reloaded the lists: no reboot needed.
        QCOMPARE(app.dialogs.Texts(TScriptedDialogs::TKind::Information).last(),
                 QString("Channel List Uploaded! The receiver has reloaded its channel lists: the "
                         "new list is live, no reboot needed"));
        // The demo's web log must show the reload request with mode=0, carrying a user parameter.
        QVERIFY(ReadBytes(Setting("WEB_LOG")).contains("GET /web/servicelistreload?mode=0 user="));
        QCOMPARE(app.dialogs.Texts(TScriptedDialogs::TKind::Error), QStringList());
    }

    // The console takes typed commands, and a package goes up and is installed; the demo's
    // fake tools log what would have run.
    void terminalPanelsOnTheDemo() {
        SetWaitScale(0.05);
        TAppFixture app;
        Demo({"ini", app.SettingsPath()});
        app.Open();
        app.Control<QPushButton>("Button12")->click();
        const QString log = Setting("TELNET_LOG");
        // The check rereads the whole telnet log until the line appears as a complete line or 30 s
        // pass.
        const auto logged = [&log](const QString& line) {
            return QTest::qWaitFor(
                [&] {
                    QFile file(log);
                    return file.open(QIODevice::ReadOnly) &&
                           QString::fromUtf8(file.readAll()).split('\n').contains(line);
                },
                30000);
        };
        // The terminal's own "cd /" in the log shows that the shell session is up before typing
        // starts.
        app.Control<QPushButton>("Button1")->click();
        QVERIFY(logged("cd /"));
        auto* console = app.Control<QWidget>("TelnetTerminal1");
        QTest::keyClicks(console, "mkdir /tmp/newcomer");
        QTest::keyClick(console, Qt::Key_Return);
        QVERIFY(logged("mkdir /tmp/newcomer"));

        QTemporaryDir local;
        QFile package(local.filePath("demo-plugin_1.0_all.ipk"));
        // A 3-byte file is enough, because the demo's opkg only logs the command.
        QVERIFY(package.open(QIODevice::WriteOnly) && package.write("ipk") == 3);
        package.close();
        app.Control<QPushButton>("Button19")->click();
        // The file is queued before Button20 and Button21 are clicked, since the scripted dialogs
        // hand out answers as they are asked.
        app.dialogs.QueueFile(package.fileName());
        app.Control<QPushButton>("Button20")->click();
        app.Control<QPushButton>("Button21")->click();
        auto* list = app.Control<QListWidget>("ListBox1");
        // The wait stops on either a success line or a failure line, so a failure ends it early
        // and the QCOMPARE below reports the actual text.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QString last = list->item(list->count() - 1)->text();
                return last.startsWith("Installed") || last.contains("failed");
            },
            30000));
        QCOMPARE(list->item(list->count() - 1)->text(),
                 QString("Installed demo-plugin_1.0_all.ipk"));
        QVERIFY(logged("opkg install demo-plugin_1.0_all.ipk"));
    }

private:
    // Runs "status" again on each call and returns the text after "KEY=", or an empty string if
    // the key is absent; the "=" in the prefix keeps a key from matching a longer one.
    QString Setting(const QString& key) {
        for (const QString& line : Demo({"status"}).split('\n')) {
            if (line.startsWith(key + "="))
                return line.mid(key.size() + 1);
        }
        return {};
    }

    // setCurrentIndex alone does not emit activated, which is the signal a user's pick produces,
    // so it is emitted by hand.
    static void ChooseDevice(TAppFixture& app, int position) {
        auto* devices = app.Control<QComboBox>("ComboBox1");
        devices->setCurrentIndex(position);
        emit devices->activated(position);
    }

    // The demo runs with m_env, and the call waits up to 60 s; a timeout or a nonzero exit only
    // logs stderr as a warning, and stdout is still returned for the caller's checks.
    QString Demo(const QStringList& args) {
        QProcess demo;
        demo.setProcessEnvironment(m_env);
        demo.start(DemoScript(), args);
        if (!demo.waitForFinished(60000) || demo.exitCode() != 0)
            qWarning("demo-receiver %s: %s", qPrintable(args.join(' ')),
                     demo.readAllStandardError().constData());
        return QString::fromUtf8(demo.readAllStandardOutput());
    }

    QTemporaryDir m_state;
    QProcessEnvironment m_env;
    bool m_started = false;
};

// QTEST_MAIN rather than the GUI-less variant, since these tests create widgets.
QTEST_MAIN(TestDemoReceiver)
#include "tst_DemoReceiver.moc"
