// The restore from the panel: a backup written back to the receiver by the restore job over
// the settings session. The user picks the backup (the latest by default, or a dated one)
// and sees which of its files differ from the receiver before anything is written; when
// nothing differs, nothing is written. It creates or replaces receiver files and never
// removes one the backup lacks.

#include "app/MainWindow.h"
#include "features/settings/SettingsPanel.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/jobs/ReceiverBackups.h"
#include "receiver/jobs/SettingsRestoreJob.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

void TSettingsPanel::OnRestoreClicked() {
    m_progressBar->setValue(0);
    m_enigma2List->clear();
    m_tuxboxList->clear();
    if (!m_window.Dialogs().AskYesNo(
            QStringLiteral("This will Restore your Settings from your local HDD to Receiver Do "
                           "you want to continue?")))
        return;
    const std::optional<QString> backup = ChooseBackup();
    if (!backup)
        return;
    const TFeatureRun run = FeatureRun();
    run.Run([&] {
        m_statusLabel->setText(QStringLiteral("Restoring settings please wait"));
        TFtpFileAccess files(m_window.SettingsSession());
        TSettingsRestoreJob job(files, *m_host, *backup);
        m_enigma2List->addItems(job.Enigma2Files());
        m_tuxboxList->addItems(job.TuxboxFiles());
        if (!LocalFoldersHoldFiles(*backup))
            return;
        run.Lock(TKeepAliveMode::kamSettingsBusy);
        if (!ConfirmDifferences(job))
            return;
        job.Write();
        FinishRestore();
    });
}

// The latest is offered first and chosen at first; the dated backups follow, newest first.
// With no dated backup there is nothing to choose. The folder the chosen backup's enigma2,
// tuxbox and cfg lie in; nothing when the user cancelled.
std::optional<QString> TSettingsPanel::ChooseBackup() {
    const QList<TBackupChoice> choices =
        ReceiverBackups::Choices(m_window.ProgramFolder(), m_window.CurrentReceiver());
    if (choices.size() == 1)
        return choices.front().folder;
    QStringList labels;
    for (const TBackupChoice& choice : choices)
        labels << choice.label;
    m_host->SetChoiceBox(QStringLiteral("BackupChooser"),
                         QStringLiteral("Restore Settings to Receiver"));
    const std::optional<int> chosen =
        m_host->Choose(QStringLiteral("Which backup do you want to restore?"), labels);
    if (!chosen || *chosen < 0 || *chosen >= choices.size())
        return std::nullopt;
    return choices[*chosen].folder;
}

// Both local folders must hold files before anything is sent; the enigma2 folder is checked
// first. An empty one ends the restore with the panel usable and the keep-alive unchanged.
bool TSettingsPanel::LocalFoldersHoldFiles(const QString& backup) {
    for (const auto& [list, name] :
         {std::pair{m_enigma2List, "enigma2"}, {m_tuxboxList, "tuxbox"}}) {
        if (list->count() > 0)
            continue;
        m_window.Dialogs().ShowInformation(QString::fromLatin1(name) +
                                           QStringLiteral(" folder empty in ") +
                                           FolderIn(backup, name));
        m_window.SetControlPanelEnabled(true);
        SetOwnButtonsEnabled(true);
        m_statusLabel->clear();
        return false;
    }
    return true;
}

// Nothing is written before the user has seen what would change and agreed; a backup the
// receiver already holds is not written at all.
bool TSettingsPanel::ConfirmDifferences(TSettingsRestoreJob& job) {
    const QStringList differences = job.Differences();
    if (differences.isEmpty()) {
        ReturnToIdle();
        m_window.Log(QStringLiteral("Nothing differs: nothing restored"));
        m_window.Dialogs().ShowInformation(
            QStringLiteral("Nothing differs: the receiver already holds this backup's files. "
                           "Nothing was written."));
        return false;
    }
    const QString question =
        QString::number(differences.size()) +
        QString::fromLatin1(differences.size() == 1 ? " file differs" : " files differ") +
        QStringLiteral(" from the receiver. Write the backup to the receiver?");
    if (m_host->AskYesNo(question, differences))
        return true;
    ReturnToIdle();
    return false;
}

// The job logged the closing line; the box has it without its full stop.
void TSettingsPanel::FinishRestore() {
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
    m_window.Dialogs().ShowInformation(
        QStringLiteral("Settings restored now reboot receiver by powering off and on"));
    RefreshLocalLists();
    m_progressBar->setValue(0);
    m_statusLabel->clear();
    SetOwnButtonsEnabled(true);
    m_window.SetControlPanelEnabled(true);
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}
