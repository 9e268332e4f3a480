#pragma once

// The Media Files Management panel: a local file browser on the left, the receiver's
// recording folder on the right, transfers and deletions between them. The browsing session
// lists and deletes, the media transfer session moves the files and reports their progress.

#include "app/FeatureRun.h"
#include "app/platform/Dialogs.h"
#include "features/common/RedrawPacer.h"
#include "features/media/RemoteTitles.h"
#include "ftp/client/FtpProgress.h"
#include "receiver/DiskProbe.h"
#include "receiver/TransferRate.h"
#include "receiver/jobs/RecordingSets.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class QWidget;
class QProgressBar;
class QPushButton;
class TMainWindow;
class TFtpClient;
class TLocalBrowser;
class TTelnetShellAccess;

// A storage device of the receiver: where it keeps recordings, and what to say when that
// folder cannot be entered for a transfer.
struct TMediaDevice {
    QString folder;       // "/media/hdd/movie"
    QString mountMessage; // "Error, check the Sata HDD is correctly mounted"
    bool listBeforeEntering = false;
    QString mountPoint; // "/media/hdd": where the device's disk is mounted
};

class TMediaPanel : public QObject {
    Q_OBJECT
public:
    explicit TMediaPanel(TMainWindow& form);
    ~TMediaPanel() override;

    // The handlers, public so tests can drive them like the event loop does.
    void OnDeviceChanged();       // device choice
    void OnUploadClicked();       // "Upload -->"
    void OnDownloadClicked();     // "<-- Download"
    void OnDeleteLocalClicked();  // "Delete Local File"
    void OnDeleteRemoteClicked(); // "Delete Remote File"
    void OnTransferProgress(TFtpClient* sender, TWorkMode mode, qint64 workCount);
    void OnTransferEnd(TFtpClient* sender, TWorkMode mode);
    void OnCancelClicked(); // "Cancel": ends the running transfer

    TLocalBrowser& LocalFiles() const { return *m_local; }

private:
    void Build();
    void AnchorControls(QWidget* group);
    void ConnectHandlers();
    std::optional<TMediaDevice> Device() const;
    void ShowDeviceFolder(const TMediaDevice& device);
    void RefreshRemoteList(std::optional<TKeepAliveMode> modeAfterEachEntry = {});
    bool EnterDeviceForTransfers(const TMediaDevice& device);
    // Asks the receiver whether the device's disk is mounted and how much it has free, and
    // shows the free space under the list. Nothing when the receiver's shell cannot answer.
    std::optional<TDiskState> ProbeDisk(const TMediaDevice& device);
    // The disk probe in the receiver's shell; nothing when it cannot be reached, refuses the
    // login or does not answer in time.
    std::optional<TDiskState> AskDisk(const QString& mountPoint);
    // The shell for the disk questions, logged in once and kept for the next ones; made anew
    // when the window's receiver has changed since.
    TTelnetShellAccess& Shell();
    // False when the disk is known to be missing (said so) or too full (and the user declined).
    bool DiskTakes(const TMediaDevice& device, qint64 bytes);
    void Upload(const TMediaDevice& device);
    bool UploadSet(const TRecordingSet& set, const QString& localFolder,
                   const QString& remoteFolder);
    bool UploadOne(const QString& name, qint64 resumeFrom, const QString& localFolder,
                   const QString& remoteFolder);
    void Download(const TMediaDevice& device);
    bool DownloadSet(const TRecordingSet& set, const QString& localFolder,
                     const QString& remoteFolder);
    bool DownloadOne(const QString& name, bool resume, const QString& localFolder,
                     const QString& remoteFolder);
    void ReceiveIntoPart(const QString& remotePath, const QString& part, qint64 offset);
    // Runs the moves of one set; a set broken off half way is logged with what moved.
    bool MoveSet(const TRecordingSet& set, const QStringList& order,
                 const std::function<bool(const QString&)>& moveOne);
    // The question before a set is replaced on the other side; remembers "to all".
    bool MayReplace(const QString& name);
    void BeginTransfer(qint64 offset, qint64 total);
    void DeleteLocal();
    void DeleteRemote(const TMediaDevice& device);
    QList<TRecordingSet> SelectedRemoteSets() const;
    void SetStatus(const QString& text) const;
    TFeatureControls TransferControls(bool download) const;

    // What every transfer run sets up and gives back.
    class TTransferRunScope {
    public:
        explicit TTransferRunScope(TMediaPanel& panel);
        ~TTransferRunScope();
        TTransferRunScope(const TTransferRunScope&) = delete;
        TTransferRunScope& operator=(const TTransferRunScope&) = delete;

    private:
        TMediaPanel& m_panel;
    };

    TMainWindow& m_window;
    TLocalBrowser* m_local = nullptr;
    QComboBox* m_device = nullptr;
    QListWidget* m_folderBox = nullptr;
    QTreeWidget* m_remote = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percentText = nullptr;
    QLabel* m_rateText = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_freeText = nullptr;
    std::unique_ptr<TTelnetShellAccess> m_shell;
    TRemoteTitles m_titles;
    int m_position = 0;          // the device position last chosen; -1 for typed text
    qint64 m_transferTotal = 0;  // bytes of the file being moved
    qint64 m_transferOffset = 0; // bytes already there when a resumed transfer started
    int m_lastPercentage = 0;    // the percentage last shown for a transfer
    TTransferRate m_rate;
    // Window messages (repaints, Cancel, the keep-alive) run every few milliseconds of a
    // transfer, not at each of its 32 KiB pieces: thousands of times a second cost the
    // transfer several per cent of its speed and the eye sees no difference.
    TRedrawPacer m_messagePace{5};
    int m_shownPercentage = -1;       // on the bar and in the text; -1 after a transfer's end
    bool m_transferring = false;      // a file's data are moving on the media transfer session
    bool m_cancelRequested = false;   // "Cancel" was clicked during this run
    std::optional<bool> m_replaceAll; // "Yes to All" / "No to All" of this run
};
