// "vexo-cli backup" and "restore" against vsftpd (which sends a file's bytes as they are, as
// receivers run it): the backup lands byte-exact in the window's dated layout, in the
// receiver's own backup folder, and the window's restore chooser lists it; a restore puts a changed
// file back (--yes, or nobody to ask: nothing written), and writes nothing when nothing differs; a
// fetch that fails leaves no backup behind, whole or partial.

#include "CliRig.h"
#include "receiver/SettingsFile.h"
#include "receiver/jobs/BackupHistory.h"
#include "receiver/jobs/ReceiverBackups.h"
#include "receiver/jobs/SettingsRestoreJob.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace {

QStringList PlainFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestCliSettings : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_ftp = std::make_unique<TPeerServer>(pkVsftpd);
        QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
        m_rig = std::make_unique<TCliRig>();
        QVERIFY(m_rig->Ready());
        m_rig->WriteSettings(m_ftp->Port(), 23, 80);
    }
    void cleanup() {
        m_rig.reset();
        m_ftp.reset();
    }

    // One dated folder, named as the window names them, printed; its files and the latest
    // folders in the receiver's backup folder (named after it: the settings file of six lines
    // describes one receiver, called by its address) hold the receiver's bytes.
    void backupInTheDatedLayout() {
        const TCliResult result = m_rig->Run({"backup"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString());
        const QStringList dated = BackupHistory::Backups(OwnFolder());
        QCOMPARE(dated.size(), 1);
        const QString folder = OwnFolder() + "backups/" + dated[0];
        QCOMPARE(result.out, QDir::toNativeSeparators(folder) + "\n");
        QVERIFY(BackupHistory::IsBackupName(dated[0]));
        for (const char* name : {"enigma2", "tuxbox"}) {
            const QString remote = m_ftp->Root() + "/etc/" + name;
            const QStringList files = PlainFiles(remote);
            QVERIFY(files.contains("lamedb") || files.contains("satellites.xml"));
            QCOMPARE(PlainFiles(folder + "/" + name), files);
            for (const QString& file : files) {
                QCOMPARE(ReadBytes(folder + "/" + name + "/" + file),
                         ReadBytes(remote + "/" + file));
                QCOMPARE(ReadBytes(OwnFolder() + name + "/" + file),
                         ReadBytes(remote + "/" + file));
                QVERIFY(!QFile::exists(m_rig->Folder() + name + "/" + file));
            }
        }
        QCOMPARE(ReadBytes(folder + "/cfg/SoftCam.Key"),
                 ReadBytes(m_ftp->Root() + "/usr/keys/SoftCam.Key"));
        QCOMPARE(QDir(OwnFolder() + "backups").entryList(QDir::Dirs | QDir::NoDotAndDotDot), dated);
        QVERIFY(!QFileInfo::exists(m_rig->Folder() + "backups"));
        // The window's restore chooser offers it for this receiver.
        const auto settings = SettingsFile::Read(m_rig->Folder() + "VEXO.ini");
        QVERIFY(settings);
        QStringList labels;
        for (const TBackupChoice& choice : ReceiverBackups::Choices(
                 m_rig->Folder(), TReceiverList::FromLines(settings->lines).Current()))
            labels << choice.label;
        QVERIFY2(labels.contains(dated[0]), qPrintable(labels.join(", ")));
    }

    // A file the receiver lists but cannot send (a link to nothing): status 4 and the
    // receiver's words; no dated backup, no partial one, and the latest folders untouched.
    void failedFetchKeepsNothing() {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes a shell shortcut here, which the server sends as a file");
#endif
        WriteBytes(OwnFolder() + "enigma2/lamedb", "the latest backup's lamedb");
        QVERIFY(QFile::link("/nonexistent/target", m_ftp->Root() + "/etc/enigma2/broken"));
        const TCliResult result = m_rig->Run({"backup", "--quiet"});
        QCOMPARE(result.exitCode, 4);
        QVERIFY2(result.err.startsWith("vexo-cli: transfer failed: 550"), qPrintable(result.err));
        QCOMPARE(result.err.count('\n'), 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(QDir(OwnFolder() + "backups")
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QCOMPARE(ReadBytes(OwnFolder() + "enigma2/lamedb"),
                 QByteArray("the latest backup's lamedb"));
        QCOMPARE(PlainFiles(OwnFolder() + "enigma2"), QStringList{"lamedb"});
    }

    // Ctrl-C in the middle of a fetch: status 130, and neither a dated nor a partial backup.
    void interruptedBackupKeepsNothing() {
        if (!TCliRig::CanInterrupt())
            QSKIP("Ctrl-C is a POSIX signal here");
        TPeerOptions options;
        options.ThrottleBytesPerSecond = 200000;
        TPeerServer slow(pkPyftpdlib, options);
        QVERIFY2(slow.IsRunning(), qPrintable(slow.ErrorString()));
        WriteBytes(slow.Root() + "/etc/enigma2/aaa-large", QByteArray(4000000, 'x'));
        m_rig->WriteSettings(slow.Port(), 23, 80);
        const QString backups = OwnFolder() + "backups";
        const TCliResult result = m_rig->RunInterrupted({"backup"}, [&] {
            QDirIterator files(backups, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                if (QFileInfo(files.next()).size() > 0)
                    return true;
            }
            return false;
        });
        QCOMPARE(result.exitCode, 130);
        QCOMPARE(result.err, QString("vexo-cli: stopped by Ctrl-C\n"));
        QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void restore_data() {
        QTest::addColumn<QString>("backup");
        QTest::newRow("latest, by default") << QString();
        QTest::newRow("latest, by name") << "latest";
        QTest::newRow("the dated backup") << "dated";
    }
    // The changed lamedb goes back; a second run finds nothing to write and sends nothing.
    void restore() {
        QFETCH(QString, backup);
        QCOMPARE(m_rig->Run({"backup", "--quiet"}).exitCode, 0);
        const QString lamedb = m_ftp->Root() + "/etc/enigma2/lamedb";
        const QByteArray original = ReadBytes(lamedb);
        WriteBytes(lamedb, "eDVB services /4/\nend\n");
        QStringList arguments{"restore", "--yes"};
        if (!backup.isEmpty())
            arguments << "--backup"
                      << (backup == "dated" ? BackupHistory::Backups(OwnFolder()).value(0)
                                            : backup);
        const TCliResult result = m_rig->Run(arguments);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, "restored /etc/enigma2/lamedb: " + QString::number(original.size()) +
                                 " bytes in the backup, 22 on the receiver\n");
        QCOMPARE(ReadBytes(lamedb), original);

        const int stores = m_ftp->FtpCommandCount("STOR");
        const TCliResult again = m_rig->Run(arguments);
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QVERIFY2(again.out.startsWith("Nothing differs from "), qPrintable(again.out));
        QCOMPARE(m_ftp->FtpCommandCount("STOR"), stores);
    }

    // Without a terminal and without --yes the question is answered No, said so, and the
    // restore that did not happen is a failure; nothing is written.
    void restoreUnasked() {
        QCOMPARE(m_rig->Run({"backup", "--quiet"}).exitCode, 0);
        const QString lamedb = m_ftp->Root() + "/etc/enigma2/lamedb";
        WriteBytes(lamedb, "changed\n");
        const TCliResult result = m_rig->Run({"restore"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("(no terminal to ask on; --yes answers Yes)") &&
                     result.err.endsWith("vexo-cli: nothing written: no terminal to ask on; --yes "
                                         "writes without asking\n"),
                 qPrintable(result.err));
        QCOMPARE(ReadBytes(lamedb), QByteArray("changed\n"));
        QCOMPARE(m_ftp->FtpCommandCount("STOR"), 0);
    }

    void restoreOnATerminal_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << QStringList() << QByteArray("y\n") << true;
        QTest::newRow("no") << QStringList() << QByteArray("n\n") << false;
        QTest::newRow("just Enter") << QStringList() << QByteArray("\n") << false;
        // --yes agrees before the prompt: a "n" typed then is never read.
        QTest::newRow("--yes") << QStringList{"--yes"} << QByteArray("n\n") << true;
    }
    // A person at the terminal sees the files that differ and answers; No writes nothing and
    // is no failure.
    void restoreOnATerminal() {
        if (!TCliRig::CanRunOnTerminal())
            QSKIP("no script(1) to make a terminal with");
        QFETCH(QStringList, options);
        QFETCH(QByteArray, typed);
        QFETCH(bool, written);
        QCOMPARE(m_rig->Run({"backup", "--quiet"}).exitCode, 0);
        const QString lamedb = m_ftp->Root() + "/etc/enigma2/lamedb";
        const QByteArray original = ReadBytes(lamedb);
        WriteBytes(lamedb, "changed\n");
        const TCliResult result = m_rig->RunOnTerminal(QStringList{"restore"} + options, typed);
        QVERIFY2(result.exitCode == 0, qPrintable(result.out));
        QVERIFY2(result.out.contains("  /etc/enigma2/lamedb: " + QString::number(original.size()) +
                                     " bytes in the backup, 8 on the receiver\r\n1 file differs "
                                     "from Latest backup"),
                 qPrintable(result.out));
        QVERIFY(result.out.contains(options.isEmpty() ? ". Write the backup to the receiver? [y/N] "
                                                      : ". Write the backup to the receiver? yes "
                                                        "(--yes)"));
        QCOMPARE(ReadBytes(lamedb), written ? original : QByteArray("changed\n"));
        QCOMPARE(result.out.contains("Nothing written."), !written);
    }

    void restoreUnknownBackup() {
        QCOMPARE(m_rig->Run({"backup", "--quiet"}).exitCode, 0);
        const TCliResult result = m_rig->Run({"restore", "--backup", "2001-01-01 00.00.00"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("no backup named \"2001-01-01 00.00.00\""),
                 qPrintable(result.err));
    }

private:
    // The backup folder of the one receiver the rig's settings describe.
    QString OwnFolder() const {
        return m_rig->Folder() + "receivers/127.0.0.1/";
    }

    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TCliRig> m_rig;
};

QTEST_GUILESS_MAIN(TestCliSettings)
#include "tst_CliSettings.moc"
