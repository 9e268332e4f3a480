// The settings backup against a scripted FTP server, for the exact dialogues a real server
// will not produce: listed names that are paths, a data connection that drops halfway
// through a file, and a download shorter than the listing said. The panel's session FTP talks to
// the script; the rest of the window is real.

#include "../app/AppFixture.h"
#include "../app/WidgetProbes.h"
#include "SessionFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

namespace {

const QStringList kControlPanel{"Button1", "Button2",  "Button3",  "Button4", "Button5",
                                "Button7", "Button15", "Button17", "Button19"};

QByteArray UnixLine(const QByteArray& name, int size) {
    return "-rw-r--r--    1 0        0" + QByteArray::number(size).rightJustified(14, ' ') +
           " Dec 13  2023 " + name + "\r\n";
}

TFtpScript& Listing(TFtpScript& script, const QByteArray& lines) {
    return script.PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV}).\r\n")
        .Reply("150 Here comes the directory listing.\r\n")
        .DataSend(lines)
        .Send("226 Directory send OK.\r\n");
}

TFtpScript& Retr(TFtpScript& script, const QByteArray& bytes) {
    return script.PassiveListen()
        .Reply("227 Entering Passive Mode ({PASV}).\r\n")
        .Reply("150 Opening data connection.\r\n")
        .DataSend(bytes)
        .Send("226 Transfer complete.\r\n");
}

// The rest of a backup once the enigma2 files are fetched: an empty tuxbox folder, the root
// listing, and none of the 41 single files on the receiver.
TFtpScript& RestOfBackup(TFtpScript& script) {
    script.Reply("250 Directory successfully changed.\r\n");
    Listing(script, "");
    script.Reply("250 Directory successfully changed.\r\n");
    Listing(script, UnixLine("etc", 0));
    for (int i = 0; i < 41; ++i)
        script.Reply("550 Could not get file size.\r\n");
    return script;
}

} // namespace

