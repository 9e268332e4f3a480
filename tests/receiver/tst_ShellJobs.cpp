// The jobs that run in the receiver's shell, without a window: the disk probe, the package
// install and the disk format, against the real telnetd peer (whose fake opkg, mkfs.ext4,
// mount, umount and mkdir log what they were asked) and the FTP peer on the same tree; the
// outcomes the fake tools never produce (a failed format or mount, no answer) against a
// scripted shell.

#include "RecordingJobHost.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/TelnetShellAccess.h"
#include "receiver/jobs/DiskFormatJob.h"
#include "receiver/jobs/DiskProbeJob.h"
#include "receiver/jobs/PackageInstallJob.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("vexo-jobs");

TPeerOptions Options(const QString& root = {}) {
    TPeerOptions options;
    options.Password = kPassword;
    options.Root = root;
    return options;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Answers each command with the status its table gives for the command's first word (0 for
// the others), and keeps the command lines.
class TScriptedShell : public TShellAccess {
public:
    TShellResult Run(const QString& command, int) override {
        commands << command;
        return {QString(), statuses.value(command.section(u' ', 0, 0), 0)};
    }
    QMap<QString, std::optional<int>> statuses;
    QStringList commands;
};

} // namespace

class TestShellJobs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void diskProbe_data();
    void diskProbe();
    void diskProbeUnreachable();
    void packageInstall_data();
    void packageInstall();
    void packageUploadFails();
    void diskFormat_data();
    void diskFormat();
    void diskFormatOutcomes_data();
    void diskFormatOutcomes();

private:
    TReceiver Receiver() const;

    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TPeerServer> m_telnet;
    TRecordingJobHost m_host;
};

void TestShellJobs::init() {
    m_ftp = std::make_unique<TPeerServer>(pkPyftpdlib, Options());
    QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
    m_telnet = std::make_unique<TPeerServer>(pkTelnet, Options(m_ftp->Root()));
    QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
    m_host = TRecordingJobHost();
}

void TestShellJobs::cleanup() {
    m_telnet.reset();
    m_ftp.reset();
}

TReceiver TestShellJobs::Receiver() const {
    TReceiver receiver;
    receiver.address = m_telnet->Host();
    receiver.password = kPassword;
    receiver.ftpPort = m_ftp->Port();
    receiver.telnetPort = m_telnet->Port();
    return receiver;
}

void TestShellJobs::diskProbe_data() {
    QTest::addColumn<QByteArray>("mounted"); // the peer's mount points; empty: its default
    QTest::addColumn<QByteArray>("freeKib"); // empty: the peer's default, 100 GiB
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("diskThere");
    QTest::addColumn<qint64>("freeBytes");
    QTest::newRow("default hdd") << QByteArray() << QByteArray() << "/media/hdd" << true
                                 << qint64(104857600) * 1024;
    QTest::newRow("little free") << QByteArray("/media/hdd\n") << QByteArray("100") << "/media/hdd"
                                 << true << qint64(102400);
    QTest::newRow("no disk at usb")
        << QByteArray("/media/hdd\n") << QByteArray() << "/media/usb" << false << qint64(-1);
    QTest::newRow("no disk at all")
        << QByteArray("\n") << QByteArray() << "/media/hdd" << false << qint64(-1);
}

// The answer as the shell gives it; the same session answers a second question.
void TestShellJobs::diskProbe() {
    QFETCH(QByteArray, mounted);
    QFETCH(QByteArray, freeKib);
    QFETCH(QString, mountPoint);
    QFETCH(bool, diskThere);
    QFETCH(qint64, freeBytes);
    if (!mounted.isEmpty())
        WriteFile(m_telnet->StateDir() + "/mounted", mounted);
    if (!freeKib.isEmpty())
        WriteFile(m_telnet->StateDir() + "/disk-free-kb", freeKib);
    TTelnetShellAccess shell(Receiver());
    TDiskProbeJob job(shell);
    for (int question = 0; question < 2; ++question) {
        const std::optional<TDiskState> disk = job.Probe(mountPoint);
        QVERIFY(disk.has_value());
        QCOMPARE(disk->mounted, diskThere);
        QCOMPARE(disk->freeBytes, freeBytes);
    }
    QCOMPARE(m_telnet->LoginLog(), QStringList{"login root ok"});
}

