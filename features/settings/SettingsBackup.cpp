// The backup from the panel: the receiver's enigma2 and tuxbox folders and its single key and
// configuration files copied into a dated backup by the backup job over the settings
// session. Only a whole backup is kept and copied over the latest folders the panel shows;
// there a backup creates or overwrites files and never deletes one, so files the receiver no
// longer has stay in the latest.

#include "app/MainWindow.h"
#include "features/settings/SettingsPanel.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/jobs/SettingsBackupJob.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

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

// The lists grow with each file as it comes.
void TSettingsPanel::Backup() {
    TFtpFileAccess files(m_window.SettingsSession());
    TSettingsBackupJob job(files, *m_host, BackupFolder());
    job.SetFileStarted([this](const QString& remoteFolder, const QString& name) {
        (remoteFolder == QLatin1String("/etc/enigma2/") ? m_enigma2List : m_tuxboxList)
            ->addItem(name);
    });
    const TBackupOutcome outcome = job.Run();
    if (outcome.kept)
        FinishBackup();
    else if (!outcome.shortCopies.isEmpty())
        FinishShortBackup(outcome.shortCopies.size());
    else
        ReturnToIdle();
}

void TSettingsPanel::FinishBackup() {
    ReturnToIdle();
    m_window.Dialogs().ShowInformation(
        QStringLiteral("Settings Saved to enigma2 tuxbox and cfg folders in ") + BackupFolder());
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
        BackupFolder() + QStringLiteral(" stays as it was; try the backup again."));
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