class TestSettingsScripted : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        m_app.reset();
        m_server.reset();
    }

    // A listed name holding "/" or "\", or equal to "." or "..", names no file of the backup
    // folder: it is skipped with a line saying so, and nothing is written outside the folder.
    void namesThatArePathsAreSkipped() {
        TFtpScript script;
        PlainOpen(script).Reply("250 Directory successfully changed.\r\n");
        Listing(script, UnixLine("../../escaped", 5) + UnixLine("..\\..\\escaped", 5) +
                            UnixLine(".", 5) + UnixLine("..", 5) + UnixLine("lamedb", 5) +
                            UnixLine("/tmp/escaped", 5));
        Retr(script, "lamed");
        RestOfBackup(script).Reply("221 Goodbye.\r\n");
        Start(script);
        const QString outside = m_app->Folder() + "escaped";

        Backup();

        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(Lines(m_app->Control<QListWidget>("ListBox1")),
                 (QStringList{"/etc/enigma2/../../escaped skipped: not a plain file name",
                              "/etc/enigma2/..\\..\\escaped skipped: not a plain file name",
                              "/etc/enigma2/. skipped: not a plain file name",
                              "/etc/enigma2/.. skipped: not a plain file name",
                              "/etc/enigma2/lamedb Backed up",
                              "/etc/enigma2//tmp/escaped skipped: not a plain file name",
                              "Backup kept in " + Folder("backups") + OnlyBackup()}));
        QCOMPARE(QDir(Folder("enigma2"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"lamedb"});
        QCOMPARE(QDir(m_app->ReceiverFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"backups", "cfg", "enigma2", "tuxbox"}));
        QCOMPARE(
            QDir(m_app->Folder() + "receivers").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(m_app->ReceiverFolder()).dir().dirName()});
        QVERIFY(!QFile::exists(outside));
        CloseAndFinish();
        QVERIFY(!m_server->Transcript().contains("escaped"));
        QVERIFY(m_server->Transcript().contains("RETR /etc/enigma2/lamedb\r\n"));
    }

    // The data connection drops halfway through lamedb: the earlier local lamedb stays byte
    // for byte, the error is shown, the program is usable, and the next backup goes through.
    void droppedDownloadKeepsTheEarlierCopy() {
        const QByteArray lamedb = "eDVB services /4/\ntransponders\nend\nservices\nend\n";
        TFtpScript script;
        PlainOpen(script).Reply("250 Directory successfully changed.\r\n");
        Listing(script, UnixLine("lamedb", int(lamedb.size())));
        script.PassiveListen()
            .Reply("227 Entering Passive Mode ({PASV}).\r\n")
            .Reply("150 Opening data connection.\r\n")
            .DataSend(lamedb.left(lamedb.size() / 2))
            .Send("426 Connection closed; transfer aborted.\r\n");
        script.Reply("250 Directory successfully changed.\r\n");
        Listing(script, UnixLine("lamedb", int(lamedb.size())));
        Retr(script, lamedb);
        RestOfBackup(script).Reply("221 Goodbye.\r\n");
        Start(script);
        const QByteArray earlier = QByteArrayLiteral("last good lamedb\r\nwith\0bytes\xff\n");
        WriteBytes(Folder("enigma2") + "lamedb", earlier);

        Backup();

        QCOMPARE(m_app->dialogs.Texts(TKind::Error),
                 QStringList{"Connection closed; transfer aborted.\r\n"});
        QCOMPARE(ReadBytes(Folder("enigma2") + "lamedb"), earlier);
        QCOMPARE(QDir(Folder("enigma2")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"lamedb"});
        for (const QString& name : kControlPanel + QStringList{"Button8", "Button9"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(m_app->Control<QLabel>("Label7")->text(), QString());
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);

        m_app->dialogs.Clear();
        Backup();
        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(m_app->dialogs.Texts(TKind::Information),
                 QStringList{"Settings Saved to enigma2 tuxbox and cfg folders in " +
                             m_app->ReceiverFolder()});
        QCOMPARE(ReadBytes(Folder("enigma2") + "lamedb"), lamedb);
        CloseAndFinish();
    }

    // The data connection closes cleanly after half of lamedb. The receiver, asked again,
    // still says 100 bytes: the backup is not kept, the latest lamedb stays, and the user is
    // told which file came over short. When the receiver's answer agrees with the copy (the
    // file was rewritten since the listing), the copy is whole and the backup kept.
    void shortDownloadIsNotKept_data() {
        QTest::addColumn<int>("sizeAskedAgain");
        QTest::addColumn<bool>("kept");
        QTest::newRow("short copy") << 100 << false;
        QTest::newRow("changed since the listing") << 50 << true;
    }
    void shortDownloadIsNotKept() {
        QFETCH(int, sizeAskedAgain);
        QFETCH(bool, kept);
        const QByteArray half(50, 'L');
        TFtpScript script;
        PlainOpen(script).Reply("250 Directory successfully changed.\r\n");
        Listing(script, UnixLine("lamedb", 100));
        Retr(script, half);
        script.Reply("213 " + QByteArray::number(sizeAskedAgain) + "\r\n");
        RestOfBackup(script).Reply("221 Goodbye.\r\n");
        Start(script);
        const QByteArray earlier = "last good lamedb\n";
        WriteBytes(Folder("enigma2") + "lamedb", earlier);

        Backup();

        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{});
        const QStringList backups =
            QDir(Folder("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const QStringList log = Lines(m_app->Control<QListWidget>("ListBox1"));
        if (kept) {
            QCOMPARE(ReadBytes(Folder("enigma2") + "lamedb"), half);
            QCOMPARE(backups.size(), 1);
            QCOMPARE(log, (QStringList{"/etc/enigma2/lamedb Backed up",
                                       "Backup kept in " + Folder("backups") + backups[0]}));
        } else {
            QCOMPARE(m_app->dialogs.Texts(TKind::Information),
                     QStringList{"Backup not kept: 1 file differs in size from the receiver (see "
                                 "the Information list). The latest backup in " +
                                 m_app->ReceiverFolder() +
                                 " stays as it was; try the backup again."});
            QCOMPARE(log, (QStringList{"/etc/enigma2/lamedb Backed up",
                                       "/etc/enigma2/lamedb differs in size: receiver 100 bytes, "
                                       "copy 50 bytes"}));
            QCOMPARE(ReadBytes(Folder("enigma2") + "lamedb"), earlier);
            QCOMPARE(backups, QStringList{}); // nothing half-made left behind
        }
        for (const QString& name : kControlPanel + QStringList{"Button8", "Button9"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(m_app->Control<QLabel>("Label7")->text(), QString());
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        CloseAndFinish();
    }

private:
    // The window with its session FTP opened on the script, as after Connect, panel shown.
    void Start(const TFtpScript& script) {
        m_server = std::make_unique<TScriptedFtpServer>(script);
        m_app = std::make_unique<TAppFixture>();
        m_app->WriteSettings("127.0.0.1\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        TMainWindow& form = m_app->Open();
        PointAt(form.SettingsSession(), *m_server);
        form.SettingsSession().OpenSession();
        form.SetControlPanelEnabled(true);
        form.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
        form.ShowPanel(m_app->Control<QWidget>("SettingsPanel"));
    }

    void Backup() {
        m_app->dialogs.QueueAnswer(true);
        m_app->Control<QPushButton>("Button8")->click();
    }

    QString Folder(const QString& name) const {
        return m_app->ReceiverFolder() + name + QDir::separator();
    }

    // The name of the one dated backup, or an empty name.
    QString OnlyBackup() const {
        const QStringList names =
            QDir(Folder("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return names.size() == 1 ? names[0] : QString();
    }

    void CloseAndFinish() {
        m_app->Close();
        QVERIFY2(m_server->Finish(), qPrintable(m_server->Failure()));
    }

    std::unique_ptr<TScriptedFtpServer> m_server;
    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestSettingsScripted)
#include "tst_SettingsScripted.moc"
