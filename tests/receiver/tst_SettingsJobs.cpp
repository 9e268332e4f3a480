// The settings backup and restore jobs without a window, against real FTP servers on
// 127.0.0.1 serving a fake receiver tree: what lands in the dated backup and the latest, which
// copies are not whole, which names are skipped, how many dated backups stay, what the
// restore finds different and what it writes, and what a server that goes away leaves.

#include "RecordingJobHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/Receiver.h"
#include "receiver/jobs/BackupHistory.h"
#include "receiver/jobs/SettingsBackupJob.h"
#include "receiver/jobs/SettingsRestoreJob.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QStringList kEnigma2Files{"bouquets.radio",
                                "bouquets.tv",
                                "lamedb",
                                "settings",
                                "userbouquet.favourites.radio",
                                "userbouquet.favourites.tv",
                                "userbouquet.hd.tv"};
// The rows of the fixed file table the fake receiver holds with a size above 0, by local name.
const QMap<QString, QString> kCfgFiles{{"CCcam.cfg", "/etc/CCcam.cfg"},
                                       {"SoftCam.Key", "/usr/keys/SoftCam.Key"},
                                       {"ignore.list", "/usr/keys/ignore.list"},
                                       {"oscam.conf", "/etc/tuxbox/config/oscam.conf"},
                                       {"oscam.provid", "/etc/tuxbox/config/oscam.provid"},
                                       {"oscam.server", "/etc/tuxbox/config/oscam.server"},
                                       {"oscam.user", "/etc/tuxbox/config/oscam.user"}};

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every entry under the folder, hidden ones too, as paths relative to it.
QStringList Everything(const QString& folder) {
    QStringList entries;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        entries << name;
        for (const QString& inner : Everything(dir.filePath(name)))
            entries << name + "/" + inner;
    }
    return entries;
}

// The commands among those that start with one of the verbs (a listing is LIST or, where the
// server offers it, MLSD).
QStringList Only(const QStringList& commands, const QStringList& verbs) {
    QStringList kept;
    for (const QString& command : commands) {
        for (const QString& verb : verbs) {
            if (command == verb || command.startsWith(verb + " ")) {
                kept << command;
                break;
            }
        }
    }
    return kept;
}

} // namespace

