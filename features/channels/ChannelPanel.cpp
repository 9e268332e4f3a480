/*
 * Builds the Upload Channel List panel: a local folder browser beside a list of the paths written
 * to the receiver. The button's enabled state follows whether the browsed folder holds lamedb. A
 * click asks for confirmation and locks the keep-alive. A TChannelUploadJob then writes over the
 * browsing session and asks the web interface to reload. A closing box says whether the reload
 * worked.
 */
#include "features/channels/ChannelPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/FeatureRun.h"
#include "app/MainWindow.h"
#include "features/common/LocalBrowser.h"
#include "features/common/WindowJobHost.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/WebAccess.h"
#include "receiver/jobs/ChannelUploadJob.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <utility>

namespace {

using enum TKeepAliveMode;

// The web interface at the address the window saved at Connect: the port as typed, so a port
// that is no number is named in the closing box.
class TPanelWebAccess : public TWebAccess {
public:
    explicit TPanelWebAccess(TWebInterfaceAddress address)
        : m_address(std::move(address)) {}
    // Each reload uses the address copied in at construction, so edits to the connection fields
    // during the upload do not change it.
    TReloadResult ReloadChannelLists() override { return ReloadServiceLists(m_address); }

private:
    TWebInterfaceAddress m_address;
};

} // namespace

TChannelPanel::TChannelPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    setObjectName(QStringLiteral("ChannelFeature"));
    // Build creates m_local and m_upload, so it must run before the lines below use them.
    Build();
    m_local->OnFilesChanged = [this] { OnFilesChanged(); };
    // The panel hook rereads the browser's current folder, so the file list matches the disk each
    // time it runs.
    m_window.SetPanelHooks(QStringLiteral("ChannelPanel"), {}, [this] { m_local->RereadFiles(); });
    m_window.OnClick(m_upload, [this] { OnUploadClicked(); });
}

void TChannelPanel::Build() {
    QGroupBox* group = m_window.AddFeaturePanel(QStringLiteral("ChannelPanel"),
                                                QStringLiteral("Upload Channel List"));
    group->setObjectName(QStringLiteral("GroupBox8"));
    auto* drives = NewControl<QComboBox>(group, "DriveComboBox2", {8, 20, 300, 22});
    auto* folders = NewControl<QTreeView>(group, "DirectoryListBox2", {8, 46, 300, 130});
    folders->setHeaderHidden(true);
    auto* files = NewControl<QTreeWidget>(group, "FileListBox2", {8, 180, 300, 130});
    // Bouquets, satellites and names without an extension ("lamedb").
    m_local =
        new TLocalBrowser(drives, folders, files, QStringLiteral("*.xml;*.tv;*.radio;*."), this);
    NewLabel(group, "Label17", QStringLiteral("Uploaded to the receiver:"), {320, 22});
    m_written = NewControl<QListWidget>(group, "ListBox6", {320, 40, 344, 236});
    m_upload = NewControl<QPushButton>(group, "Button18", {320, 285, 180, 25},
                                       QStringLiteral("Upload Channel List"));
    m_status = NewControl<QLabel>(group, "Label12", {8, 320, 656, 18}, QStringLiteral("Label12"));
    // The local browser takes the left half of the growth, the written list the right half.
    AnchorChildren(group, {
                              {"DriveComboBox2", {0, 0, 0.5, 0}},
                              {"DirectoryListBox2", {0, 0, 0.5, 0.5}},
                              {"FileListBox2", {0, 0.5, 0.5, 1}},
                              {"Label17", {0.5, 0, 0.5, 0}},
                              {"ListBox6", Anchor::kRightHalf},
                              {"Button18", {0.5, 1, 0.5, 1}},
                              {"Label12", Anchor::kBottomWide},
                          });
}

// The upload is offered for a folder that holds the channel database, named exactly so.
void TChannelPanel::OnFilesChanged() {
    // The name must match exactly and is case-sensitive: a folder holding only "lamedb.bak" or
    // "LAMEDB" leaves the button disabled.
    m_upload->setEnabled(m_local->Names().contains(QStringLiteral("lamedb")));
    m_upload->update();
}

// Declining leaves everything as it was, the browsing session back with the keep-alive.
void TChannelPanel::OnUploadClicked() {
    // The browsing session is marked busy for the keep-alive while the question is open.
    m_window.SetKeepAliveMode(kamBrowsingBusy);
    if (!m_window.Dialogs().AskYesNo(QStringLiteral(
            "This will overwrite your current Channel List! Do you want to continue?"))) {
        m_window.SetKeepAliveMode(kamAllIdle);
        return;
    }
    Upload();
}

void TChannelPanel::Upload() {
    const TFeatureRun run(m_window, {{m_upload}, m_status});
    run.Run([&] {
        m_written->clear();
        // Locks the keep-alive mode to browsing-busy for the whole job.
        run.Lock(kamBrowsingBusy);
        TFtpFileAccess files(m_window.BrowsingSession());
        TPanelWebAccess web(WebInterface());
        TWindowJobHost host(m_window, {m_status, {}, {m_written}});
        TChannelUploadJob job(files, web, host);
        // Each path is listed as soon as the job reports it written, so a failure leaves the list
        // showing what reached the receiver.
        job.OnWritten = [this](const QString& remotePath) { m_written->addItem(remotePath); };
        // The job reads from the browsed folder, and the outcome's reload result chooses the
        // closing text.
        const TChannelUploadOutcome outcome = job.Run(m_local->FolderPrefix());
        m_status->clear();
        m_window.Dialogs().ShowInformation(ClosingText(outcome.reload));
        // The lock is released only after the closing box returns, so it also covers the time the
        // box is shown.
        run.Release();
    });
}

// Where the reload failed, the user hears why and gets the old advice.
QString TChannelPanel::ClosingText(const TReloadResult& reload) {
    // Any outcome other than reloaded gets the reboot advice with the reason spliced in: reason
    // "timed out" gives "...did not reload it: timed out." followed by the reboot line.
    if (reload.outcome == TReloadOutcome::roReloaded)
        return QStringLiteral("Channel List Uploaded! The receiver has reloaded its channel "
                              "lists: the new list is live, no reboot needed");
    return QStringLiteral("Channel List Uploaded! The receiver did not reload it: ") +
           reload.reason + QStringLiteral(".\nNow reboot receiver by powering off and on");
}

TWebInterfaceAddress TChannelPanel::WebInterface() const {
    // Read fresh at each upload: the host from Edit1, the port the window saved at Connect, then
    // the texts of Edit2 and Edit3.
    return {m_window.Control<QLineEdit>(QStringLiteral("Edit1"))->text(),
            m_window.SavedWebControlPort(),
            m_window.Control<QLineEdit>(QStringLiteral("Edit2"))->text(),
            m_window.Control<QLineEdit>(QStringLiteral("Edit3"))->text()};
}
