#pragma once

// The Media Files Management panel: a local file browser on the left, the receiver's
// recording folder on the right, transfers and deletions between them. The work on the
// receiver is the recordings job's (TRecordingsJob): its listings, titles and deletes go over
// the browsing session, its transfers over the media transfer session; the panel shows what
// the job returns and reports (the window's job host, with the transfer's progress in
// TMediaProgress) and locks what a run must not touch.

#include "app/FeatureRun.h"
#include "app/platform/Dialogs.h"
#include "features/common/WindowJobHost.h"
#include "features/media/MediaProgress.h"
#include "receiver/DiskProbe.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/jobs/RecordingSets.h"
#include "receiver/jobs/RecordingsJob.h"

#include <QObject>
#include <QString>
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
class TLocalBrowser;
class TTelnetShellAccess;

// A storage device of the receiver: where it keeps recordings, and what to say when that
// folder cannot be entered for a transfer.
struct TMediaDevice {
    QString folder;       // "/media/hdd/movie"
    QString mountMessage; // "Error, check the Sata HDD is correctly mounted"
    QString mountPoint;   // "/media/hdd": where the device's disk is mounted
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
    void OnCancelClicked();       // "Cancel": ends the running transfer

    TLocalBrowser& LocalFiles() const { return *m_local; }

private:
    void Build();
    void BuildJob();
    void AnchorControls(QWidget* group);
    void ConnectHandlers();
    std::optional<TMediaDevice> Device() const;
    // Lists the device's folder; a folder that cannot be listed is made instead, and the
    // device stays unentered until a later choice lists it.
    void ShowDeviceFolder(const TMediaDevice& device);
    void RefreshRemoteList(const QString& folder);
    void ShowRows(const QList<TRecordingRow>& rows);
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
    void Download(const TMediaDevice& device);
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
    int m_position = 0;             // the device position last chosen; -1 for typed text
    TFtpFileAccess m_browsingFiles; // the browsing session: listings, titles, deletes
    TFtpFileAccess m_transferFiles; // the media transfer session: the recordings' bytes
    std::unique_ptr<TMediaProgress> m_jobView;
    std::unique_ptr<TWindowJobHost> m_host;
    std::unique_ptr<TRecordingsJob> m_job;
};
