#include "features/media/MediaPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "features/common/FileColumns.h"
#include "features/common/LocalBrowser.h"
#include "features/common/RecordingRows.h"
#include "receiver/TelnetShellAccess.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

using enum TKeepAliveMode;

// The devices by their position in the device list; position 0 is the prompt.
const TMediaDevice kDevices[] = {
    {},
    {QStringLiteral("/media/hdd/movie"),
     QStringLiteral("Error, check the Sata HDD is correctly mounted"),
     QStringLiteral("/media/hdd")},
    {QStringLiteral("/media/usb/movie"),
     QStringLiteral("Error, check the USB HDD is correctly mounted"), QStringLiteral("/media/usb")},
};

} // namespace

TMediaPanel::TMediaPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form)
    , m_browsingFiles(form.BrowsingSession())
    , m_transferFiles(form.MediaTransferSession()) {
    setObjectName(QStringLiteral("MediaFeature"));
    Build();
    BuildJob();
    ConnectHandlers();
}

TMediaPanel::~TMediaPanel() = default;

void TMediaPanel::Build() {
    QGroupBox* group = m_window.AddFeaturePanel(QStringLiteral("MediaPanel"),
                                                QStringLiteral("Media Files Management"));
    group->setObjectName(QStringLiteral("GroupBox6"));
    auto* drives = NewControl<QComboBox>(group, "DriveComboBox1", {8, 20, 250, 22});
    auto* folders = NewControl<QTreeView>(group, "DirectoryListBox1", {8, 46, 250, 104});
    folders->setHeaderHidden(true);
    auto* files = NewControl<QTreeWidget>(group, "FileListBox1", {8, 154, 250, 126});
    m_local = new TLocalBrowser(drives, folders, files, QString(), this);
    m_local->GroupRecordingsInList();

    NewControl<QPushButton>(group, "Button10", {266, 118, 110, 25}, QStringLiteral("Upload -->"));
    NewControl<QPushButton>(group, "Button11", {266, 150, 110, 25}, QStringLiteral("<-- Download"));

    // Receivers record to the internal disk and to a USB disk or stick.
    m_device = NewControl<QComboBox>(group, "ComboBox1", {384, 20, 280, 22});
    m_device->setEditable(true);
    m_device->setInsertPolicy(QComboBox::NoInsert); // typed text never becomes a device
    m_device->addItems({QStringLiteral("Choose PVR Device"), QStringLiteral("USB HDD"),
                        QStringLiteral("USB Stick")});
    m_device->setCurrentIndex(0);
    m_folderBox = NewControl<QListWidget>(group, "ListBox4", {384, 46, 280, 22});
    m_folderBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_remote = NewControl<QTreeWidget>(group, "ListBox5", {384, 72, 280, 190});
    FileColumns::SetUp(m_remote);
    m_freeText = NewControl<QLabel>(group, "FreeSpaceLabel", {384, 264, 280, 16});

    NewControl<QPushButton>(group, "Button13", {8, 286, 250, 24},
                            QStringLiteral("Delete Local File"));
    NewControl<QPushButton>(group, "Button14", {384, 286, 280, 24},
                            QStringLiteral("Delete Remote File"));
    m_status = NewControl<QLabel>(group, "Label8", {8, 312, 656, 16}, QStringLiteral("Label8"));
    m_progress = NewControl<QProgressBar>(group, "ProgressBar2", {8, 330, 376, 14});
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_percentText = NewControl<QLabel>(group, "Label16", {392, 329, 40, 16}, QStringLiteral("0%"));
    m_rateText = NewControl<QLabel>(group, "TransferRateLabel", {436, 329, 148, 16});
    m_cancel = NewControl<QPushButton>(group, "CancelTransferButton", {588, 328, 76, 18},
                                       QStringLiteral("Cancel"));
    m_cancel->setEnabled(false); // only while a transfer runs
    AnchorControls(group);
}

// The job's status goes to the status line, its progress onto the bar and its texts, and
// Cancel back to it.
void TMediaPanel::BuildJob() {
    m_jobView = std::make_unique<TMediaProgress>(m_progress, m_percentText, m_rateText);
    TWindowJobView view{m_status,
                        [this](const TJobProgress& progress) { m_jobView->Show(progress); },
                        {m_status, m_progress, m_percentText, m_rateText}};
    m_host = std::make_unique<TWindowJobHost>(m_window, std::move(view));
    m_host->SetCancelled([this] { return m_jobView->Cancelled(); });
    m_job = std::make_unique<TRecordingsJob>(m_browsingFiles, m_transferFiles, *m_host);
}

