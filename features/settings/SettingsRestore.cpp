// The restore: a backup written back to the receiver over the settings session. The user
// picks the backup (the latest by default, or a dated one) and sees which of its files
// differ from the receiver before anything is written; when nothing differs, nothing is
// written. It creates or replaces receiver files and never removes one the backup lacks.

#include "app/MainWindow.h"
#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/BackupHistory.h"
#include "receiver/jobs/RestoreDifferences.h"
#include "features/settings/SettingsPanel.h"
#include "ftp/client/FtpClient.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

QStringList ListNames(const QListWidget* list) {
    QStringList names;
    names.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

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
    const std::optional<QString> backup = ChooseBackup();
    if (!backup)
        return;
    const TFeatureRun run = FeatureRun();
    run.Run([&] {
        m_statusLabel->setText(QStringLiteral("Restoring settings please wait"));
        m_enigma2List->addItems(BackupFolders::PlainFiles(FolderIn(*backup, "enigma2")));
        m_tuxboxList->addItems(BackupFolders::PlainFiles(FolderIn(*backup, "tuxbox")));
        if (!LocalFoldersHoldFiles(*backup))
            return;
        run.Lock(TKeepAliveMode::kamSettingsBusy);
        if (ConfirmDifferences(*backup))
            Restore(*backup);
    });
}

// The latest is offered first and chosen at first; the dated backups follow, newest first.
// With no dated backup there is nothing to choose. The folder the chosen backup's enigma2,
// tuxbox and cfg lie in; nothing when the user cancelled.
std::optional<QString> TSettingsPanel::ChooseBackup() {
    const QString programFolder = m_window.ProgramFolder();
    const QStringList dated = BackupHistory::Backups(programFolder);
    if (dated.isEmpty())
        return programFolder;
    TChoiceOptions options;
    options.title = QStringLiteral("Restore Settings to Receiver");
    options.text = QStringLiteral("Which backup do you want to restore?");
    options.items << QStringLiteral("Latest backup (") + programFolder + u')';
    options.items << dated;
    options.objectName = QStringLiteral("BackupChooser");
    const std::optional<int> chosen = m_window.Dialogs().Choose(options);
    if (!chosen)
        return std::nullopt;
    if (*chosen == 0)
        return programFolder;
    return BackupHistory::HistoryFolder(programFolder) + dated[*chosen - 1] + QDir::separator();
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
bool TSettingsPanel::ConfirmDifferences(const QString& backup) {
    const QStringList differences = RestoreDifferences::Find(
        m_window.SettingsSession(),
        RestoreDifferences::Plan(backup, ListNames(m_enigma2List),
                                 ListNames(m_tuxboxList)));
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
    if (m_window.Dialogs().AskYesNoAbout(question, differences))
        return true;
    ReturnToIdle();
    return false;
}

void TSettingsPanel::Restore(const QString& backup) {
    RestoreFolder(QStringLiteral("/etc/enigma2/"), FolderIn(backup, "enigma2"), m_enigma2List);
    m_enigma2List->repaint();
    RestoreFolder(QStringLiteral("/etc/tuxbox/"), FolderIn(backup, "tuxbox"), m_tuxboxList);
    m_tuxboxList->repaint();
    m_progressBar->setValue(0);
    RestoreFixedFiles(FolderIn(backup, "cfg"));
    FinishRestore();
}

// The listing before the uploads is not consulted: every local file goes up.
void TSettingsPanel::RestoreFolder(const QString& remoteFolder, const QString& localFolder,
                                   const QListWidget* list) {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ChangeDirectory(remoteFolder);
    ftp.ListDirectory();
    for (const QString& name : ListNames(list))
        ftp.UploadFile(localFolder + name, remoteFolder + name, false);
}

// A single file goes back when the backup holds it, empty or not.
void TSettingsPanel::RestoreFixedFiles(const QString& cfg) {
    TFtpClient& ftp = m_window.SettingsSession();
    ftp.ChangeDirectory(QStringLiteral("/"));
    ftp.ListDirectory();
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
