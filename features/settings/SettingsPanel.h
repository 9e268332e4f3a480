#pragma once

// The Settings Backup panel: the receiver's channel and key files copied into a dated backup
// and, when whole, over the latest backup's enigma2, tuxbox and cfg folders (m_backupButton,
// the backup), and put back from the latest or a dated backup of the user's choice once the
// user has seen what differs (m_restoreButton, the restore), over the settings session. The
// jobs do the work (receiver/jobs); the panel asks them, shows what they tell and ask through
// its job host, and its lists show what the latest folders hold.

#include "app/FeatureRun.h"
#include "features/common/WindowJobHost.h"

#include <QObject>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TMainWindow;
class TSettingsRestoreJob;

class TSettingsPanel : public QObject {
    Q_OBJECT

public:
    explicit TSettingsPanel(TMainWindow& form);

    // --- handlers (public so tests can drive them like the event loop) ---

    void OnPanelShowing();   // refreshes the lists before the panel is shown
    void OnBackupClicked();  // backup
    void OnRestoreClicked(); // restore
    // The bytes of the job's transfer: the bar, the buttons locked.
    void OnJobProgress(const TJobProgress& progress);

    // What the panel's jobs tell and ask.
    TWindowJobHost& JobHost() { return *m_host; }

private:
    void BuildControls();
    void ConnectHandlers();
    TFeatureRun FeatureRun() const;

    // Backup steps.
    void Backup();
    void FinishBackup();
    void FinishShortBackup(qsizetype shortCopies);
    // Bar at 0, no status, the lists showing the latest, every button enabled, keep-alive idle.
    void ReturnToIdle();

    // Restore steps; backup is the folder holding the chosen backup's enigma2, tuxbox, cfg.
    std::optional<QString> ChooseBackup();
    bool LocalFoldersHoldFiles(const QString& backup);
    bool ConfirmDifferences(TSettingsRestoreJob& job);
    void FinishRestore();

    // The lists show the local enigma2 and tuxbox folders, the file list the cfg folder.
    void RefreshLocalLists();
    void RefreshCfgList();
    void SetOwnButtonsEnabled(bool enabled);
    // The latest backup's folder of that name, and the folder of that name in a backup.
    QString Folder(const char* name) const;
    QString BackupFolder() const;
    static QString FolderIn(const QString& backup, const char* name);

    TMainWindow& m_window;
    QListWidget* m_enigma2List = nullptr;
    QListWidget* m_tuxboxList = nullptr;
    QListWidget* m_otherFilesList = nullptr;
    QPushButton* m_backupButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_statusLabel = nullptr;
    std::unique_ptr<TWindowJobHost> m_host; // made once the controls it shows exist
};