void TestShellJobs::diskProbeUnreachable() {
    TReceiver receiver = Receiver();
    receiver.password = "wrong";
    TTelnetShellAccess shell(receiver);
    TDiskProbeJob job(shell);
    QVERIFY_THROWS_EXCEPTION(ENetException, job.Probe("/media/hdd"));
}

void TestShellJobs::packageInstall_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logged"); // the fake opkg's line (its arguments shell-quoted)
    QTest::addColumn<QString>("typed");  // the install command in the log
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
    QTest::newRow("umlaut") << "börse.ipk"
                            << "opkg install $'b\\303\\266rse.ipk'"
                            << "opkg install 'börse.ipk'" << false;
    QTest::newRow("opkg fails") << "broken.ipk"
                                << "opkg install broken.ipk"
                                << "opkg install broken.ipk" << true;
}

// The file lands in /tmp byte for byte, opkg gets exactly that file as one argument in that
// folder, and the log says what happened in the panel's lines.
void TestShellJobs::packageInstall() {
    QFETCH(QString, name);
    QFETCH(QString, logged);
    QFETCH(QString, typed);
    QFETCH(bool, opkgFails);
    if (opkgFails)
        WriteFile(m_telnet->StateDir() + "/opkg-fails", {});
    QTemporaryDir local;
    QByteArray bytes(70000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    WriteFile(local.filePath(name), bytes);

    const std::unique_ptr<TFtpClient> session = OpenFtpSession(Receiver());
    TFtpFileAccess files(*session);
    TTelnetShellAccess shell(Receiver());
    const TInstallOutcome outcome =
        TPackageInstallJob(files, shell, m_host).Run(local.filePath(name));

    const QString line =
        opkgFails ? "Installing " + name + " failed (exit status 255)" : "Installed " + name;
    QCOMPARE(m_host.log, (QStringList{"Uploaded " + name + " to /tmp folder", "Installing " + name,
                                      typed, line}));
    QCOMPARE(outcome.Installed(), !opkgFails);
    QCOMPARE(outcome.exitStatus, std::optional<int>(opkgFails ? 255 : 0));
    QVERIFY2(outcome.output.contains(opkgFails ? "Cannot install package" : "Configuring"),
             qPrintable(outcome.output));
    QFile uploaded(m_ftp->Root() + "/tmp/" + name);
    QVERIFY(uploaded.open(QIODevice::ReadOnly));
    QCOMPARE(uploaded.readAll(), bytes);
    QCOMPARE(m_telnet->CommandLog(), (QStringList{"cd /tmp", logged}));
    for (const char* made : {"b", "c", "d"})
        QVERIFY(!QFileInfo::exists(m_ftp->Root() + "/tmp/" + made));
    QVERIFY(!m_host.progress.isEmpty());
    QCOMPARE(m_host.progress.last().done, bytes.size());
    QCOMPARE(m_host.statuses.last(), QString());
}

// The upload fails (no /tmp on the receiver): the error ends the job, nothing says the file
// was uploaded, and the package manager is never asked.
void TestShellJobs::packageUploadFails() {
    QVERIFY(QDir(m_ftp->Root() + "/tmp").removeRecursively());
    QTemporaryDir local;
    WriteFile(local.filePath("pkg.ipk"), "package");
    const std::unique_ptr<TFtpClient> session = OpenFtpSession(Receiver());
    TFtpFileAccess files(*session);
    TTelnetShellAccess shell(Receiver());
    QVERIFY_THROWS_EXCEPTION(
        ENetException, TPackageInstallJob(files, shell, m_host).Run(local.filePath("pkg.ipk")));
    QVERIFY(m_host.log.isEmpty());
    QVERIFY(m_telnet->CommandLog().isEmpty());
    QVERIFY(m_telnet->LoginLog().isEmpty());
}

void TestShellJobs::diskFormat_data() {
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("loggedFolder"); // as the fake tools log it
    QTest::newRow("hdd") << "/media/hdd"
                         << "/media/hdd";
    QTest::newRow("folder with a space") << "/media/my disk"
                                         << "/media/my\\ disk";
}

// The whole sequence in the receiver's shell; the fake disk holds a file system, so an
// unforced mkfs.ext4 would have asked.
void TestShellJobs::diskFormat() {
    QFETCH(QString, mountPoint);
    QFETCH(QString, loggedFolder);
    QVERIFY(QDir().mkpath(m_ftp->Root() + mountPoint)); // a mount point is a folder
    TTelnetShellAccess shell(Receiver());
    const TFormatOutcome outcome =
        TDiskFormatJob(shell, m_host).Run({QStringLiteral("/dev/sda1"), mountPoint});
    QVERIFY(outcome.Formatted());
    QVERIFY(outcome.Mounted());
    QCOMPARE(m_telnet->CommandLog(),
             (QStringList{"cd /", "umount /dev/sda1", "mkfs.ext4 -F /dev/sda1",
                          "mount /dev/sda1 " + loggedFolder, "mkdir " + loggedFolder + "/movie"}));
    QCOMPARE(m_host.log,
             (QStringList{"Formatted /dev/sda1 with ext4", "Mounted /dev/sda1 on " + mountPoint}));
    QVERIFY(QFileInfo(m_ftp->Root() + mountPoint + "/movie").isDir());
    QCOMPARE(m_host.statuses.last(), QString());
}

void TestShellJobs::diskFormatOutcomes_data() {
    QTest::addColumn<QString>("failing"); // the command's first word
    QTest::addColumn<int>("status");      // -1: no answer
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("lastCommand");
    QTest::addColumn<bool>("isFormatted");
    QTest::addColumn<bool>("isMounted");
    const QString formatted = "Formatted /dev/sda1 with ext4";
    const QString mounted = "Mounted /dev/sda1 on /media/hdd";
    const QString mkdir = "mkdir /media/hdd/movie";
    QTest::newRow("all well") << "" << 0 << QStringList{formatted, mounted} << mkdir << true
                              << true;
    QTest::newRow("unmount fails")
        << "umount" << 32 << QStringList{formatted, mounted} << mkdir << true << true;
    QTest::newRow("format fails") << "mkfs.ext4" << 1
                                  << QStringList{"Formatting /dev/sda1 failed (exit status 1)",
                                                 mounted}
                                  << mkdir << false << true;
    QTest::newRow("format unanswered")
        << "mkfs.ext4" << -1
        << QStringList{"Formatting /dev/sda1 failed: no answer from the receiver"}
        << "mkfs.ext4 -F /dev/sda1" << false << false;
    QTest::newRow("mount fails")
        << "mount" << 32
        << QStringList{formatted, "Mounting /dev/sda1 on /media/hdd failed (exit status 32)"}
        << "mount /dev/sda1 /media/hdd" << true << false;
    QTest::newRow("mount unanswered")
        << "mount" << -1
        << QStringList{formatted, "Mounting /dev/sda1 on /media/hdd failed: no answer from the "
                                  "receiver"}
        << "mount /dev/sda1 /media/hdd" << true << false;
}

// Each outcome in the panel's words; no movie folder unless the drive is mounted, nothing
// after a format that may still be running.
void TestShellJobs::diskFormatOutcomes() {
    QFETCH(QString, failing);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(QString, lastCommand);
    QFETCH(bool, isFormatted);
    QFETCH(bool, isMounted);
    TScriptedShell shell;
    if (!failing.isEmpty())
        shell.statuses[failing] = status < 0 ? std::nullopt : std::optional<int>(status);
    const TFormatOutcome outcome =
        TDiskFormatJob(shell, m_host).Run({QStringLiteral("/dev/sda1"), "/media/hdd"});
    QCOMPARE(m_host.log, lines);
    QCOMPARE(shell.commands.last(), lastCommand);
    QCOMPARE(outcome.Formatted(), isFormatted);
    QCOMPARE(outcome.Mounted(), isMounted);
}

QTEST_GUILESS_MAIN(TestShellJobs)
#include "tst_ShellJobs.moc"