// The local browser takes the left half of the growth and the receiver's list the right half;
// the folder tree and the file list share the height; the transfer line stays at the bottom.
void TMediaPanel::AnchorControls(QWidget* group) {
    constexpr double kTreeShare = 0.4; // of the height, the rest is the file list's
    AnchorChildren(group, {
                              {"DriveComboBox1", {0, 0, 0.5, 0}},
                              {"DirectoryListBox1", {0, 0, 0.5, kTreeShare}},
                              {"FileListBox1", {0, kTreeShare, 0.5, 1}},
                              {"Button10", {0.5, kTreeShare, 0.5, kTreeShare}},
                              {"Button11", {0.5, kTreeShare, 0.5, kTreeShare}},
                              {"ComboBox1", {0.5, 0, 1, 0}},
                              {"ListBox4", {0.5, 0, 1, 0}},
                              {"ListBox5", Anchor::kRightHalf},
                              {"FreeSpaceLabel", {0.5, 1, 1, 1}},
                              {"Button13", {0, 1, 0.5, 1}},
                              {"Button14", {0.5, 1, 1, 1}},
                              {"Label8", Anchor::kBottomWide},
                              {"ProgressBar2", {0, 1, 0.5, 1}},
                              {"Label16", {0.5, 1, 0.5, 1}},
                              {"TransferRateLabel", {0.5, 1, 1, 1}},
                              {"CancelTransferButton", {1, 1, 1, 1}},
                          });
}

void TMediaPanel::ConnectHandlers() {
    // Showing the panel points the file list at the tree's folder again.
    m_window.SetPanelHooks(QStringLiteral("MediaPanel"), {}, [this] { m_local->RereadFiles(); });
    TDialogs& dialogs = m_window.Dialogs();
    connect(m_device, &QComboBox::activated, this, Guarded(dialogs, [this](int index) {
                m_position = index;
                OnDeviceChanged();
            }));
    connect(m_device->lineEdit(), &QLineEdit::textEdited, this, Guarded(dialogs, [this] {
                m_position = -1; // typed text is no position
                OnDeviceChanged();
            }));
    m_window.OnClick(m_window.Control<QPushButton>(QStringLiteral("Button10")),
                     [this] { OnUploadClicked(); });
    m_window.OnClick(m_window.Control<QPushButton>(QStringLiteral("Button11")),
                     [this] { OnDownloadClicked(); });
    m_window.OnClick(m_window.Control<QPushButton>(QStringLiteral("Button13")),
                     [this] { OnDeleteLocalClicked(); });
    m_window.OnClick(m_window.Control<QPushButton>(QStringLiteral("Button14")),
                     [this] { OnDeleteRemoteClicked(); });
    m_window.OnClick(m_cancel, [this] { OnCancelClicked(); });
}

std::optional<TMediaDevice> TMediaPanel::Device() const {
    if (m_position < 1 || m_position >= static_cast<int>(std::size(kDevices)))
        return std::nullopt;
    return kDevices[m_position];
}

// The device's folder is listed on the browsing session; a folder that cannot be listed is
// made instead.
void TMediaPanel::OnDeviceChanged() {
    const std::optional<TMediaDevice> device = Device();
    if (!device) {
        m_folderBox->clear();
        m_remote->clear();
        m_folderBox->update();
        m_remote->update();
        m_window.SetKeepAliveMode(kamAllIdle);
        return;
    }
    // Without a disk the folder would be made on the receiver's internal flash.
    const std::optional<TDiskState> disk = ProbeDisk(*device);
    if (disk && !disk->mounted) {
        m_folderBox->clear();
        m_remote->clear();
        m_window.SetKeepAliveMode(kamAllIdle);
        return;
    }
    // An error (the folder can be neither listed nor made) still gives the browsing session
    // back to the keep-alive.
    const TFeatureRun run(m_window, {});
    run.Run([&] {
        m_window.SetKeepAliveMode(kamBrowsingBusy);
        ShowDeviceFolder(*device);
        m_window.SetKeepAliveMode(kamAllIdle);
    });
}

// A folder just made is empty: the list shows nothing until the device is chosen again.
void TMediaPanel::ShowDeviceFolder(const TMediaDevice& device) {
    m_folderBox->clear();
    m_jobView->BeginRun();
    QList<TRecordingRow> rows;
    try {
        rows = m_job->List(device.folder);
    } catch (...) {
        m_remote->clear();
        m_browsingFiles.MakeFolder(device.folder); // its own failure ends the handler
        return;
    }
    m_folderBox->addItem(device.folder);
    ShowRows(rows);
}

void TMediaPanel::RefreshRemoteList(const QString& folder) {
    m_jobView->BeginRun();
    ShowRows(m_job->List(folder));
}

// The recording sets as rows, titled from their .meta files; the window keeps painting
// between them.
void TMediaPanel::ShowRows(const QList<TRecordingRow>& rows) {
    FileColumns::BeginFilling(m_remote);
    for (const TRecordingRow& row : rows) {
        FileColumns::AddRow(m_remote,
                            {row.set.name, row.set.members, row.title, row.bytes, row.modified});
        TMainWindow::ProcessMessages();
    }
    FileColumns::FinishFilling(m_remote);
}

// The job ends its transfer at its next progress report, within a chunk: ABOR goes out and
// the data connection is closed; the job then leaves the files consistent.
void TMediaPanel::OnCancelClicked() {
    m_jobView->RequestCancel();
    SetStatus(QStringLiteral("Cancelling..."));
}

void TMediaPanel::SetStatus(const QString& text) const {
    m_status->setText(text);
    m_status->repaint();
}

QList<TRecordingSet> TMediaPanel::SelectedRemoteSets() const {
    return SelectedSetRows(m_remote);
}
