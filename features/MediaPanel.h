#pragma once

// The Media Files Management panel: a local file browser on the left, the receiver's
// recording folder on the right, transfers and deletions between them. The browsing session
// lists and deletes, the media transfer session moves the files and reports their progress.

#include "app/FeatureRun.h"
#include "ftp/client/FtpProgress.h"

#include <QObject>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class TMainWindow;
class TFtpClient;
class TLocalBrowser;

// A storage device of the receiver: where it keeps recordings, and what to say when that
// folder cannot be entered for a transfer.
struct TMediaDevice {
    QString folder;       // "/media/hdd/movie"
    QString mountMessage; // "Error, check the Sata HDD is correctly mounted"
    bool listBeforeEntering = false;
};

class TMediaPanel : public QObject {
    Q_OBJECT
public:
    explicit TMediaPanel(TMainWindow& form);

    // The handlers, public so tests can drive them like the event loop does.
    void OnDeviceChanged();       // device choice
    void OnUploadClicked();       // "Upload -->"
    void OnDownloadClicked();     // "<-- Download"
    void OnDeleteLocalClicked();  // "Delete Local File"
    void OnDeleteRemoteClicked(); // "Delete Remote File"
    void OnTransferProgress(TFtpClient* sender, TWorkMode mode, qint64 workCount);
    void OnTransferEnd(TFtpClient* sender, TWorkMode mode);

    TLocalBrowser& LocalFiles() const { return *m_local; }

private:
    void Build();
    void ConnectHandlers();
    std::optional<TMediaDevice> Device() const;
    void ShowDeviceFolder(const TMediaDevice& device);
    void RefreshRemoteList(std::optional<TKeepAliveMode> modeAfterEachEntry = {});
    bool EnterDeviceForTransfers(const TMediaDevice& device);
    void Upload(const TMediaDevice& device);
    void UploadOne(const QString& name, const QString& localFolder, const QString& remoteFolder);
    void Download(const TMediaDevice& device);
    void DownloadOne(const QString& name, const QString& localFolder, const QString& remoteFolder);
    void DeleteLocal();
    void DeleteRemote(const TMediaDevice& device);
    QStringList SelectedRemoteNames() const;
    void SetStatus(const QString& text) const;
    TFeatureControls TransferControls(bool download) const;

    TMainWindow& m_window;
    TLocalBrowser* m_local = nullptr;
    QComboBox* m_device = nullptr;
    QListWidget* m_folderBox = nullptr;
    QListWidget* m_remote = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percentText = nullptr;
    int m_position = 0;         // the device position last chosen; -1 for typed text
    qint64 m_transferTotal = 0; // bytes of the file being moved
    int m_lastPercentage = 0;   // the percentage last shown for a transfer
};