class TestSettingsJobs : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        m_files.reset();
        m_session.reset();
        m_peer.reset();
        m_data.reset();
    }

    // The whole receiver lands in a dated backup and, copied from there, in the latest; the
    // copies hold the server's bytes: as they are in image type, and in ASCII type as the
    // server sends them (pyftpdlib widens each line end to CR LF, vsftpd does not).
    void wholeBackup_data() {
        QTest::addColumn<TPeerKind>("kind");
        QTest::addColumn<bool>("image");
        QTest::newRow("pyftpdlib, ASCII") << pkPyftpdlib << false;
        QTest::newRow("pyftpdlib, image") << pkPyftpdlib << true;
        QTest::newRow("vsftpd, ASCII") << pkVsftpd << false;
    }
    void wholeBackup() {
        QFETCH(TPeerKind, kind);
        QFETCH(bool, image);
        QVERIFY(Start(kind));
        if (image)
            m_session->SetTransferType(ftBinary);
        TRecordingJobHost host;
        const TBackupOutcome outcome = TSettingsBackupJob(*m_files, host, Data()).Run();

        QVERIFY(outcome.kept);
        QCOMPARE(outcome.shortCopies, QStringList{});
        QCOMPARE(Sorted(outcome.enigma2), kEnigma2Files); // the subfolder picon/ is not fetched
        QCOMPARE(outcome.tuxbox, QStringList{"satellites.xml"});
        QCOMPARE(BackupHistory::Backups(Data()),
                 QStringList{QFileInfo(outcome.datedFolder).fileName()});
        QCOMPARE(outcome.datedFolder,
                 BackupHistory::HistoryFolder(Data()) + BackupHistory::Backups(Data()).value(0));
        const QString dated = outcome.datedFolder + "/";
        QStringList layout;
        for (const QString& name : kEnigma2Files)
            layout << "enigma2/" + name;
        layout << "tuxbox/satellites.xml";
        for (auto it = kCfgFiles.cbegin(); it != kCfgFiles.cend(); ++it)
            layout << "cfg/" + it.key();
        QStringList everything = Everything(dated);
        everything.removeAll("cfg");
        everything.removeAll("enigma2");
        everything.removeAll("tuxbox");
        QCOMPARE(everything, Sorted(layout));
        for (const QString& local : layout) {
            const QString remote = RemoteOf(local);
            const QByteArray served = ServedBytes(kind, image, ReadBytes(m_peer->Root() + remote));
            QCOMPARE(ReadBytes(dated + local), served);
            QCOMPARE(ReadBytes(Data() + local), served);
        }

        // One line and one status per folder file, before it is fetched; then where the
        // backup was kept. Every fetched file was reported to its end.
        QStringList expectedLog, expectedStatuses, ended;
        for (const QString& name : outcome.enigma2) {
            expectedLog << "/etc/enigma2/" + name + " Backed up";
            expectedStatuses << "Backing up /etc/enigma2/" + name;
            ended << "/etc/enigma2/" + name;
        }
        expectedLog << "/etc/tuxbox/satellites.xml Backed up"
                    << "Backup kept in " + outcome.datedFolder;
        expectedStatuses << "Backing up /etc/tuxbox/satellites.xml";
        ended << "/etc/tuxbox/satellites.xml";
        for (const QString& local : layout.filter("cfg/"))
            ended << RemoteOf(local);
        QCOMPARE(host.log, expectedLog);
        QCOMPARE(host.statuses, expectedStatuses);
        QCOMPARE(Sorted(host.EndedFiles()), Sorted(ended));
        QCOMPARE(host.questions, QStringList{});
        QCOMPARE(Only(m_peer->FtpCommands(), {"CWD"}),
                 (QStringList{"CWD /etc/enigma2/", "CWD /etc/tuxbox/", "CWD /"}));
    }

    // The receiver gives another size for a copy than it holds: the file was cut short on its
    // way, and the backup is not kept (neither dated nor over the latest). When the receiver,
    // asked again, gives the copy's size, the file changed after the listing and the copy is
    // whole. The receiver's lamedb is halved as its fetch begins; for a cut copy it is whole
    // again once the fetch has ended, before the size is asked again.
    void shortCopyKeepsNothing_data() {
        QTest::addColumn<bool>("wholeAgain");
        QTest::addColumn<bool>("kept");
        QTest::newRow("cut short") << true << false;
        QTest::newRow("changed since the listing") << false << true;
    }
    void shortCopyKeepsNothing() {
        QFETCH(bool, wholeAgain);
        QFETCH(bool, kept);
        QVERIFY(Start(pkVsftpd));
        const QString remote = m_peer->Root() + "/etc/enigma2/lamedb";
        const QByteArray whole = ReadBytes(remote);
        const QByteArray half = whole.left(whole.size() / 2);
        WriteBytes(Data() + "enigma2/lamedb", "last good lamedb\n");
        TRecordingJobHost host;
        TSettingsBackupJob job(*m_files, host, Data());
        job.SetFileStarted([&](const QString& folder, const QString& name) {
            if (folder + name == "/etc/enigma2/lamedb")
                WriteBytes(remote, half);
        });
        host.onProgress = [&](const TJobProgress& report) {
            if (wholeAgain && report.file == "/etc/enigma2/lamedb" && report.done == report.total)
                WriteBytes(remote, whole);
        };
        const TBackupOutcome outcome = job.Run();

        QCOMPARE(outcome.kept, kept);
        if (kept) {
            QCOMPARE(outcome.shortCopies, QStringList{});
            QCOMPARE(ReadBytes(Data() + "enigma2/lamedb"), half);
            return;
        }
        const QString line = QString("/etc/enigma2/lamedb differs in size: receiver %1 bytes, "
                                     "copy %2 bytes")
                                 .arg(whole.size())
                                 .arg(half.size());
        QCOMPARE(outcome.shortCopies, QStringList{line});
        QCOMPARE(host.log.filter("differs"), QStringList{line});
        QVERIFY(host.log.filter("Backup kept").isEmpty());
        QCOMPARE(outcome.datedFolder, QString());
        QCOMPARE(ReadBytes(Data() + "enigma2/lamedb"), QByteArray("last good lamedb\n"));
        QCOMPARE(Everything(Data()), (QStringList{"backups", "enigma2", "enigma2/lamedb"}));
    }

    // A listed name that is not a plain file name is never a local file name: it is skipped
    // with a line saying so, never fetched, and the rest of the backup is kept. (Names with
    // "/", "." and ".." no real server lists; the window's scripted tests cover them.)
    void hostileNamesAreSkipped_data() { AddFtpServerRows(); }
    void hostileNamesAreSkipped() {
#ifdef Q_OS_WIN
        QSKIP("\\ separates folders here: the test cannot make the file the server lists");
#endif
        QFETCH(TPeerKind, kind);
        QTemporaryDir tree;
        QVERIFY(TPeerServer::MakeReceiverTree(tree.path()));
        // Not starting with a dot: vsftpd lists no hidden names.
        WriteBytes(tree.filePath("etc/enigma2/up\\..\\..\\escaped"), "not a backup file\n");
        TPeerOptions options;
        options.Root = tree.path();
        QVERIFY(Start(kind, options));
        TRecordingJobHost host;
        const TBackupOutcome outcome = TSettingsBackupJob(*m_files, host, Data()).Run();

        QVERIFY(outcome.kept);
        QCOMPARE(host.log.filter("skipped"),
                 QStringList{"/etc/enigma2/up\\..\\..\\escaped skipped: not a plain file name"});
        QCOMPARE(Sorted(outcome.enigma2), kEnigma2Files);
        QCOMPARE(QDir(Data() + "enigma2").entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 kEnigma2Files);
        QVERIFY(Everything(Data()).filter("escaped").isEmpty());
        QVERIFY(m_peer->FtpCommands().filter("escaped").isEmpty());
    }

    // The newest ten dated backups are kept, older ones go, and folders of other names (the
    // user's) stay.
    void newestTenKept() {
        QVERIFY(Start(pkVsftpd));
        QStringList older;
        for (int second = 0; second <= 10; ++second)
            older.prepend(QString("2020-01-01 00.00.%1").arg(second, 2, 10, QChar('0')));
        const QString history = BackupHistory::HistoryFolder(Data());
        for (const QString& name : older)
            WriteBytes(history + name + "/enigma2/lamedb", "old\n");
        WriteBytes(history + "my notes/list.txt", "mine\n");
        TRecordingJobHost host;
        const TBackupOutcome outcome = TSettingsBackupJob(*m_files, host, Data()).Run();

        QVERIFY(outcome.kept);
        const QStringList dated = BackupHistory::Backups(Data());
        QCOMPARE(dated.size(), 10);
        QCOMPARE(history + dated[0], outcome.datedFolder); // the new one, then the nine newest
        QCOMPARE(dated.mid(1), older.mid(0, 9));
        QCOMPARE(ReadBytes(outcome.datedFolder + "/enigma2/lamedb"),
                 ReadBytes(m_peer->Root() + "/etc/enigma2/lamedb"));
        QCOMPARE(ReadBytes(history + "my notes/list.txt"), QByteArray("mine\n"));
    }

    // After the receiver's files were changed and deleted, the restore first finds what
    // differs (without entering a folder or writing anything), then writes every file of the
    // backup: the folder files from "/" in name order, then the single files the backup holds
    // in table order, empty or not. The receiver then holds the backed-up bytes again (on
    // pyftpdlib the widened line ends turn back into LF on the way up).
    void restoreFindsAndWrites_data() {
        AddFtpServerRows();
    }
    void restoreFindsAndWrites() {
        QFETCH(TPeerKind, kind);
        QVERIFY(Start(kind));
        QMap<QString, QByteArray> original;
        for (const QString& path :
             QStringList{"/etc/enigma2/lamedb", "/etc/enigma2/settings",
                         "/etc/tuxbox/satellites.xml", "/usr/keys/SoftCam.Key", "/etc/CCcam.cfg"})
            original[path] = ReadBytes(m_peer->Root() + path);
        Backup();
        WriteBytes(m_peer->Root() + "/etc/enigma2/lamedb", "eDVB services /4/\nbroken\n");
        QVERIFY(QFile::remove(m_peer->Root() + "/etc/enigma2/settings"));
        QVERIFY(QFile::remove(m_peer->Root() + "/usr/keys/SoftCam.Key"));
        WriteBytes(Data() + "cfg/via", "");             // an empty backed-up key file goes up
        WriteBytes(Data() + "cfg/notes.txt", "mine\n"); // not a row of the table: stays local
        TRecordingJobHost host;
        TSettingsRestoreJob job(*m_files, host, Data());
        QCOMPARE(job.Enigma2Files(), kEnigma2Files);
        QCOMPARE(job.TuxboxFiles(), QStringList{"satellites.xml"});

        qsizetype before = m_peer->FtpCommands().size();
        QCOMPARE(job.Differences(),
                 (QStringList{"/etc/enigma2/lamedb: " +
                                  QString::number(QFileInfo(Data() + "enigma2/lamedb").size()) +
                                  " bytes in the backup, 25 on the receiver",
                              "/etc/enigma2/settings: not on the receiver",
                              "/usr/keys/SoftCam.Key: not on the receiver",
                              "/usr/keys/via: not on the receiver"}));
        const QStringList looked = m_peer->FtpCommands().mid(before);
        QCOMPARE(Only(looked, {"CWD", "STOR", "APPE", "DELE"}), QStringList{});
        QCOMPARE(Only(looked, {"LIST", "MLSD"}).replaceInStrings(QRegularExpression("^\\w+ "), ""),
                 (QStringList{"/etc/enigma2/", "/etc/tuxbox/"}));

        before = m_peer->FtpCommands().size();
        host.progress.clear();
        job.Write();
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
        QCOMPARE(Only(m_peer->FtpCommands().mid(before), {"CWD", "STOR", "LIST", "MLSD"}),
                 expected);
        QCOMPARE(host.log,
                 QStringList{"Settings restored now reboot receiver by powering off and on."});
        QCOMPARE(host.EndedFiles(), expected.filter("STOR ").replaceInStrings("STOR ", ""));
        for (auto it = original.cbegin(); it != original.cend(); ++it)
            QCOMPARE(ReadBytes(m_peer->Root() + it.key()), it.value());
        QCOMPARE(ReadBytes(m_peer->Root() + "/usr/keys/via"), QByteArray());
        QVERIFY(!QFile::exists(m_peer->Root() + "/usr/keys/notes.txt"));
        QCOMPARE(host.questions, QStringList{});
    }

    // A backup the receiver already holds differs in nothing (widened line ends or not), and
    // finding that writes nothing. One file of the same size with other bytes is found.
    void nothingDiffers_data() {
        AddFtpServerRows();
    }
    void nothingDiffers() {
        QFETCH(TPeerKind, kind);
        QVERIFY(Start(kind));
        Backup();
        TRecordingJobHost host;
        TSettingsRestoreJob job(*m_files, host, Data());
        const qsizetype before = m_peer->FtpCommands().size();
        QCOMPARE(job.Differences(), QStringList{});
        QCOMPARE(Only(m_peer->FtpCommands().mid(before), {"STOR", "APPE", "DELE", "CWD"}),
                 QStringList{});

        QByteArray settings = ReadBytes(m_peer->Root() + "/etc/enigma2/settings");
        settings[0] = settings[0] == 'x' ? 'y' : 'x';
        WriteBytes(m_peer->Root() + "/etc/enigma2/settings", settings);
        QCOMPARE(job.Differences(),
                 QStringList{"/etc/enigma2/settings: other contents of the same size"});
        QCOMPARE(host.log, QStringList{});
    }

    // The latest first, then the dated backups newest first, each with its folder.
    void backupChoices() {
        QVERIFY(Start(pkVsftpd));
        Backup();
        Backup(); // within a second or not: a second dated backup
        const QStringList dated = BackupHistory::Backups(Data());
        QCOMPARE(dated.size(), 2);
        const QList<TBackupChoice> choices = BackupChoices(Data());
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[0].label, "Latest backup (" + Data() + ")");
        QCOMPARE(choices[0].folder, Data());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(choices[i + 1].label, dated[i]);
            QCOMPARE(choices[i + 1].folder,
                     BackupHistory::HistoryFolder(Data()) + dated[i] + QDir::separator());
        }
    }

    // The server goes away while lamedb is on its way: the backup raises, nothing of it is
    // kept (no dated folder, no pending one, no temporary file), and the latest lamedb stays
    // as it was.
    void droppedServerLeavesNothingHalfWritten() {
        QTemporaryDir tree;
        QVERIFY(TPeerServer::MakeReceiverTree(tree.path()));
        // Larger than the server's first burst, so the stop comes while lamedb is on its way.
        WriteBytes(tree.filePath("etc/enigma2/lamedb"), QByteArray(1 << 20, 'L'));
        TPeerOptions options;
        options.Root = tree.path();
        options.ThrottleBytesPerSecond = 16000;
        QVERIFY(Start(pkPyftpdlib, options));
        WriteBytes(Data() + "enigma2/lamedb", "last good lamedb\n");
        TRecordingJobHost host;
        host.onProgress = [&](const TJobProgress& report) {
            if (report.file == "/etc/enigma2/lamedb" && report.done > 0)
                m_peer->Stop();
        };
        bool raised = false;
        try {
            TSettingsBackupJob(*m_files, host, Data()).Run();
        } catch (const std::exception&) {
            raised = true;
        }

        QVERIFY(raised);
        QCOMPARE(host.log.last(), QString("/etc/enigma2/lamedb Backed up"));
        QVERIFY(host.log.size() > 1); // files were fetched before lamedb ...
        // ... and none of them joined the latest, nor stayed anywhere else.
        QCOMPARE(Everything(Data()), (QStringList{"backups", "enigma2", "enigma2/lamedb"}));
        QCOMPARE(ReadBytes(Data() + "enigma2/lamedb"), QByteArray("last good lamedb\n"));
    }

    // The user cancels while lamedb is on its way: the transfer is ended, nothing more is
    // fetched, the backup ends without an error and is not kept, and the latest stays as it
    // was. The session serves the next backup, which is kept.
    void cancelledBackupKeepsNothing() {
        QTemporaryDir tree;
        QVERIFY(TPeerServer::MakeReceiverTree(tree.path()));
        WriteBytes(tree.filePath("etc/enigma2/lamedb"), QByteArray(1 << 20, 'L'));
        TPeerOptions options;
        options.Root = tree.path();
        options.ThrottleBytesPerSecond = 64000;
        QVERIFY(Start(pkPyftpdlib, options));
        WriteBytes(Data() + "enigma2/lamedb", "last good lamedb\n");
        TRecordingJobHost host;
        host.onProgress = [&](const TJobProgress& report) {
            if (report.file == "/etc/enigma2/lamedb" && report.done > 0)
                host.cancelled = true;
        };
        const TBackupOutcome outcome = TSettingsBackupJob(*m_files, host, Data()).Run();

        QVERIFY(!outcome.kept);
        QCOMPARE(outcome.shortCopies, QStringList{});
        QCOMPARE(host.log.last(), QString("/etc/enigma2/lamedb Backed up"));
        const QStringList fetched = Only(m_peer->FtpCommands(), {"RETR"});
        QCOMPARE(fetched.last(), QString("RETR /etc/enigma2/lamedb"));
        QCOMPARE(Everything(Data()), (QStringList{"backups", "enigma2", "enigma2/lamedb"}));
        QCOMPARE(ReadBytes(Data() + "enigma2/lamedb"), QByteArray("last good lamedb\n"));

        QFile::remove(tree.filePath("etc/enigma2/lamedb")); // not another throttled megabyte
        Backup();
        QCOMPARE(BackupHistory::Backups(Data()).size(), 1);
    }

    // A restore cancelled before it writes sends nothing and does not say it restored.
    void cancelledRestoreWritesNothing() {
        QVERIFY(Start(pkVsftpd));
        Backup();
        TRecordingJobHost host;
        host.cancelled = true;
        const qsizetype before = m_peer->FtpCommands().size();
        TSettingsRestoreJob(*m_files, host, Data()).Write();
        QCOMPARE(Only(m_peer->FtpCommands().mid(before), {"STOR", "APPE"}), QStringList{});
        QCOMPARE(host.log, QStringList{});
    }

