// The restore: the local backup written back to the receiver over the settings session. It creates
// or replaces receiver files and never removes one the backup lacks.

#include "app/MainWindow.h"
#include "features/BackupFolders.h"
#include "features/SettingsPanel.h"
#include "ftp/client/FtpClient.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

const QString kRestored =
    QStringLiteral("Settings restored now reboot receiver by powering off and on");

} // namespace

void TSettingsPanel::OnRestoreClicked() {
    m_progressBar->setValue(0);
    m_enigma2List->clear();
    m_tuxboxList->clear();
    if (!m_window.Dialogs().AskYesNo(
            QStringLiteral("This will Restore your Settings from your local HDD to Receiver Do "
                           "you want to continue?")))
        return;
    const TFeatureRun run = FeatureRun();
    run.Run([&] {
        m_statusLabel->setText(QStringLiteral("Restoring settings please wait"));
        BackupFolders::AppendPlainFiles(m_enigma2List, Folder("enigma2"));
        BackupFolders::AppendPlainFiles(m_tuxboxList, Folder("tuxbox"));
        if (!LocalFoldersHoldFiles())
            return;
        run.Lock(TKeepAliveMode::kamSettingsBusy);
        Restore();
    });
}

// Both local folders must hold files before anything is sent; the enigma2 folder is checked
// first. An empty one ends the restore with the panel usable and the keep-alive unchanged.
bool TSettingsPanel::LocalFoldersHoldFiles() {
    for (const auto& [list, name] :
         {std::pair{m_enigma2List, "enigma2"}, {m_tuxboxList, "tuxbox"}}) {
        if (list->count() > 0)
            continue;
        m_window.Dialogs().ShowInformation(QString::fromLatin1(name) +
                                           QStringLiteral(" folder empty in ") + Folder(name));
        m_window.SetControlPanelEnabled(true);
        SetOwnButtonsEnabled(true);
        m_statusLabel->clear();
        return false;
    }
    return true;
}

void TSettingsPanel::Restore() {
    RestoreFolder(QStringLiteral("/etc/enigma2/"), "enigma2", m_enigma2List);
    m_enigma2List->repaint();
    RestoreFolder(QStringLiteral("/etc/tuxbox/"), "tuxbox", m_tuxboxList);
    m_tuxboxList->repaint();
    m_progressBar->setValue(0);
    RestoreFixedFiles();
    FinishRestore();
}

// The listing before the uploads is not consulted: every local file goes up.
void TSettingsPanel::RestoreFolder(const QString& remoteFolder, const char* localName,
                                   const QListWidget* list) {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ChangeDirectory(remoteFolder);
    ftp.ListDirectory();
    const QString localFolder = Folder(localName);
    for (const QString& name : BackupFolders::Names(list))
        ftp.UploadFile(localFolder + name, remoteFolder + name, false);
}

// A single file goes back when the backup holds it, empty or not.
void TSettingsPanel::RestoreFixedFiles() {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ListDirectory();
    const QString cfg = Folder("cfg");
    for (const BackupFolders::TFixedFile& file : BackupFolders::FixedFiles()) {
        const QString localPath = cfg + QString::fromLatin1(file.localName);
        if (QFileInfo(localPath).isFile())
            ftp.UploadFile(localPath, QString::fromLatin1(file.remotePath), false);
    }
}

// The box has no full stop, the Information list line has one.
void TSettingsPanel::FinishRestore() {
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
    m_window.Dialogs().ShowInformation(kRestored);
    m_window.Log(kRestored + QLatin1Char('.'));
    RefreshLocalLists();
    m_progressBar->setValue(0);
    m_statusLabel->clear();
    SetOwnButtonsEnabled(true);
    m_window.SetControlPanelEnabled(true);
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}
