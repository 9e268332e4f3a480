// The settings restore's steps: the backups to choose from, what differs from the receiver,
// and the writing, folder files first and then the single files of the fixed table.

#include "receiver/jobs/SettingsRestoreJob.h"

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/BackupHistory.h"
#include "receiver/jobs/RestoreDifferences.h"
#include "receiver/jobs/TransferReport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The box a window shows has no full stop, the log line has one.
const QString kRestored =
    QStringLiteral("Settings restored now reboot receiver by powering off and on.");

void Send(TFileAccess& files, TTransferReport& report, const QString& localPath,
          const QString& remotePath) {
    report.Begin(remotePath, QFileInfo(localPath).size());
    files.Put(localPath, remotePath);
    report.End();
}

// A transfer the host cancelled may raise: the cancel, not the error, then ends the step.
template <typename Step> void WhileNotCancelled(TJobHost& host, Step&& step) {
    try {
        step();
    } catch (...) {
        if (!host.Cancelled())
            throw;
    }
}

// Every file of the plan goes up, whether it differs or not: the differences were for the
// user to see. Each folder is entered from "/" first, as receivers have always seen it; the
// listing that used to follow was never consulted and is no longer asked for.
void WritePlan(TFileAccess& files, TJobHost& host, TTransferReport& report,
               const QString& backupFolder) {
    const RestoreDifferences::TRestorePlan plan = RestoreDifferences::Plan(
        backupFolder,
        BackupFolders::PlainFiles(BackupFolders::LocalFolder(backupFolder, "enigma2")),
        BackupFolders::PlainFiles(BackupFolders::LocalFolder(backupFolder, "tuxbox")));
    for (const RestoreDifferences::TFolderPlan& folder : plan.folders) {
        files.EnterFolder(QStringLiteral("/"));
        files.EnterFolder(folder.remoteFolder);
        for (const QString& name : folder.names) {
            if (host.Cancelled())
                return;
            Send(files, report, folder.localFolder + name, folder.remoteFolder + name);
        }
    }
    // A single file goes back when the backup holds it, empty or not.
    files.EnterFolder(QStringLiteral("/"));
    for (const RestoreDifferences::TSingleFile& file : plan.singles) {
        if (host.Cancelled())
            return;
        Send(files, report, file.localPath, file.remotePath);
    }
    host.Log(kRestored);
}

} // namespace

QList<TBackupChoice> BackupChoices(const QString& dataFolder) {
    QList<TBackupChoice> choices{
        {QStringLiteral("Latest backup (") + dataFolder + u')', dataFolder}};
    const QString history = BackupHistory::HistoryFolder(dataFolder);
    for (const QString& name : BackupHistory::Backups(dataFolder))
        choices.append({name, history + name + QDir::separator()});
    return choices;
}

TSettingsRestoreJob::TSettingsRestoreJob(TFileAccess& files, TJobHost& host, QString backupFolder)
    : m_files(files)
    , m_host(host)
    , m_backupFolder(std::move(backupFolder)) {}

QStringList TSettingsRestoreJob::Enigma2Files() const {
    return BackupFolders::PlainFiles(BackupFolders::LocalFolder(m_backupFolder, "enigma2"));
}

QStringList TSettingsRestoreJob::TuxboxFiles() const {
    return BackupFolders::PlainFiles(BackupFolders::LocalFolder(m_backupFolder, "tuxbox"));
}

QStringList TSettingsRestoreJob::Differences() {
    TTransferReport report(m_files, m_host);
    QStringList lines;
    WhileNotCancelled(m_host, [&] {
        lines = RestoreDifferences::Find(
            m_files, RestoreDifferences::Plan(m_backupFolder, Enigma2Files(), TuxboxFiles()),
            [&report](const QString& remotePath, qint64 size) { report.Begin(remotePath, size); });
    });
    return lines;
}

void TSettingsRestoreJob::Write() {
    TTransferReport report(m_files, m_host);
    WhileNotCancelled(m_host, [&] { WritePlan(m_files, m_host, report, m_backupFolder); });
}
