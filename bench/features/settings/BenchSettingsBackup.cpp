// A whole settings backup as the user runs it: the main window (offscreen, shown, so its
// repaints really paint) connected to a server, the Settings Backup panel shown, and the
// backup button's handler timed from the answered question to the closing box. Each run
// starts from empty local folders, like a first backup.
//
//   bench_settings_backup HOST PORT USER PASSWORD RUNS MODE
//
// MODE "form" runs the handler as it is; "quiet" runs it with the job's progress handler
// unset (no repaints of the bar, lists and buttons per data event), to show what the
// repaints cost; "client" runs the same commands on a bare session without the window (CWD,
// LIST, RETR per file, SIZE per single file), the floor the handler can reach. Prints one
// line per run: "ms=<milliseconds> files=<local files> progress_ms=<time in the handlers>".

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/platform/ScriptedDialogs.h"
#include "app/platform/ShellLauncher.h"
#include "features/InstallFeatures.h"
#include "ftp/client/FtpClient.h"
#include "receiver/jobs/BackupFolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class TSilentMusic : public TMusicPlayer {
public:
    void Start(const unsigned char*, std::size_t, int) override {}
    void Stop() override {}
};

struct TTarget {
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
};

int CountFiles(const QString& folder) {
    int count = 0;
    for (const char* name : {"enigma2", "tuxbox", "cfg"})
        count += int(BackupFolders::PlainFiles(BackupFolders::LocalFolder(folder, name)).size());
    return count;
}

void EmptyLocalFolders(const QString& folder) {
    for (const char* name : {"enigma2", "tuxbox", "cfg"}) {
        QDir dir(BackupFolders::LocalFolder(folder, name));
        dir.removeRecursively();
        QDir().mkpath(dir.path());
    }
}

// While a file moves, the backup job's progress handler is the session's OnWork (the job's
// file access installs it for the transfer). From the start of each transfer on it is timed,
// adding to `total`, or, quiet, unset: the job then reports no bytes and nothing repaints.
void WatchProgressHandler(TFtpClient& ftp, qint64& total, bool quiet) {
    ftp.OnWorkBegin = [&ftp, &total, quiet](TFtpClient*, TWorkMode, qint64) {
        if (!ftp.OnWork)
            return; // a listing: no handler of the job's
        if (quiet) {
            ftp.OnWork = nullptr;
            return;
        }
        ftp.OnWork = [&total, handler = ftp.OnWork](TFtpClient* sender, TWorkMode mode,
                                                    qint64 count) {
            QElapsedTimer timer;
            timer.start();
            handler(sender, mode, count);
            total += timer.nsecsElapsed();
        };
    };
}

void ClientBackup(TFtpClient& ftp, const QString& folder) {
    for (const auto& [remote, local] :
         {std::pair{"/etc/enigma2/", "enigma2"}, {"/etc/tuxbox/", "tuxbox"}}) {
        ftp.ChangeDirectory(QString::fromLatin1(remote));
        ftp.ListDirectory();
        QStringList names;
        for (const auto& item : ftp.ListingItems())
            if (item->ItemKind != kindDirectory)
                names << item->ItemName;
        for (const QString& name : names)
            ftp.DownloadFile(QString::fromLatin1(remote) + name,
                             BackupFolders::LocalFolder(folder, local) + name);
    }
    for (const BackupFolders::TFixedFile& file : BackupFolders::FixedFiles()) {
        if (ftp.RemoteFileSize(QString::fromLatin1(file.remotePath)) > 0)
            ftp.DownloadFile(QString::fromLatin1(file.remotePath),
                             BackupFolders::LocalFolder(folder, "cfg") +
                                 QString::fromLatin1(file.localName));
    }
}

int RunForm(const TTarget& target, int runs, bool quiet) {
    QTemporaryDir folder;
    TScriptedDialogs dialogs;
    TRecordingShellLauncher shell;
    TSilentMusic music;
    // The scratch folder stands in for the user's data folder too: the window's first start
    // writes its settings there, not into the home folder.
    TMainWindow form({dialogs, shell, music, folder.path(), folder.path()}, InstallFeatures);
    form.show();
    QDir().mkpath(folder.path());
    // The fields as the settings file would fill them.
    const QStringList fields{
        target.host, target.user, target.password, "80", QString::number(target.port), "23"};
    for (int i = 0; i < fields.size(); ++i)
        form.findChild<QWidget*>(QStringLiteral("Edit%1").arg(i + 1))
            ->setProperty("text", fields[i]);
    form.OnConnectClicked();
    if (!form.SettingsSession().Connected()) {
        std::fprintf(stderr, "connect failed\n");
        return 1;
    }
    form.Control<QPushButton>(QStringLiteral("Button3"))->click();
    qint64 progressNs = 0;
    WatchProgressHandler(form.SettingsSession(), progressNs, quiet);
    auto* backup = form.Control<QPushButton>(QStringLiteral("Button8"));
    for (int run = 0; run < runs; ++run) {
        EmptyLocalFolders(form.ProgramFolder());
        progressNs = 0;
        dialogs.Clear();
        dialogs.QueueAnswer(true);
        QElapsedTimer timer;
        timer.start();
        backup->click();
        const qint64 ns = timer.nsecsElapsed();
        if (!dialogs.Texts(TScriptedDialogs::TKind::Error).isEmpty()) {
            std::fprintf(stderr, "backup failed: %s\n",
                         qPrintable(dialogs.Texts(TScriptedDialogs::TKind::Error).join('\n')));
            return 1;
        }
        std::printf("ms=%.1f files=%d progress_ms=%.1f\n", ns / 1e6,
                    CountFiles(form.ProgramFolder()), progressNs / 1e6);
        std::fflush(stdout);
    }
    return 0;
}

int RunClient(const TTarget& target, int runs) {
    QTemporaryDir folder;
    const QString programFolder = QDir::toNativeSeparators(folder.path()) + QDir::separator();
    TFtpClient ftp;
    ftp.Host = target.host;
    ftp.Port = target.port;
    ftp.Username = target.user;
    ftp.Password = target.password;
    ftp.Passive = true;
    ftp.OpenSession();
    for (int run = 0; run < runs; ++run) {
        EmptyLocalFolders(programFolder);
        QElapsedTimer timer;
        timer.start();
        ClientBackup(ftp, programFolder);
        std::printf("ms=%.1f files=%d progress_ms=0\n", timer.nsecsElapsed() / 1e6,
                    CountFiles(programFolder));
        std::fflush(stdout);
    }
    ftp.CloseSession();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD RUNS form|quiet|client\n", argv[0]);
        return 2;
    }
    const TTarget target{QString::fromLocal8Bit(argv[1]), quint16(QByteArray(argv[2]).toUInt()),
                         QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
    const int runs = QByteArray(argv[5]).toInt();
    const QByteArray mode = argv[6];
    try {
        if (mode == "client")
            return RunClient(target, runs);
        return RunForm(target, runs, mode == "quiet");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
