#pragma once

// The Settings Backup panel: the receiver's channel and key files copied into the local
// enigma2, tuxbox and cfg folders (Button8, the backup), and put back from them (Button9, the
// restore), over the session FTP. The panel's lists show what the local folders hold.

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
class TForm1;
class TFtpClient;

class TSettingsPanel : public QObject {
public:
    explicit TSettingsPanel(TForm1& form);

    // --- handlers (public so tests can drive them like the event loop) ---

    void Button3Click(); // refreshes the lists before the panel is shown
    void Button8Click(); // backup
    void Button9Click(); // restore
    void FTPWorkBegin(TFtpClient* ASender, TWorkMode AWorkMode, qint64 AWorkCountMax);
    void FTPWork(TFtpClient* ASender, TWorkMode AWorkMode, qint64 AWorkCount);
    void FTPWorkEnd(TFtpClient* ASender, TWorkMode AWorkMode);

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

    TForm1& m_form;
    TRedrawPacer m_redrawPace;
    TRedrawPacer m_messagePace;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QListWidget* FileListBox3 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label7 = nullptr;
};
