#pragma once

// The Settings Backup panel: the receiver's channel and key files copied into a dated backup
// and, when whole, over the latest backup's enigma2, tuxbox and cfg folders (m_backupButton,
// the backup), and put back from the latest or a dated backup of the user's choice once the
// user has seen what differs (m_restoreButton, the restore), over the settings session. The
// panel's lists show what the latest folders hold.

#include "app/FeatureRun.h"
#include "features/common/RedrawPacer.h"
#include "ftp/client/FtpProgress.h"

#include <QObject>
#include <initializer_list>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;
class TMainWindow;
class TFtpClient;
class TPendingBackup;
struct TRemoteFile;

class TSettingsPanel : public QObject {
public:
    explicit TSettingsPanel(TMainWindow& form);

    // --- handlers (public so tests can drive them like the event loop) ---

    void OnPanelShowing();   // refreshes the lists before the panel is shown
    void OnBackupClicked();  // backup
    void OnRestoreClicked(); // restore
    void OnTransferBegin(TFtpClient* sender, TWorkMode mode, qint64 countMax);
    void OnTransferProgress(TFtpClient* sender, TWorkMode mode, qint64 count);
    void OnTransferEnd(TFtpClient* sender, TWorkMode mode);

private:
    void BuildControls();
    void ConnectHandlers();
    TFeatureRun FeatureRun() const;

    // Backup steps.
    void Backup();
    void BackUpFolder(TPendingBackup& backup, const QString& remoteFolder, const char* localName,
                      QListWidget* list);
    void BackUpEntry(TPendingBackup& backup, const QString& remoteFolder,
                     const QString& localFolder, const TRemoteFile& file, QListWidget* list);
    void BackUpFixedFiles(TPendingBackup& backup);
    // A copy that does not hold the whole receiver file is logged and marks the backup short.
    void CheckCopy(TPendingBackup& backup, const QString& remotePath, const QString& localPath,
                   qint64 knownSize);
    void FinishBackup();
    void FinishShortBackup(qsizetype shortCopies);
    // Bar at 0, no status, the lists showing the latest, every button enabled, keep-alive idle.
    void ReturnToIdle();

    // Restore steps; backup is the folder holding the chosen backup's enigma2, tuxbox, cfg.
    std::optional<QString> ChooseBackup();
    bool LocalFoldersHoldFiles(const QString& backup);
    bool ConfirmDifferences(const QString& backup);
    void Restore(const QString& backup);
    void RestoreFolder(const QString& remoteFolder, const QString& localFolder,
                       const QListWidget* list);
    void RestoreFixedFiles(const QString& cfg);
    void FinishRestore();

    // The lists show the local enigma2 and tuxbox folders, the file list the cfg folder.
    void RefreshLocalLists();
    void RefreshCfgList();
    void SetOwnButtonsEnabled(bool enabled);
    // Marks the widgets for painting, and paints what is marked when the pace allows.
    void Redraw(std::initializer_list<QWidget*> widgets);
    // Lets pending window messages run (repaints, the keep-alive timer) when the pace allows.
    void LetMessagesRun();
    // The latest backup's folder of that name, and the folder of that name in a backup.
    QString Folder(const char* name) const;
    static QString FolderIn(const QString& backup, const char* name);

    TMainWindow& m_window;
    TRedrawPacer m_redrawPace;
    TRedrawPacer m_messagePace;
    QListWidget* m_enigma2List = nullptr;
    QListWidget* m_tuxboxList = nullptr;
    QListWidget* m_otherFilesList = nullptr;
    QPushButton* m_backupButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_statusLabel = nullptr;
};
