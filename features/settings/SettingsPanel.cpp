// The Settings Backup panel's controls, its lists of the latest backup, and how it shows the
// progress of its jobs.

#include "features/settings/SettingsPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/ReceiverBackups.h"

#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

TSettingsPanel::TSettingsPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    BuildControls();
    TWindowJobView view;
    view.statusLabel = m_statusLabel;
    view.progress = [this](const TJobProgress& progress) { OnJobProgress(progress); };
    view.painted = {m_enigma2List, m_tuxboxList, m_backupButton, m_restoreButton, m_progressBar};
    m_host = std::make_unique<TWindowJobHost>(m_window, std::move(view));
    ConnectHandlers();
}

void TSettingsPanel::BuildControls() {
    QGroupBox* group = m_window.AddFeaturePanel(QStringLiteral("SettingsPanel"),
                                                QStringLiteral("Settings Backup"));
    group->setObjectName(QStringLiteral("GroupBox5"));
    NewLabel(group, "Label10", QStringLiteral("/etc/enigma2 files:"), {8, 22});
    NewLabel(group, "Label11", QStringLiteral("/etc/tuxbox files:"), {228, 22});
    NewLabel(group, "Label13", QStringLiteral("other files:"), {448, 22});
    m_enigma2List = NewControl<QListWidget>(group, "ListBox2", {8, 40, 212, 196});
    m_tuxboxList = NewControl<QListWidget>(group, "ListBox3", {228, 40, 212, 196});
    m_otherFilesList = NewControl<QListWidget>(group, "FileListBox3", {448, 40, 216, 196});
    // One line of text per row: the lists need not measure every row again as a backup adds
    // hundreds of them one by one.
    for (QListWidget* list : {m_enigma2List, m_tuxboxList, m_otherFilesList})
        list->setUniformItemSizes(true);
    m_backupButton =
        NewControl<QPushButton>(group, "Button8", {8, 246, 320, 25},
                                QStringLiteral("Backup Receiver Settings to Local HDD"));
    m_restoreButton = NewControl<QPushButton>(group, "Button9", {344, 246, 320, 25},
                                              QStringLiteral("Restore Settings to Receiver"));
    m_progressBar = NewControl<QProgressBar>(group, "ProgressBar1", {8, 284, 656, 18});
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_statusLabel =
        NewControl<QLabel>(group, "Label7", {8, 312, 656, 18}, QStringLiteral("Label7"));
    // The three lists share the growth; the buttons share it below them.
    constexpr double kThird = 1.0 / 3;
    AnchorChildren(group, {
                              {"Label11", {kThird, 0, kThird, 0}},
                              {"Label13", {2 * kThird, 0, 2 * kThird, 0}},
                              {"ListBox2", {0, 0, kThird, 1}},
                              {"ListBox3", {kThird, 0, 2 * kThird, 1}},
                              {"FileListBox3", {2 * kThird, 0, 1, 1}},
                              {"Button8", {0, 1, 0.5, 1}},
                              {"Button9", {0.5, 1, 1, 1}},
                              {"ProgressBar1", Anchor::kBottomWide},
                              {"Label7", Anchor::kBottomWide},
                          });
}

void TSettingsPanel::ConnectHandlers() {
    m_window.SetPanelHooks(QStringLiteral("SettingsPanel"), [this] { OnPanelShowing(); }, {});
    m_window.OnClick(m_backupButton, [this] { OnBackupClicked(); });
    m_window.OnClick(m_restoreButton, [this] { OnRestoreClicked(); });
}

TFeatureRun TSettingsPanel::FeatureRun() const {
    return TFeatureRun(m_window, {{m_backupButton, m_restoreButton}, m_statusLabel});
}

// Before the connection-field check, so the lists show the local backup even when the check
// keeps the panel hidden.
void TSettingsPanel::OnPanelShowing() {
    RefreshCfgList();
    RefreshLocalLists();
}

// The bar shows the byte count itself, not a share: it is full once 100 bytes have moved, and
// when a file's transfer has ended (done has reached its total).
void TSettingsPanel::OnJobProgress(const TJobProgress& progress) {
    SetOwnButtonsEnabled(false);
    const auto low32 = static_cast<qint32>(static_cast<quint32>(progress.done));
    const bool ended = progress.total >= 0 && progress.done >= progress.total;
    m_progressBar->setValue(
        ended ? m_progressBar->maximum()
              : std::clamp(low32, m_progressBar->minimum(), m_progressBar->maximum()));
}

void TSettingsPanel::RefreshLocalLists() {
    m_enigma2List->clear();
    m_tuxboxList->clear();
    m_enigma2List->addItems(BackupFolders::PlainFiles(Folder("enigma2")));
    m_tuxboxList->addItems(BackupFolders::PlainFiles(Folder("tuxbox")));
}

void TSettingsPanel::RefreshCfgList() {
    m_otherFilesList->clear();
    m_otherFilesList->addItems(BackupFolders::PlainFiles(Folder("cfg")));
    m_otherFilesList->repaint();
}

void TSettingsPanel::SetOwnButtonsEnabled(bool enabled) {
    m_backupButton->setEnabled(enabled);
    m_restoreButton->setEnabled(enabled);
}

// The lists show the current receiver's latest backup.
QString TSettingsPanel::Folder(const char* name) const {
    return FolderIn(
        ReceiverBackups::LatestFolder(m_window.ProgramFolder(), m_window.CurrentReceiver()), name);
}

// Where a backup of the current receiver goes: its own folder.
QString TSettingsPanel::BackupFolder() const {
    return ReceiverBackups::Folder(m_window.ProgramFolder(), m_window.CurrentReceiver());
}

QString TSettingsPanel::FolderIn(const QString& backup, const char* name) {
    return BackupFolders::LocalFolder(backup, name);
}
