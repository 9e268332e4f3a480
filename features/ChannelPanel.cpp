/*
 * Builds the Upload Channel List group into the main window and sends the whole local channel
 * folder to the receiver over the browsing session. The local browser reports each reread of its
 * file list to OnFilesChanged, which enables the button only when "lamedb" is listed. A click
 * first asks for confirmation. Upload then runs inside a TFeatureRun that is given the button and
 * the status label, and it lists each remote path in m_written as it goes.
 */
#include "features/ChannelPanel.h"

#include "app/Controls.h"
#include "app/FeatureRun.h"
#include "app/MainWindow.h"
#include "features/LocalBrowser.h"
#include "ftp/client/FtpClient.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

namespace {

using enum TKeepAliveMode;

// The folder constants end in "/" so remote paths are joined by plain concatenation, e.g.
// "/etc/enigma2/" + "lamedb" gives "/etc/enigma2/lamedb".
const QString kEnigma2 = QStringLiteral("/etc/enigma2/");
const QString kTuxbox = QStringLiteral("/etc/tuxbox/");
const QString kSatellites = QStringLiteral("satellites.xml");

} // namespace

TChannelPanel::TChannelPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    setObjectName(QStringLiteral("ChannelFeature"));
    Build();
    // Assigned after Build because m_local is created there; the browser calls the hook after
    // every reread, so the button state follows the folder.
    m_local->OnFilesChanged = [this] { OnFilesChanged(); };
    // Registered under the same name the group was added with in Build; its second action rereads
    // the local folder, so the list and the upload button catch up with changes on disk.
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
    auto* files = NewControl<QListWidget>(group, "FileListBox2", {8, 180, 300, 130});
    // Bouquets, satellites and names without an extension ("lamedb").
    m_local =
        new TLocalBrowser(drives, folders, files, QStringLiteral("*.xml;*.tv;*.radio;*."), this);
    NewLabel(group, "Label17", QStringLiteral("Uploaded to the receiver:"), {320, 22});
    m_written = NewControl<QListWidget>(group, "ListBox6", {320, 40, 344, 236});
    m_upload = NewControl<QPushButton>(group, "Button18", {320, 285, 180, 25},
                                       QStringLiteral("Upload Channel List"));
    m_status = NewControl<QLabel>(group, "Label12", {8, 320, 656, 18}, QStringLiteral("Label12"));
}

// The upload is offered for a folder that holds the channel database, named exactly so.
void TChannelPanel::OnFilesChanged() {
    // An exact, case-sensitive match on a whole row: "LameDB" or "lamedb.bak" leaves the button
    // disabled, and so does an empty folder.
    m_upload->setEnabled(m_local->Names().contains(QStringLiteral("lamedb")));
    m_upload->update();
}

// Declining leaves everything as it was, the browsing session back with the keep-alive.
void TChannelPanel::OnUploadClicked() {
    // Set before the question is asked; on Yes it stays in force into Upload, on No it goes back
    // to kamAllIdle.
    m_window.SetKeepAliveMode(kamBrowsingBusy);
    if (!m_window.Dialogs().AskYesNo(QStringLiteral(
            "This will overwrite your current Channel List! Do you want to continue?"))) {
        m_window.SetKeepAliveMode(kamAllIdle);
        return;
    }
    Upload();
}

void TChannelPanel::Upload() {
    // The run is given the upload button and the status label; Lock and Release inside the lambda
    // bracket the uploads.
    const TFeatureRun run(m_window, {{m_upload}, m_status});
    run.Run([&] {
        m_written->clear();
        // Names reads every row of the file list, so the whole folder as filtered by the mask is
        // sent, whatever the user selected.
        const QStringList channelSet = m_local->Names(); // selected or not
        const QString localFolder = m_local->FolderPrefix();
        TFtpClient& browsing = m_window.BrowsingSession();
        browsing.ChangeDirectory(kEnigma2);
        browsing.ListDirectory();
        run.Lock(kamBrowsingBusy);
        // Every name goes to /etc/enigma2/, satellites.xml included, which is then sent to
        // /etc/tuxbox/ as well; {"lamedb", "satellites.xml", "userbouquet.tv"} makes four uploads.
        for (const QString& name : channelSet)
            UploadToEnigma2(localFolder, name);
        if (channelSet.contains(kSatellites))
            UploadSatellites(localFolder);
        m_status->clear();
        m_window.Dialogs().ShowInformation(
            QStringLiteral("Channel List Uploaded! now reboot receiver by powering off and on"));
        // Release follows the information message, so the lock lasts until that message has been
        // shown.
        run.Release();
    });
}

void TChannelPanel::UploadToEnigma2(const QString& localFolder, const QString& name) {
    // The remote path is listed before its upload begins, while UploadSatellites lists its path
    // only after the upload.
    m_written->addItem(kEnigma2 + name);
    m_status->setText(QStringLiteral("Please Wait Uploading ") + name + QStringLiteral(" to ") +
                      kEnigma2);
    // repaint paints at once rather than waiting for the event loop, so the text is visible before
    // UploadFile starts.
    m_status->repaint();
    m_window.BrowsingSession().UploadFile(localFolder + name, kEnigma2 + name, false);
    m_window.Log(kEnigma2 + name + QStringLiteral(" upload complete"));
    // Lets pending events run between one file and the next.
    TMainWindow::ProcessMessages();
}

void TChannelPanel::UploadSatellites(const QString& localFolder) {
    m_status->setText(QStringLiteral("Please Wait Uploading ") + kSatellites +
                      QStringLiteral(" to ") + kTuxbox);
    m_status->repaint();
    TFtpClient& browsing = m_window.BrowsingSession();
    // The browsing session is left in /etc/tuxbox/ after this upload.
    browsing.ChangeDirectory(kTuxbox);
    browsing.UploadFile(localFolder + kSatellites, kTuxbox + kSatellites, false);
    m_written->addItem(kTuxbox + kSatellites);
    m_window.Log(kTuxbox + kSatellites + QStringLiteral(" upload complete"));
}
