// The media panel's uploads and downloads, run by the recordings job on the media transfer
// session: what they lock, the device check before them, and the Cancel button's life. Several
// selected sets move in list order.

#include "app/MainWindow.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <exception>

namespace {

using enum TKeepAliveMode;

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
    if (m_job->CanEnter(device.folder))
        return true;
    m_window.Dialogs().ShowInformation(device.mountMessage);
    m_window.SetKeepAliveMode(kamAllIdle);
    return false;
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
    if (!device)
        return;
    qint64 bytes = 0;
    for (const TRecordingSet& set : m_local->SelectedSets()) {
        for (const QString& name : set.members)
            bytes += QFileInfo(m_local->FolderPrefix() + name).size();
    }
    if (DiskTakes(*device, bytes) && EnterDeviceForTransfers(*device))
        Upload(*device);
}

void TMediaPanel::OnDownloadClicked() {
    if (m_folderBox->count() == 0) {
        m_window.Dialogs().ShowInformation(
            QStringLiteral("Select PVR Device from the drop down box"));
        return;
    }
    if (SelectedRemoteSets().isEmpty()) {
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
        const TTransferRunScope scope(*this);
        run.Lock(kamMediaTransferBusy);
        TMainWindow::ProcessMessages();
        m_job->Download(SelectedRemoteSets(), device.folder, m_local->Folder());
        m_local->RereadFiles();
        run.Release();
    });
}

// The remote list shows the new recordings at once, also after an upload that failed half way
// (its own failure then is not shown over the upload's).
void TMediaPanel::Upload(const TMediaDevice& device) {
    const TFeatureRun run(m_window, TransferControls(false));
    run.Run([&] {
        const TTransferRunScope scope(*this);
        run.Lock(kamMediaTransferBusy);
        TMainWindow::ProcessMessages();
        std::exception_ptr failure;
        try {
            m_job->Upload(m_local->SelectedSets(), m_local->Folder(), device.folder);
        } catch (...) {
            failure = std::current_exception();
        }
        m_window.SetKeepAliveMode(kamBrowsingBusy);
        if (failure) {
            try {
                RefreshRemoteList(device.folder);
            } catch (...) {
            }
            std::rethrow_exception(failure);
        }
        RefreshRemoteList(device.folder);
        run.Release();
        TMainWindow::ProcessMessages();
    });
}

// No cancel is asked for yet, and Cancel can be clicked until the run ends, however it ends.
TMediaPanel::TTransferRunScope::TTransferRunScope(TMediaPanel& panel)
    : m_panel(panel) {
    m_panel.m_jobView->BeginRun();
    m_panel.m_cancel->setEnabled(true);
}

TMediaPanel::TTransferRunScope::~TTransferRunScope() {
    m_panel.m_cancel->setEnabled(false);
    m_panel.m_rateText->clear();
}
