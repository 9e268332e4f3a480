// The media panel's uploads and downloads on the media transfer session, several selected files in
// list order.

#include "app/MainWindow.h"
#include "features/LocalBrowser.h"
#include "features/MediaPanel.h"
#include "ftp/client/FtpClient.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

namespace {

using enum TKeepAliveMode;

// A remote name that would leave the local folder, or name it, is not written there.
bool IsSafeLocalName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

// Besides the Control Panel a transfer locks the panel's buttons, the device list and the
// local browser; a download also the remote list it works through.
TFeatureControls TMediaPanel::TransferControls(bool download) const {
    TFeatureControls controls;
    for (const char* name : {"Button10", "Button11", "Button13", "Button14", "ComboBox1",
                             "DriveComboBox1", "DirectoryListBox1", "FileListBox1"})
        controls.ownButtons << m_window.Control<QWidget>(QString::fromLatin1(name));
    if (download)
        controls.ownButtons << m_remote;
    controls.statusLabel = m_status;
    return controls;
}

// A device whose folder the media transfer session cannot enter gets its message and no transfer.
// The session then is idle again, so the keep-alive goes back to all of them.
bool TMediaPanel::EnterDeviceForTransfers(const TMediaDevice& device) {
    m_window.SetKeepAliveMode(kamMediaTransferBusy);
    try {
        m_window.MediaTransferSession().ChangeDirectory(device.folder);
    } catch (...) {
        m_window.Dialogs().ShowInformation(device.mountMessage);
        m_window.SetKeepAliveMode(kamAllIdle);
        return false;
    }
    return true;
}

void TMediaPanel::OnUploadClicked() {
    if (m_folderBox->count() == 0) {
        m_window.Dialogs().ShowInformation(
            QStringLiteral("Select PVR Device from the drop down box"));
        return;
    }
    if (!m_local->HasCurrentFile()) {
        m_window.Dialogs().ShowInformation(QStringLiteral("Select a media file to upload"));
        return;
    }
    const std::optional<TMediaDevice> device = Device();
    if (device && EnterDeviceForTransfers(*device))
        Upload(*device);
}

void TMediaPanel::Upload(const TMediaDevice& device) {
    const TFeatureRun run(m_window, TransferControls(false));
    run.Run([&] {
        run.Lock(kamMediaTransferBusy);
        TMainWindow::ProcessMessages();
        const QString localFolder = m_local->FolderPrefix();
        const QString remoteFolder = device.folder + QLatin1Char('/');
        for (const QString& name : m_local->SelectedNames())
            UploadOne(name, localFolder, remoteFolder);
        run.Release();
        TMainWindow::ProcessMessages();
    });
}

void TMediaPanel::UploadOne(const QString& name, const QString& localFolder,
                            const QString& remoteFolder) {
    m_transferTotal = QFileInfo(localFolder + name).size(); // 0 when it is gone
    SetStatus(QStringLiteral("Please Wait Uploading ") + name + QStringLiteral(" to ") +
              remoteFolder);
    TMainWindow::ProcessMessages();
    TFtpClient& transfers = m_window.MediaTransferSession();
    transfers.ChangeDirectory(QStringLiteral("/"));
    transfers.ChangeDirectory(remoteFolder);
    transfers.ListDirectory();
    transfers.UploadFile(localFolder + name, remoteFolder + name, false);
    m_window.Log(remoteFolder + name + QStringLiteral(" upload complete"));
    // The remote list shows the new file at once.
    m_window.SetKeepAliveMode(kamBrowsingBusy);
    m_window.BrowsingSession().ChangeDirectory(remoteFolder);
    RefreshRemoteList(kamMediaTransferBusy);
}

void TMediaPanel::OnDownloadClicked() {
    if (m_folderBox->count() == 0) {
        m_window.Dialogs().ShowInformation(
            QStringLiteral("Select PVR Device from the drop down box"));
        return;
    }
    if (SelectedRemoteNames().isEmpty()) {
        m_window.Dialogs().ShowInformation(QStringLiteral("Select a remote file to download"));
        return;
    }
    const std::optional<TMediaDevice> device = Device();
    if (!device) {
        m_window.SetKeepAliveMode(kamAllIdle);
        return;
    }
    if (EnterDeviceForTransfers(*device))
        Download(*device);
}

void TMediaPanel::Download(const TMediaDevice& device) {
    const TFeatureRun run(m_window, TransferControls(true));
    run.Run([&] {
        run.Lock(kamMediaTransferBusy);
        TMainWindow::ProcessMessages();
        const QString localFolder = m_local->FolderPrefix();
        const QString remoteFolder = device.folder + QLatin1Char('/');
        for (const QString& name : SelectedRemoteNames())
            DownloadOne(name, localFolder, remoteFolder);
        m_local->RereadFiles();
        run.Release();
    });
}

// The client writes a temporary file beside the target and renames it over the target only
// once the transfer is complete, so a failed download keeps the local copy it would replace.
void TMediaPanel::DownloadOne(const QString& name, const QString& localFolder,
                              const QString& remoteFolder) {
    if (!IsSafeLocalName(name)) {
        m_window.Log(remoteFolder + name + QStringLiteral(" skipped: not a plain file name"));
        return;
    }
    SetStatus(QStringLiteral("Please Wait Downloading ") + name + QStringLiteral(" to ") +
              localFolder);
    TMainWindow::ProcessMessages();
    TFtpClient& transfers = m_window.MediaTransferSession();
    TFtpClient& browsing = m_window.BrowsingSession();
    m_transferTotal = transfers.RemoteFileSize(remoteFolder + name);
    transfers.ChangeDirectory(QStringLiteral("/"));
    transfers.ChangeDirectory(remoteFolder);
    browsing.ChangeDirectory(remoteFolder);
    browsing.ListDirectory();
    transfers.ListDirectory();
    transfers.DownloadFile(remoteFolder + name, localFolder + name, true, false);
    m_window.Log(localFolder + name + QStringLiteral(" download complete"));
    SetStatus(QString());
}
