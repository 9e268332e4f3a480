#pragma once

// The Settings Backup panel: the receiver's channel and key files copied into the local
// enigma2, tuxbox and cfg folders (m_backupButton, the backup), and put back from them
// (m_restoreButton, the restore), over the settings session. The panel's lists show what the local
// folders hold.

#include "app/FeatureRun.h"
#include "features/RedrawPacer.h"
#include "ftp/client/FtpProgress.h"

#include <QObject>
#include <initializer_list>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;
class TMainWindow;
class TFtpClient;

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
    void BackUpFolder(const QString& remoteFolder, const char* localName, QListWidget* list);
    void BackUpEntry(const QString& remoteFolder, const QString& localFolder, const QString& name,
                     QListWidget* list);
    void BackUpFixedFiles();
    void FinishBackup();

    // Restore steps.
    bool LocalFoldersHoldFiles();
    void Restore();
    void RestoreFolder(const QString& remoteFolder, const char* localName, const QListWidget* list);
    void RestoreFixedFiles();
    void FinishRestore();

    // The lists show the local enigma2 and tuxbox folders, the file list the cfg folder.
    void RefreshLocalLists();
    void RefreshCfgList();
    void SetOwnButtonsEnabled(bool enabled);
    // Marks the widgets for painting, and paints what is marked when the pace allows.
    void Redraw(std::initializer_list<QWidget*> widgets);
    // Lets pending window messages run (repaints, the keep-alive timer) when the pace allows.
    void LetMessagesRun();
    QString Folder(const char* name) const;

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