private:
    // The peer started and a session to it open; false (with the reason) when the peer did
    // not start.
    bool Start(TPeerKind kind, const TPeerOptions& options = {}) {
        m_data = std::make_unique<QTemporaryDir>();
        m_peer = std::make_unique<TPeerServer>(kind, options);
        if (!m_peer->IsRunning()) {
            qWarning("%s", qPrintable(m_peer->ErrorString()));
            return false;
        }
        TReceiver receiver;
        receiver.address = m_peer->Host();
        receiver.user = m_peer->User();
        receiver.password = m_peer->Password();
        receiver.ftpPort = m_peer->Port();
        m_session = OpenFtpSession(receiver);
        m_files = std::make_unique<TFtpFileAccess>(*m_session);
        return true;
    }

    // A whole backup of the receiver as it is now.
    void Backup() {
        TRecordingJobHost host;
        QVERIFY(TSettingsBackupJob(*m_files, host, Data()).Run().kept);
    }

    // The data folder, with a separator at its end.
    QString Data() const {
        return m_data->path() + QDir::separator();
    }

    // The receiver path of a file of the backup ("enigma2/lamedb", "cfg/SoftCam.Key").
    static QString RemoteOf(const QString& local) {
        if (local.startsWith("cfg/"))
            return kCfgFiles.value(local.mid(4));
        return "/etc/" + local;
    }

    // What a download brings of a file: in image type its bytes; in ASCII type pyftpdlib
    // sends each line end as CR LF, vsftpd the bytes as they are.
    static QByteArray ServedBytes(TPeerKind kind, bool image, QByteArray bytes) {
        return !image && kind == pkPyftpdlib ? bytes.replace("\n", "\r\n") : bytes;
    }

    static QStringList Sorted(QStringList list) {
        list.sort();
        return list;
    }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<TPeerServer> m_peer;
    std::unique_ptr<TFtpClient> m_session;
    std::unique_ptr<TFtpFileAccess> m_files;
};

QTEST_GUILESS_MAIN(TestSettingsJobs)
#include "tst_SettingsJobs.moc"
