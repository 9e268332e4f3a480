// The settings backup and restore against real FTP servers on 127.0.0.1 serving a fake
// receiver tree: what lands in the latest and the dated backups, what goes back and what the
// restore shows as differing first, the boxes and the Information list, and the program
// usable after every ending.

#include "SettingsFixture.h"
#include "ftp/client/FtpClient.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

namespace {

const QStringList kEnigma2Files{"bouquets.radio",
                                "bouquets.tv",
                                "lamedb",
                                "settings",
                                "userbouquet.favourites.radio",
                                "userbouquet.favourites.tv",
                                "userbouquet.hd.tv"};
// The rows of the fixed file table the fake receiver holds with a size above 0.
const QStringList kCfgFiles{"CCcam.cfg",    "SoftCam.Key",  "ignore.list", "oscam.conf",
                            "oscam.provid", "oscam.server", "oscam.user"};
const QStringList kCfgRemote{"/etc/CCcam.cfg",
                             "/usr/keys/SoftCam.Key",
                             "/usr/keys/ignore.list",
                             "/etc/tuxbox/config/oscam.conf",
                             "/etc/tuxbox/config/oscam.provid",
                             "/etc/tuxbox/config/oscam.server",
                             "/etc/tuxbox/config/oscam.user"};

// What an ASCII download gives: vsftpd sends the bytes as they are, pyftpdlib turns each line
// end into CR LF.
QByteArray AsciiDownload(TPeerKind kind, QByteArray bytes) {
    return kind == pkPyftpdlib ? bytes.replace("\n", "\r\n") : bytes;
}

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

class TestSettingsBackup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_fixture.reset(); }

    void backupCopiesTheReceiver_data() { AddFtpServerRows(); }
    void backupCopiesTheReceiver() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        const qsizetype before = m_fixture->Peer().FtpCommands().size();
        m_fixture->Backup();

        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(App().dialogs.Texts(TKind::Information),
                 QStringList{"Settings Saved to enigma2 tuxbox and cfg folders in " +
                             App().ReceiverFolder()});
        QCOMPARE(QDir(Local("enigma2")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 kEnigma2Files); // the subfolder picon/ is not copied
        QCOMPARE(QDir(Local("tuxbox")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"satellites.xml"});
        // The fixed files: also on a server that refuses SIZE in ASCII type (pyftpdlib); the
        // empty /usr/keys/constant.cw is passed over.
        QCOMPARE(QDir(Local("cfg")).entryList(QDir::Files, QDir::Name), Sorted(kCfgFiles));
        for (const QString& name : kEnigma2Files)
            QCOMPARE(ReadBytes(Local("enigma2/" + name)),
                     AsciiDownload(kind, ReadBytes(Remote("/etc/enigma2/" + name))));
        for (int i = 0; i < kCfgFiles.size(); ++i)
            QCOMPARE(ReadBytes(Local("cfg/" + kCfgFiles[i])),
                     AsciiDownload(kind, ReadBytes(Remote(kCfgRemote[i]))));

        // Straight into each folder, then "/" for the single files, asked for in table order
        // (pyftpdlib is asked twice: in ASCII type, then in image type). One line per folder
        // file, in the order the server listed and the backup fetched them.
        QStringList folders, sized, expectedLog;
        for (const QString& command : m_fixture->Peer().FtpCommands().mid(before)) {
            if (command.startsWith("CWD "))
                folders << command;
            if (command.startsWith("SIZE ") && (sized.isEmpty() || sized.last() != command))
                sized << command;
            if (command.startsWith("RETR ") && !folders.contains("CWD /"))
                expectedLog << command.mid(5) + " Backed up";
        }
        QCOMPARE(expectedLog.size(), kEnigma2Files.size() + 1);
        // The copies were whole (on pyftpdlib with their line ends widened), so the backup
        // was kept in its dated folder, which holds what the latest holds.
        const QStringList dated = m_fixture->DatedBackups();
        QCOMPARE(dated.size(), 1);
        expectedLog << "Backup kept in " + m_fixture->HistoryFolder() + dated[0];
        QCOMPARE(m_fixture->LogAfterConnect(), expectedLog);
        for (const char* folder : {"enigma2", "tuxbox", "cfg"}) {
            const QString datedFolder = m_fixture->HistoryFolder() + dated[0] + "/" + folder;
            const QStringList names = QDir(datedFolder).entryList(QDir::Files, QDir::Name);
            QCOMPARE(names, QDir(Local(folder)).entryList(QDir::Files, QDir::Name));
            for (const QString& name : names)
                QCOMPARE(ReadBytes(datedFolder + "/" + name),
                         ReadBytes(Local(QString(folder) + "/" + name)));
        }
        QCOMPARE(folders, (QStringList{"CWD /etc/enigma2/", "CWD /etc/tuxbox/", "CWD /"}));
        QCOMPARE(sized.size(), 41);
        QCOMPARE(sized.first(), QString("SIZE /etc/CCcam.cfg"));
        QCOMPARE(sized.last(), QString("SIZE /usr/keys/via"));
        QCOMPARE(m_fixture->Peer().FtpCommandCount("SIZE"), kind == pkPyftpdlib ? 2 * 41 : 41);
        ExpectIdlePanel();
        QCOMPARE(Lines(Control<QListWidget>("FileListBox3")), Sorted(kCfgFiles));
    }

    // A second backup overwrites what the receiver still has and keeps what it no longer has.
    void secondBackupKeepsLocalFiles() {
        Start(pkVsftpd);
        m_fixture->Backup();
        WriteBytes(Local("enigma2/userbouquet.old.tv"), "#NAME Old\n");
        WriteBytes(Local("cfg/via"), "old via keys\n");
        QVERIFY(QFile::remove(Remote("/etc/enigma2/userbouquet.hd.tv")));
        WriteBytes(Remote("/etc/enigma2/settings"), "config.misc.firstrun=true\n");
        m_fixture->Backup();

        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(ReadBytes(Local("enigma2/settings")), QByteArray("config.misc.firstrun=true\n"));
        QVERIFY(QFile::exists(Local("enigma2/userbouquet.hd.tv")));
        QCOMPARE(ReadBytes(Local("enigma2/userbouquet.old.tv")), QByteArray("#NAME Old\n"));
        QCOMPARE(ReadBytes(Local("cfg/via")), QByteArray("old via keys\n"));
        QVERIFY(Lines(Control<QListWidget>("ListBox2")).contains("userbouquet.old.tv"));
    }

    // A receiver whose enigma2 folder holds only a subfolder and that has none of the single
    // files: no enigma2 lines, the tuxbox folder still backed up, cfg gains nothing, and the
    // backup ends as usual.
    void emptyReceiverFolders() {
        QTemporaryDir tree;
        QVERIFY(TPeerServer::MakeReceiverTree(tree.path()));
        for (const char* folder : {"etc/enigma2", "usr/keys", "etc/tuxbox/config"}) {
            QDir dir(tree.filePath(folder));
            for (const QString& name : dir.entryList(QDir::Files))
                QVERIFY(dir.remove(name));
        }
        QVERIFY(QFile::remove(tree.filePath("etc/CCcam.cfg")));
        TPeerOptions options;
        options.Root = tree.path();
        Start(pkVsftpd, options);
        m_fixture->Backup();

        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(App().dialogs.Texts(TKind::Information),
                 QStringList{"Settings Saved to enigma2 tuxbox and cfg folders in " +
                             App().ReceiverFolder()});
        QCOMPARE(m_fixture->LogAfterConnect(),
                 (QStringList{"/etc/tuxbox/satellites.xml Backed up",
                              "Backup kept in " + m_fixture->HistoryFolder() +
                                  m_fixture->DatedBackups().value(0)}));
        QCOMPARE(QDir(Local("enigma2")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
        QCOMPARE(QDir(Local("cfg")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
        ExpectIdlePanel();
    }

    // After the receiver's files were changed and deleted, the restore puts the backed-up
    // bytes back: on pyftpdlib the CR LF of the ASCII download turn back into LF on upload.
    void restorePutsTheBackupBack_data() { AddFtpServerRows(); }
    void restorePutsTheBackupBack() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        QMap<QString, QByteArray> original;
        for (const QString& path :
             QStringList{"/etc/enigma2/lamedb", "/etc/enigma2/settings",
                         "/etc/tuxbox/satellites.xml", "/usr/keys/SoftCam.Key", "/etc/CCcam.cfg"})
            original[path] = ReadBytes(Remote(path));
        m_fixture->Backup();
        WriteBytes(Remote("/etc/enigma2/lamedb"), "eDVB services /4/\nbroken\n");
        QVERIFY(QFile::remove(Remote("/etc/enigma2/settings")));
        QVERIFY(QFile::remove(Remote("/usr/keys/SoftCam.Key")));
        WriteBytes(Local("cfg/via"), "");             // an empty backed-up key file goes up
        WriteBytes(Local("cfg/notes.txt"), "mine\n"); // not a row of the table: stays local
        App().dialogs.Clear();
        const qsizetype before = m_fixture->Peer().FtpCommands().size();
        m_fixture->Restore();

        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(App().dialogs.Texts(TKind::Information),
                 QStringList{"Settings restored now reboot receiver by powering off and on"});
        // Before anything was written: the latest chosen, and the four files that differ
        // asked about (the unchanged ones, CR LF widened on pyftpdlib or not, are not).
        QCOMPARE(App().dialogs.LastLines(TKind::Choice),
                 (QStringList{"Latest backup (" + App().ReceiverFolder() + ")",
                              m_fixture->DatedBackups().value(0)}));
        QCOMPARE(App().dialogs.Texts(TKind::YesNo).last(),
                 QString("4 files differ from the receiver. Write the backup to the receiver?"));
        QCOMPARE(App().dialogs.LastLines(TKind::YesNo),
                 (QStringList{"/etc/enigma2/lamedb: " +
                                  QString::number(QFileInfo(Local("enigma2/lamedb")).size()) +
                                  " bytes in the backup, 25 on the receiver",
                              "/etc/enigma2/settings: not on the receiver",
                              "/usr/keys/SoftCam.Key: not on the receiver",
                              "/usr/keys/via: not on the receiver"}));
        // "/" before each folder, every local folder file in list order, then the single
        // files the backup holds in table order, empty or not.
        QStringList expected{"CWD /", "CWD /etc/enigma2/"};
        for (const QString& name : kEnigma2Files)
            expected << "STOR /etc/enigma2/" + name;
        expected << "CWD /"
                 << "CWD /etc/tuxbox/"
                 << "STOR /etc/tuxbox/satellites.xml"
                 << "CWD /";
        for (const QString& path :
             QStringList{"/etc/CCcam.cfg", "/usr/keys/ignore.list", "/etc/tuxbox/config/oscam.conf",
                         "/etc/tuxbox/config/oscam.provid", "/etc/tuxbox/config/oscam.server",
                         "/etc/tuxbox/config/oscam.user", "/usr/keys/SoftCam.Key", "/usr/keys/via"})
            expected << "STOR " + path;
        QStringList sent;
        for (const QString& command : m_fixture->Peer().FtpCommands().mid(before)) {
            if (command.startsWith("CWD") || command.startsWith("STOR"))
                sent << command;
        }
        QCOMPARE(sent, expected);
        QCOMPARE(m_fixture->LogAfterConnect().last(),
                 QString("Settings restored now reboot receiver by powering off and on."));
        for (auto it = original.cbegin(); it != original.cend(); ++it)
            QCOMPARE(ReadBytes(Remote(it.key())), it.value());
        QCOMPARE(ReadBytes(Remote("/usr/keys/via")), QByteArray());
        QVERIFY(!QFile::exists(Remote("/usr/keys/notes.txt")));
        QVERIFY(!QFile::exists(Remote("/etc/notes.txt")));
        ExpectIdlePanel();
        QCOMPARE(StatusLabel()->text(), QString());
    }

    // Two backups (within one second, so the second is named with " (2)"), the receiver's
    // lamedb changed before each; the restore of the older one gives the receiver the
    // lamedb of the first backup, on both servers.
    void restoreAnOlderBackup_data() { AddFtpServerRows(); }
    void restoreAnOlderBackup() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        const QByteArray original = ReadBytes(Remote("/etc/enigma2/lamedb"));
        m_fixture->Backup();
        WriteBytes(Remote("/etc/enigma2/lamedb"), "eDVB services /4/\nsecond\n");
        m_fixture->Backup();
        WriteBytes(Remote("/etc/enigma2/lamedb"), "eDVB services /4/\nthird\n");
        const QStringList dated = m_fixture->DatedBackups();
        QCOMPARE(dated.size(), 2);
        App().dialogs.Clear();
        m_fixture->Restore(true, 2);

        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(App().dialogs.Texts(TKind::Choice),
                 QStringList{"Which backup do you want to restore?"});
        QCOMPARE(
            App().dialogs.LastLines(TKind::Choice),
            (QStringList{"Latest backup (" + App().ReceiverFolder() + ")", dated[0], dated[1]}));
        QVERIFY(App().dialogs.LastLines(TKind::YesNo).first().startsWith("/etc/enigma2/lamedb: "));
        QCOMPARE(ReadBytes(Remote("/etc/enigma2/lamedb")), original);
        // The latest is still the second backup.
        QCOMPARE(ReadBytes(Local("enigma2/lamedb")),
                 AsciiDownload(kind, "eDVB services /4/\nsecond\n"));
        ExpectIdlePanel();
    }

    // Restoring what the receiver already holds: nothing differs (line ends widened by the
    // server or not), the user is told so, and nothing is written.
    void nothingDiffersWritesNothing_data() { AddFtpServerRows(); }
    void nothingDiffersWritesNothing() {
        QFETCH(TPeerKind, kind);
        Start(kind);
        m_fixture->Backup();
        App().dialogs.Clear();
        const qsizetype before = m_fixture->Peer().FtpCommands().size();
        m_fixture->Restore();

        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(App().dialogs.Texts(TKind::Information),
                 QStringList{"Nothing differs: the receiver already holds this backup's files. "
                             "Nothing was written."});
        QCOMPARE(App().dialogs.Texts(TKind::YesNo).size(), 1); // only "do you want to continue"
        for (const QString& command : m_fixture->Peer().FtpCommands().mid(before))
            QVERIFY2(!command.startsWith("STOR"), qPrintable(command));
        QCOMPARE(m_fixture->LogAfterConnect().last(), QString("Nothing differs: nothing restored"));
        ExpectIdlePanel();
    }

    // A receiver file of the same size with other bytes is found; the user declines and
    // nothing is written. Cancelling the choice of backup sends nothing either.
    void declinedDifferencesWriteNothing() {
        Start(pkVsftpd);
        m_fixture->Backup();
        QByteArray settings = ReadBytes(Remote("/etc/enigma2/settings"));
        settings[0] = settings[0] == 'x' ? 'y' : 'x';
        WriteBytes(Remote("/etc/enigma2/settings"), settings);
        App().dialogs.Clear();
        const qsizetype before = m_fixture->Peer().FtpCommands().size();
        m_fixture->Restore(true, 0, false);

        QCOMPARE(App().dialogs.LastLines(TKind::YesNo),
                 QStringList{"/etc/enigma2/settings: other contents of the same size"});
        QCOMPARE(App().dialogs.Texts(TKind::Information), QStringList{});
        QCOMPARE(ReadBytes(Remote("/etc/enigma2/settings")), settings);
        ExpectIdlePanel();

        App().dialogs.Clear();
        m_fixture->Restore(true, -1);
        QCOMPARE(App().dialogs.Texts(TKind::YesNo).size(), 1);
        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        for (const QString& command : m_fixture->Peer().FtpCommands().mid(before))
            QVERIFY2(!command.startsWith("STOR"), qPrintable(command));
        QCOMPARE(ReadBytes(Remote("/etc/enigma2/settings")), settings);
        ExpectUsable();
    }

    // The server goes away while lamedb is on its way: the error is shown, the backup is not
    // kept (neither as a dated backup nor over the latest), the latest lamedb and the rest of
    // the latest stay as they were, and every button works again afterwards.
    void serverKilledInTheMiddle() {
        QTemporaryDir tree;
        QVERIFY(TPeerServer::MakeReceiverTree(tree.path()));
        // Larger than the server's first burst, so the stop comes while lamedb is on its way.
        WriteBytes(tree.filePath("etc/enigma2/lamedb"), QByteArray(1 << 20, 'L'));
        TPeerOptions options;
        options.Root = tree.path();
        options.ThrottleBytesPerSecond = 16000;
        Start(pkPyftpdlib, options);
        WriteBytes(Local("enigma2/lamedb"), "last good lamedb\n");
        // The job's own handler reports the bytes while a file moves; it is wrapped as the
        // transfer of lamedb begins.
        TFtpClient& ftp = Form().SettingsSession();
        ftp.OnWorkBegin = [&](TFtpClient*, TWorkMode, qint64) {
            if (!StatusLabel()->text().endsWith("/lamedb"))
                return;
            const TWorkEvent jobWork = ftp.OnWork;
            ftp.OnWork = [&, jobWork](TFtpClient* sender, TWorkMode mode, qint64 count) {
                if (jobWork)
                    jobWork(sender, mode, count);
                if (count > 0)
                    m_fixture->Peer().Stop();
            };
        };
        m_fixture->Backup();

        QCOMPARE(App().dialogs.Texts(TKind::Error).size(), 1);
        QCOMPARE(App().dialogs.Texts(TKind::Information), QStringList{});
        QCOMPARE(ReadBytes(Local("enigma2/lamedb")), QByteArray("last good lamedb\n"));
        const QStringList log = m_fixture->LogAfterConnect();
        QCOMPARE(log.last(), QString("/etc/enigma2/lamedb Backed up"));
        QVERIFY(log.size() > 1); // files were fetched before lamedb ...
        // ... and none of them replaced or joined the latest; no temporary file is left.
        QCOMPARE(QDir(Local("enigma2")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"lamedb"});
        QCOMPARE(QDir(m_fixture->HistoryFolder())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
        ExpectUsable();
    }

    // A local file that cannot be written (a folder in its place) ends the backup with the
    // error; the session is still open, so once the obstacle is gone the next backup works.
    void localErrorThenNewBackup() {
        Start(pkVsftpd);
        QVERIFY(QDir().mkpath(Local("enigma2/lamedb/inside")));
        m_fixture->Backup();
        QCOMPARE(App().dialogs.Texts(TKind::Error).size(), 1);
        QCOMPARE(App().dialogs.Texts(TKind::Information), QStringList{});
        ExpectUsable();

        QVERIFY(QDir(Local("enigma2/lamedb")).removeRecursively());
        App().dialogs.Clear();
        m_fixture->Backup();
        QCOMPARE(App().dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(ReadBytes(Local("enigma2/lamedb")), ReadBytes(Remote("/etc/enigma2/lamedb")));
        ExpectIdlePanel();
    }

    // The receiver refuses an upload ("/usr/keys" is gone): the restore ends with the
    // server's text, the folder files sent before stay sent, the program is usable.
    void restoreRefused() {
        Start(pkVsftpd);
        m_fixture->Backup();
        WriteBytes(Remote("/etc/enigma2/lamedb"), "changed\n");
        QVERIFY(QDir(Remote("/usr/keys")).removeRecursively());
        App().dialogs.Clear();
        m_fixture->Restore();

        QCOMPARE(App().dialogs.Texts(TKind::Error),
                 QStringList{"Could not create file.\r\n"}); // vsftpd's 553
        QCOMPARE(App().dialogs.Texts(TKind::Information), QStringList{});
        QCOMPARE(ReadBytes(Remote("/etc/enigma2/lamedb")), ReadBytes(Local("enigma2/lamedb")));
        QVERIFY(!QFile::exists(Remote("/usr/keys")));
        ExpectUsable();
    }

private:
    void Start(TPeerKind kind, const TPeerOptions& options = {}) {
        m_fixture = std::make_unique<TSettingsFixture>(kind, options);
        QVERIFY2(m_fixture->Ready(), qPrintable(m_fixture->Error()));
        m_fixture->ConnectAndShowPanel();
        QCOMPARE(Form().VisiblePanel(), Control<QWidget>("SettingsPanel"));
    }

    // After a completed run: bar at 0, no status, the lists show the local folders.
    void ExpectIdlePanel() const {
        QCOMPARE(Control<QProgressBar>("ProgressBar1")->value(), 0);
        QCOMPARE(StatusLabel()->text(), QString());
        QCOMPARE(Lines(Control<QListWidget>("ListBox2")),
                 QDir(Local("enigma2")).entryList(QDir::Files, QDir::Name));
        QCOMPARE(Lines(Control<QListWidget>("ListBox3")),
                 QDir(Local("tuxbox")).entryList(QDir::Files, QDir::Name));
        ExpectUsable();
    }

    void ExpectUsable() const {
        for (const QString& name : ControlPanelButtons() + QStringList{"Button8", "Button9"})
            QVERIFY2(Control<QPushButton>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(StatusLabel()->text(), QString());
        QCOMPARE(Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    TAppFixture& App() const { return m_fixture->App(); }
    TMainWindow& Form() const { return m_fixture->Form(); }
    template <class T> T* Control(const QString& name) const { return App().Control<T>(name); }
    QLabel* StatusLabel() const { return Control<QLabel>("Label7"); }
    QString Local(const QString& relative) const { return m_fixture->LocalPath(relative); }
    QString Remote(const QString& path) const { return m_fixture->RemotePath(path); }

    std::unique_ptr<TSettingsFixture> m_fixture;
};

QTEST_MAIN(TestSettingsBackup)
#include "tst_SettingsBackup.moc"
