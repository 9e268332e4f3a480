// The backup: the receiver's enigma2 and tuxbox folders and its single key and configuration
// files copied into a dated backup over the settings session, each copy checked against the
// size the receiver gives. Only a whole backup is kept and copied over the latest folders the
// panel shows; there a backup creates or overwrites files and never deletes one, so files the
// receiver no longer has stay in the latest.

#include "app/MainWindow.h"
#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/CopyCheck.h"
#include "receiver/jobs/PendingBackup.h"
#include "features/settings/SettingsPanel.h"
#include "ftp/client/FtpClient.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

// An entry of a receiver folder to fetch: its name and the size its listing gave (-1: none,
// as for a symbolic link, whose listed size is the link's own).
struct TRemoteFile {
    QString name;
    qint64 listedSize = -1;
};

namespace {

// The entries of a listing that are not folders, in listing order. Symbolic links count as
// files and are fetched.
QList<TRemoteFile> FileEntries(TFtpClient& ftp) {
    QList<TRemoteFile> files;
    for (const auto& item : ftp.ListingItems()) {
        if (item->ItemKind == kindDirectory)
            continue;
        const bool sized = item->ItemKind == kindFile && item->SizeKnown;
        files.append({item->ItemName, sized ? item->ItemSize : -1});
    }
    return files;
}

} // namespace

void TSettingsPanel::OnBackupClicked() {
    m_progressBar->setValue(0);
    m_enigma2List->clear();
    m_tuxboxList->clear();
    if (!m_window.Dialogs().AskYesNo(
            QStringLiteral("This will Backup your Settings from Receiver to your local HDD Do you "
                           "want to continue?")))
        return;
    const TFeatureRun run = FeatureRun();
    run.Run([&] {
        m_statusLabel->setText(QStringLiteral("Backing up settings please wait"));
        run.Lock(TKeepAliveMode::kamSettingsBusy);
        Backup();
    });
}

void TSettingsPanel::Backup() {
    TPendingBackup backup(m_window.ProgramFolder(), QDateTime::currentDateTime());
    BackUpFolder(backup, QStringLiteral("/etc/enigma2/"), "enigma2", m_enigma2List);
    BackUpFolder(backup, QStringLiteral("/etc/tuxbox/"), "tuxbox", m_tuxboxList);
    BackUpFixedFiles(backup);
    if (!backup.ShortCopies().isEmpty())
        return FinishShortBackup(backup.ShortCopies().size());
    const QString dated = backup.Keep();
    m_window.Log(QStringLiteral("Backup kept in ") + dated);
    FinishBackup();
}

void TSettingsPanel::BackUpFolder(TPendingBackup& backup, const QString& remoteFolder,
                                  const char* localName, QListWidget* list) {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(remoteFolder);
    ftp.ListDirectory();
    const QString localFolder = backup.Folder(localName);
    for (const TRemoteFile& file : FileEntries(ftp))
        BackUpEntry(backup, remoteFolder, localFolder, file, list);
}

// The log line comes before the file is fetched, so the last line names the file a failure
// stopped at. A name the receiver lists is only ever a name inside the local folder: one that
// would point elsewhere is skipped and said so.
void TSettingsPanel::BackUpEntry(TPendingBackup& backup, const QString& remoteFolder,
                                 const QString& localFolder, const TRemoteFile& file,
                                 QListWidget* list) {
    const QString& name = file.name;
    if (!BackupFolders::IsPlainFileName(name)) {
        m_window.Log(remoteFolder + name + QStringLiteral(" skipped: not a plain file name"));
        return;
    }
    list->addItem(name);
    m_window.Log(remoteFolder + name + QStringLiteral(" Backed up"));
    m_statusLabel->setText(QStringLiteral("Backing up ") + remoteFolder + name);
    m_window.SettingsSession().DownloadFile(remoteFolder + name, localFolder + name, true, false);
    CheckCopy(backup, remoteFolder + name, localFolder + name, file.listedSize);
    LetMessagesRun();
}

// The single files need no log line: one the receiver lacks (no size) or holds empty is
// passed over, and an older local copy of it stays in the latest.
void TSettingsPanel::BackUpFixedFiles(TPendingBackup& backup) {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ListDirectory();
    const QString cfg = backup.Folder("cfg");
    for (const BackupFolders::TFixedFile& file : BackupFolders::FixedFiles()) {
        const QString remotePath = QString::fromLatin1(file.remotePath);
        const qint64 size = ftp.RemoteFileSize(remotePath);
        if (size <= 0)
            continue;
        const QString localPath = cfg + QString::fromLatin1(file.localName);
        ftp.DownloadFile(remotePath, localPath, true, false);
        CheckCopy(backup, remotePath, localPath, size);
    }
}

// Checked against the size the receiver gave before the download. When that does not
// match, the receiver is asked once more: a file it rewrote in between (enigma2 writes its
// settings whenever it likes) is whole all the same. A receiver that gives no size at all
// leaves nothing to check against.
void TSettingsPanel::CheckCopy(TPendingBackup& backup, const QString& remotePath,
                               const QString& localPath, qint64 knownSize) {
    if (knownSize >= 0 && CopyHoldsRemoteSize(localPath, knownSize))
        return;
    const qint64 now = m_window.SettingsSession().RemoteFileSize(remotePath);
    if (now < 0 && knownSize < 0)
        return;
    if (now >= 0 && CopyHoldsRemoteSize(localPath, now))
        return;
    const QString line = remotePath + QStringLiteral(" differs in size: receiver ") +
                         QString::number(now >= 0 ? now : knownSize) +
                         QStringLiteral(" bytes, copy ") +
                         QString::number(QFileInfo(localPath).size()) + QStringLiteral(" bytes");
    m_window.Log(line);
    backup.AddShortCopy(line);
}

void TSettingsPanel::FinishBackup() {
    ReturnToIdle();
    m_window.Dialogs().ShowInformation(
        QStringLiteral("Settings Saved to enigma2 tuxbox and cfg folders in ") +
        m_window.ProgramFolder());
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}

// The backup was not kept; the lists show the latest, which stays as it was.
void TSettingsPanel::FinishShortBackup(qsizetype shortCopies) {
    ReturnToIdle();
    m_window.Dialogs().ShowInformation(
        QStringLiteral("Backup not kept: ") + QString::number(shortCopies) +
        QString::fromLatin1(shortCopies == 1 ? " file differs" : " files differ") +
        QStringLiteral(" in size from the receiver (see the Information list). The latest "
                       "backup in ") +
        m_window.ProgramFolder() + QStringLiteral(" stays as it was; try the backup again."));
}

void TSettingsPanel::ReturnToIdle() {
    m_progressBar->setValue(0);
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
    RefreshLocalLists();
    m_progressBar->setValue(0);
    m_statusLabel->clear();
    SetOwnButtonsEnabled(true);
    m_window.SetControlPanelEnabled(true);
    RefreshCfgList();
}
