// The Hard Disk Drive Manager panel: its controls, the drive choice, and FORMAT running the
// disk format job with the terminal showing its commands.

#include "features/disk/HddPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "app/MainWindowGeometry.h"
#include "app/TerminalFactory.h"
#include "features/common/PanelShell.h"
#include "features/common/WindowJobHost.h"
#include "net/NetExceptions.h"
#include "net/SocketErrors.h"
#include "receiver/TelnetShellAccess.h"
#include "terminal/component/TelnetTerminal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kPrompt = QStringLiteral("Choose a Hard Disk Drive to format and mount.");
const QString kUsbDrive =
    QStringLiteral("USB Hard Drive - format (mkfs.ext4) mount /dev/sda1 /media/hdd");

const TDiskDrive kUsbDriveDisk{QStringLiteral("/dev/sda1"), QStringLiteral("/media/hdd")};

} // namespace

THddPanel::THddPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    BuildControls();
    // Every change counts: a pick from the list and a text typed into the field.
    connect(m_drive, &QComboBox::currentTextChanged, this,
            Guarded(form.Dialogs(), [this] { OnDriveChanged(); }));
    form.OnClick(m_format, [this] { OnFormatClicked(); });
    // The terminal only shows the job's commands: nothing typed goes anywhere.
    m_terminal->OnKeyPress = [](TCustomTerminalView*, char& key) { key = 0; };
}

void THddPanel::BuildControls() {
    QGroupBox* group = m_window.AddFeaturePanel(QStringLiteral("HDD_Manager_Panel"),
                                                QStringLiteral("Hard Disk Drive Manager"));
    group->setObjectName(QStringLiteral("GroupBox7"));
    m_drive = NewControl<QComboBox>(group, "ComboBox2", {8, 20, 520, 22});
    m_drive->setEditable(true);
    m_drive->setInsertPolicy(QComboBox::NoInsert); // a typed text never becomes an entry
    m_drive->addItems({kPrompt, kUsbDrive});
    m_drive->setCurrentIndex(0);
    m_format =
        NewControl<QPushButton>(group, "Button16", {540, 19, 124, 25}, QStringLiteral("FORMAT"));

    TTerminalSpec spec;
    spec.name = QStringLiteral("TelnetTerminal2");
    spec.geometry = {MainWindowGeometry::kGroupInnerLeft, 52, MainWindowGeometry::kTerminalWidth,
                     MainWindowGeometry::TerminalHeight(12)};
    spec.rows = 12;
    spec.backRows = 0;
    spec.backColor = vtsWhite;
    m_terminal = CreateTelnetTerminal(spec, group);
    AnchorChildren(group, {
                              {"ComboBox2", Anchor::kStretchRight},
                              {"Button16", Anchor::kFollowRight},
                              {"TelnetTerminal2", Anchor::kStretch},
                          });
}

// The prompt, or a text that is no entry, disables FORMAT and keeps the command set.
void THddPanel::OnDriveChanged() {
    const bool drive = m_drive->currentText() == kUsbDrive;
    m_format->setEnabled(drive);
    if (drive)
        m_chosen = kUsbDriveDisk;
}

// The disk manager reaches the receiver's telnet on the port saved at Connect, as the
// console and the package installer do: a receiver whose telnet listens elsewhere than 23
// can be formatted too.
void THddPanel::OnFormatClicked() {
    if (!m_window.Dialogs().AskYesNo(QStringLiteral(
            "Are you sure you want to format? all data stored on Hard Disk Drive will be erased")))
        return;
    m_format->setEnabled(false);
    m_format->repaint();
    m_terminal->Clear();
    m_terminal->Screen().AutoWrap = true; // long command lines wrap as the receiver's did
    Format(m_chosen);
}

// A connection that fails is said on the terminal and in the Information list; a session
// that ends in the middle, or a refused login, stops the commands with a line saying why.
void THddPanel::Format(const TDiskDrive& drive) {
    const TReceiver receiver = ShellReceiver(m_window);
    ShowOnTerminal(*m_terminal, "Connecting to '" + receiver.address.toLatin1() + "'\r\n");
    TTelnetShellAccess shell(receiver);
    shell.SetTranscript([this](const QByteArray& bytes) { ShowOnTerminal(*m_terminal, bytes); });
    TWindowJobHost host(m_window, {});
    try {
        TDiskFormatJob(shell, host).Run(drive);
    } catch (const ESocketError& error) {
        const QString failed =
            QStringLiteral("Connection failed: ") + SocketErrorDesc(error.errorCode());
        ShowOnTerminal(*m_terminal, (failed + QStringLiteral("\r\n")).toLatin1());
        m_window.Log(QStringLiteral("Formatting ") + drive.device + QStringLiteral(" failed: ") +
                     failed);
    } catch (const ENetException& error) {
        m_window.Log(QStringLiteral("Hard disk commands stopped: ") + error.message());
    }
}
