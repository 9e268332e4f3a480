// The settings backup's steps: the two folders fetched file by file (each name the receiver
// lists checked before it becomes a local file name, each copy checked against the size the
// receiver gives), then the single files of the fixed table, and only a whole backup kept.

#include "receiver/jobs/SettingsBackupJob.h"

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/CopyCheck.h"
#include "receiver/jobs/PendingBackup.h"
#include "receiver/jobs/TransferReport.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// One run of the backup: the receiver, the host, the pending backup the files land in and
// the report of their bytes.
class TBackupRun {
public:
    TBackupRun(TFileAccess& files, TJobHost& host, const TSettingsBackupJob::TFileStarted& started,
               TPendingBackup& backup)
        : m_files(files)
        , m_host(host)
        , m_started(started)
        , m_backup(backup)
        , m_report(files, host) {}

    QStringList BackUpFolder(const QString& remoteFolder, const char* localName);
    void BackUpFixedFiles();

private:
    bool BackUpEntry(const QString& remoteFolder, const QString& localFolder,
                     const TRemoteEntry& entry);
    void Fetch(const QString& remotePath, const QString& localPath, qint64 knownSize);
    void CheckCopy(const QString& remotePath, const QString& localPath, qint64 knownSize);

    TFileAccess& m_files;
    TJobHost& m_host;
    const TSettingsBackupJob::TFileStarted& m_started;
    TPendingBackup& m_backup;
    TTransferReport m_report;
};

// The files of the folder in listing order; folders are passed over, symbolic links count as
// files and are fetched. The names fetched. A cancelled backup asks the receiver nothing more.
QStringList TBackupRun::BackUpFolder(const QString& remoteFolder, const char* localName) {
    const QString localFolder = m_backup.Folder(localName);
    QStringList fetched;
    if (m_host.Cancelled())
        return fetched;
    for (const TRemoteEntry& entry : m_files.List(remoteFolder)) {
        if (m_host.Cancelled())
            break;
        if (!entry.folder && BackUpEntry(remoteFolder, localFolder, entry))
            fetched << entry.name;
    }
    return fetched;
}

// The log line comes before the file is fetched, so the last line names the file a failure
// stopped at. A name the receiver lists is only ever a name inside the local folder: one that
// would point elsewhere is skipped and said so.
bool TBackupRun::BackUpEntry(const QString& remoteFolder, const QString& localFolder,
                             const TRemoteEntry& entry) {
    const QString& name = entry.name;
    if (!BackupFolders::IsPlainFileName(name)) {
        m_host.Log(remoteFolder + name + QStringLiteral(" skipped: not a plain file name"));
        return false;
    }
    if (m_started)
        m_started(remoteFolder, name);
    m_host.Log(remoteFolder + name + QStringLiteral(" Backed up"));
    m_host.Status(QStringLiteral("Backing up ") + remoteFolder + name);
    Fetch(remoteFolder + name, localFolder + name, entry.size);
    return true;
}

// The single files need no log line: one the receiver lacks (no size) or holds empty is
// passed over, and an older local copy of it stays in the latest. The listing of "/" is not
// consulted; receivers have always seen it before the sizes are asked, and the scripted
// dialogues of the window's tests expect it there.
void TBackupRun::BackUpFixedFiles() {
    if (m_host.Cancelled())
        return;
    m_files.List(QStringLiteral("/"));
    const QString cfg = m_backup.Folder("cfg");
    for (const BackupFolders::TFixedFile& file : BackupFolders::FixedFiles()) {
        if (m_host.Cancelled())
            return;
        const QString remotePath = QString::fromLatin1(file.remotePath);
        const qint64 size = m_files.Size(remotePath);
        if (size > 0)
            Fetch(remotePath, cfg + QString::fromLatin1(file.localName), size);
    }
}

// A copy the user cancelled halfway is not checked: the backup is not kept anyway.
void TBackupRun::Fetch(const QString& remotePath, const QString& localPath, qint64 knownSize) {
    m_report.Begin(remotePath, knownSize);
    m_files.Get(remotePath, localPath);
    m_report.End();
    if (!m_host.Cancelled())
        CheckCopy(remotePath, localPath, knownSize);
}

// Checked against the size the receiver gave before the download. When that does not
// match, the receiver is asked once more: a file it rewrote in between (enigma2 writes its
// settings whenever it likes) is whole all the same. A receiver that gives no size at all
// leaves nothing to check against.
void TBackupRun::CheckCopy(const QString& remotePath, const QString& localPath, qint64 knownSize) {
    if (knownSize >= 0 && CopyHoldsRemoteSize(localPath, knownSize))
        return;
    const qint64 now = m_files.Size(remotePath);
    if (now < 0 && knownSize < 0)
        return;
    if (now >= 0 && CopyHoldsRemoteSize(localPath, now))
        return;
    const QString line = remotePath + QStringLiteral(" differs in size: receiver ") +
                         QString::number(now >= 0 ? now : knownSize) +
                         QStringLiteral(" bytes, copy ") +
                         QString::number(QFileInfo(localPath).size()) + QStringLiteral(" bytes");
    m_host.Log(line);
    m_backup.AddShortCopy(line);
}

} // namespace

TSettingsBackupJob::TSettingsBackupJob(TFileAccess& files, TJobHost& host, QString dataFolder)
    : m_files(files)
    , m_host(host)
    , m_dataFolder(std::move(dataFolder)) {}

// A cancelled transfer may raise: the host's cancel, not the error, then ends the backup.
TBackupOutcome TSettingsBackupJob::Run() {
    TPendingBackup backup(m_dataFolder, QDateTime::currentDateTime());
    TBackupOutcome outcome;
    try {
        TBackupRun run(m_files, m_host, m_fileStarted, backup);
        outcome.enigma2 = run.BackUpFolder(QStringLiteral("/etc/enigma2/"), "enigma2");
        outcome.tuxbox = run.BackUpFolder(QStringLiteral("/etc/tuxbox/"), "tuxbox");
        run.BackUpFixedFiles();
    } catch (...) {
        if (!m_host.Cancelled())
            throw;
    }
    outcome.shortCopies = backup.ShortCopies();
    if (!outcome.shortCopies.isEmpty() || m_host.Cancelled())
        return outcome;
    outcome.datedFolder = backup.Keep();
    outcome.kept = true;
    m_host.Log(QStringLiteral("Backup kept in ") + outcome.datedFolder);
    return outcome;
}
