// The media panel's uploads and downloads on the media transfer session: what they lock, the
// device check before them, and what every set's move shares (the replace question, the
// report of a set broken off half way, the Cancel button's life).

#include "app/MainWindow.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "ftp/client/FtpClient.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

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

// The moves of one set in the given order. When a move fails or is cancelled after some of
// the set moved, a line says which files of the recording moved and which did not, so a
// half-moved recording never goes unnoticed. False when the run is to stop.
bool TMediaPanel::MoveSet(const TRecordingSet& set, const QStringList& order,
                          const std::function<bool(const QString&)>& moveOne) {
    QStringList moved;
    const auto reportBroken = [&] {
        if (moved.isEmpty() || moved.size() == order.size())
            return;
        QStringList missing = order;
        missing.removeIf([&](const QString& name) { return moved.contains(name); });
        m_window.Log(set.name + QStringLiteral(" incomplete: done ") +
                     moved.join(QStringLiteral(", ")) + QStringLiteral("; not done ") +
                     missing.join(QStringLiteral(", ")));
    };
    for (const QString& name : order) {
        bool goOn = false;
        try {
            goOn = !m_cancelRequested && moveOne(name);
        } catch (...) {
            reportBroken();
            throw;
        }
        if (!goOn) {
            reportBroken();
            return false;
        }
        moved << name;
    }
    return true;
}

// Asked once for each set that would replace files on the other side, unless the user has
// already answered for all of them in this run.
bool TMediaPanel::MayReplace(const QString& name) {
    if (m_replaceAll)
        return *m_replaceAll;
    const TEachAnswer answer = m_window.Dialogs().AskEach(
        name + QStringLiteral(" already exists. Do you want to replace it?"));
    if (answer == TEachAnswer::YesToAll || answer == TEachAnswer::NoToAll)
        m_replaceAll = answer == TEachAnswer::YesToAll;
    return answer == TEachAnswer::Yes || answer == TEachAnswer::YesToAll;
}

// The run's answers start afresh, and Cancel can be clicked until the run ends, however it ends.
TMediaPanel::TTransferRunScope::TTransferRunScope(TMediaPanel& panel)
    : m_panel(panel) {
    m_panel.m_cancelRequested = false;
    m_panel.m_replaceAll.reset();
    m_panel.m_cancel->setEnabled(true);
}

TMediaPanel::TTransferRunScope::~TTransferRunScope() {
    m_panel.m_cancel->setEnabled(false);
    m_panel.m_transferring = false;
    m_panel.m_rateText->clear();
}
