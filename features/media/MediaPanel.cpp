#include "features/media/MediaPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "features/common/FileColumns.h"
#include "features/common/LocalBrowser.h"
#include "features/common/RecordingRows.h"
#include "features/common/TransferPercentage.h"
#include "ftp/client/FtpClient.h"
#include "receiver/TelnetShellAccess.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

namespace {

using enum TKeepAliveMode;

// The devices by their position in the device list; position 0 is the prompt. The USB
// device's first remote list shows the browsing session's folder before the device's is entered.
const TMediaDevice kDevices[] = {
    {},
    {QStringLiteral("/media/hdd/movie"),
     QStringLiteral("Error, check the Sata HDD is correctly mounted"), false,
     QStringLiteral("/media/hdd")},
    {QStringLiteral("/media/usb/movie"),
     QStringLiteral("Error, check the USB HDD is correctly mounted"), true,
     QStringLiteral("/media/usb")},
};

} // namespace

TMediaPanel::TMediaPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    setObjectName(QStringLiteral("MediaFeature"));
    Build();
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
    TFtpClient& transfers = m_window.MediaTransferSession();
    transfers.OnWork = [this](TFtpClient* sender, TWorkMode mode, qint64 count) {
        OnTransferProgress(sender, mode, count);
    };
    transfers.OnWorkEnd = [this](TFtpClient* sender, TWorkMode mode) {
        OnTransferEnd(sender, mode);
    };
}

std::optional<TMediaDevice> TMediaPanel::Device() const {
    if (m_position < 1 || m_position >= static_cast<int>(std::size(kDevices)))
        return std::nullopt;
    return kDevices[m_position];
}

// The device's folder is entered on the browsing session and listed; a folder that cannot be
// entered is made instead, and the device stays unentered until a later choice enters it.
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
    // An error (the folder can be neither entered nor made) still gives the browsing session back
    // to the keep-alive.
    const TFeatureRun run(m_window, {});
    run.Run([&] {
        m_window.SetKeepAliveMode(kamBrowsingBusy);
        if (device->listBeforeEntering)
            RefreshRemoteList(kamAllIdle);
        ShowDeviceFolder(*device);
        RefreshRemoteList(device->listBeforeEntering ? std::nullopt : std::optional(kamAllIdle));
        if (!device->listBeforeEntering)
            RefreshRemoteList();
        m_window.SetKeepAliveMode(kamAllIdle);
    });
}

void TMediaPanel::ShowDeviceFolder(const TMediaDevice& device) {
    try {
        m_window.BrowsingSession().ChangeDirectory(device.folder);
    } catch (...) {
        m_window.BrowsingSession().MakeDirectory(device.folder); // its own failure ends the handler
        return;
    }
    m_folderBox->clear();
    m_folderBox->addItem(device.folder);
}

// The plain files of the browsing session's current folder; folders are left out. The window keeps
// painting between the entries. The recordings' titles are read from their .meta files after
// the listing, on the same session.
void TMediaPanel::RefreshRemoteList(std::optional<TKeepAliveMode> modeAfterEachEntry) {
    FileColumns::BeginFilling(m_remote);
    TFtpClient& browsing = m_window.BrowsingSession();
    browsing.ListDirectory();
    QStringList names;
    QHash<QString, TFileFacts> facts;
    for (const auto& item : browsing.ListingItems()) {
        if (item->ItemKind != kindDirectory) {
            names << item->ItemName;
            facts.insert(item->ItemName, {item->SizeKnown ? item->ItemSize : -1,
                                          item->ModifiedKnown ? item->ModifiedTime : QDateTime()});
        }
        if (modeAfterEachEntry)
            m_window.SetKeepAliveMode(*modeAfterEachEntry);
        TMainWindow::ProcessMessages();
    }
    names.sort(Qt::CaseInsensitive); // the sets in the order of the local list
    m_titles.Restart();
    for (const TRecordingSet& set : GroupRecordings(names)) {
        FileColumns::AddRow(m_remote, SetRow(set, facts, m_titles.TitleOf(browsing, set, facts)));
        TMainWindow::ProcessMessages();
    }
    FileColumns::FinishFilling(m_remote);
}

// The media transfer session's progress: the share of the file about to move, as a bar and a
// percentage text, and the speed and time left beside them. The events processed here are
// what lets "Cancel" be clicked while the data move. This runs at every write of a transfer:
// beyond the percentage, which changes a hundred times in all, it only reads the clock once,
// and the rest waits for the message pace.
void TMediaPanel::OnTransferProgress(TFtpClient*, TWorkMode, qint64 workCount) {
    const qint64 done = m_transferOffset + workCount;
    const int percentage = TransferPercentage(done, m_transferTotal, m_progress->maximum());
    if (percentage != m_shownPercentage) { // the text is built only when it changes
        m_progress->setValue(percentage);
        m_percentText->setText(QString::number(percentage) + QLatin1Char('%'));
        m_shownPercentage = percentage;
    }
    m_lastPercentage = percentage;
    if (!m_messagePace.Due())
        return;
    if (m_rate.Due()) {
        const qint64 left = m_transferTotal >= 0 ? std::max<qint64>(m_transferTotal - done, 0) : -1;
        m_rateText->setText(TransferRateText(workCount, m_rate.ElapsedMs(), left));
    }
    TMainWindow::ProcessMessages();
}

void TMediaPanel::BeginTransfer(qint64 offset, qint64 total) {
    m_transferOffset = offset;
    m_transferTotal = total;
    m_rate.Start();
    m_rateText->clear();
}

// The transfer ends within a chunk: ABOR goes out and the data connection is closed; the
// transfer's own code then reads the abort replies and leaves the files consistent.
void TMediaPanel::OnCancelClicked() {
    m_cancelRequested = true;
    SetStatus(QStringLiteral("Cancelling..."));
    if (m_transferring)
        m_window.MediaTransferSession().AbortTransfer();
}

// The bar goes back to 0; the text keeps the last percentage.
void TMediaPanel::OnTransferEnd(TFtpClient*, TWorkMode) {
    m_progress->setValue(0);
    m_lastPercentage = 0;
    m_shownPercentage = -1;
}

void TMediaPanel::SetStatus(const QString& text) const {
    m_status->setText(text);
    m_status->repaint();
}

QList<TRecordingSet> TMediaPanel::SelectedRemoteSets() const {
    return SelectedSetRows(m_remote);
}
