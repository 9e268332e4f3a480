// The backup: the receiver's enigma2 and tuxbox folders and its single key and configuration
// files copied into the local backup over the settings session. A backup creates or overwrites
// local files and never deletes one, so files the receiver no longer has stay in the backup.

#include "app/MainWindow.h"
#include "features/BackupFolders.h"
#include "features/SettingsPanel.h"
#include "ftp/client/FtpClient.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

// The names of a listing's entries that are not folders, in listing order. Symbolic links
// count as files and are fetched.
QStringList FileEntries(TFtpClient& ftp) {
    QStringList names;
    for (const auto& item : ftp.ListingItems()) {
        if (item->ItemKind != kindDirectory)
            names << item->ItemName;
    }
    return names;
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
    BackUpFolder(QStringLiteral("/etc/enigma2/"), "enigma2", m_enigma2List);
    BackUpFolder(QStringLiteral("/etc/tuxbox/"), "tuxbox", m_tuxboxList);
    BackUpFixedFiles();
    FinishBackup();
}

void TSettingsPanel::BackUpFolder(const QString& remoteFolder, const char* localName,
                                  QListWidget* list) {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(remoteFolder);
    ftp.ListDirectory();
    const QString localFolder = Folder(localName);
    for (const QString& name : FileEntries(ftp))
        BackUpEntry(remoteFolder, localFolder, name, list);
}

// The log line comes before the file is fetched, so the last line names the file a failure
// stopped at. A name the receiver lists is only ever a name inside the local folder: one that
// would point elsewhere is skipped and said so.
void TSettingsPanel::BackUpEntry(const QString& remoteFolder, const QString& localFolder,
                                 const QString& name, QListWidget* list) {
    if (!BackupFolders::IsPlainFileName(name)) {
        m_window.Log(remoteFolder + name + QStringLiteral(" skipped: not a plain file name"));
        return;
    }
    list->addItem(name);
    m_window.Log(remoteFolder + name + QStringLiteral(" Backed up"));
    m_statusLabel->setText(QStringLiteral("Backing up ") + remoteFolder + name);
    m_window.SettingsSession().DownloadFile(remoteFolder + name, localFolder + name, true, false);
    LetMessagesRun();
}

// The single files need no log line: one the receiver lacks (no size) or holds empty is
// passed over, and an older local copy of it stays.
void TSettingsPanel::BackUpFixedFiles() {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ListDirectory();
    const QString cfg = Folder("cfg");
    for (const BackupFolders::TFixedFile& file : BackupFolders::FixedFiles()) {
        const QString remotePath = QString::fromLatin1(file.remotePath);
        if (ftp.RemoteFileSize(remotePath) > 0)
            ftp.DownloadFile(remotePath, cfg + QString::fromLatin1(file.localName), true, false);
    }
}

void TSettingsPanel::FinishBackup() {
    m_progressBar->setValue(0);
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
    RefreshLocalLists();
    m_progressBar->setValue(0);
    m_statusLabel->clear();
    SetOwnButtonsEnabled(true);
    m_window.SetControlPanelEnabled(true);
    RefreshCfgList();
    m_window.Dialogs().ShowInformation(
        QStringLiteral("Settings Saved to enigma2 tuxbox and cfg folders in ") +
        m_window.ProgramFolder());
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}
