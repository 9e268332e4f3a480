#include "features/disk/HddPanel.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "app/MainWindowGeometry.h"
#include "app/TerminalFactory.h"
#include "receiver/InputBlockingWait.h"
#include "features/common/TerminalLogin.h"
#include "net/SocketErrors.h"
#include "terminal/component/TelnetTerminal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace {

const QString kPrompt = QStringLiteral("Choose a Hard Disk Drive to format and mount.");
const QString kUsbDrive =
    QStringLiteral("USB Hard Drive - format (mkfs.ext4) mount /dev/sda1 /media/hdd");

const THddCommandSet kUsbDriveCommands{
    QStringLiteral("umount /dev/sda1"),
    QStringLiteral("mkfs.ext4 -F /dev/sda1"),
    QStringLiteral("mount /dev/sda1 /media/hdd"),
    QStringLiteral("mkdir /media/hdd/movie"),
    QStringLiteral("Formatted /dev/sda1 with ext4"),
    QStringLiteral("Formatting /dev/sda1"),
    QStringLiteral("Mounted /dev/sda1 on /media/hdd"),
    QStringLiteral("Mounting /dev/sda1 on /media/hdd"),
};

} // namespace

THddPanel::THddPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    BuildControls();
    m_outcome = std::make_unique<TCommandOutcome>(*m_terminal);
    // Every change counts: a pick from the list and a text typed into the field.
    connect(m_drive, &QComboBox::currentTextChanged, this,
            Guarded(form.Dialogs(), [this] { OnDriveChanged(); }));
    form.OnClick(m_format, [this] { OnFormatClicked(); });
    // Typed characters are not sent; keys of the key table still reach the receiver.
    m_terminal->OnKeyPress = [](TCustomTerminalView*, char& key) { key = 0; };
    m_terminal->OnSessionConnected = [this](TTelnetTerminal*) { OnTerminalConnected(); };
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
        m_commands = kUsbDriveCommands;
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
    m_formatPending = true;
    m_terminal->SetHostName(m_window.Control<QLineEdit>(QStringLiteral("Edit1"))->text());
    m_terminal->SetPort(m_window.SavedTelnetPort());
    m_terminal->Screen().AutoWrap = true; // the receiver's line editor expects the wrap
    m_terminal->Connect();
}

void THddPanel::OnTerminalConnected() {
    if (!m_formatPending)
        return;
    m_formatPending = false;
    if (m_terminal->Error() != 0) {
        m_window.Log(m_commands.formatting + QStringLiteral(" failed: Connection failed: ") +
                     SocketErrorDesc(m_terminal->Error()));
        return;
    }
    try {
        RunCommands();
    } catch (const std::exception& error) {
        // The session ended in the middle; the terminal shows that the server has closed.
        m_window.Log(QStringLiteral("Hard disk commands stopped: ") +
                     QString::fromUtf8(error.what()));
    }
}

// The pauses before the commands stay as they are; the format and the mount are each waited
// for until their exit status comes back.
void THddPanel::RunCommands() {
    TypeLogin(*m_terminal, m_window.Control<QLineEdit>(QStringLiteral("Edit2"))->text(),
              m_window.Control<QLineEdit>(QStringLiteral("Edit3"))->text());
    m_terminal->Send(QStringLiteral("cd /\r"));
    m_terminal->Send(m_commands.unmount + u'\r');
    WaitBlockingInput(kCommandPauseMs);
    const std::optional<int> formatted = m_outcome->Run(m_commands.format, kFormatLimitMs);
    m_window.Log(OutcomeLine(formatted, m_commands.formatted, m_commands.formatting));
    WaitBlockingInput(kCommandPauseMs);
    const std::optional<int> mounted = m_outcome->Run(m_commands.mount, kMountLimitMs);
    m_window.Log(OutcomeLine(mounted, m_commands.mounted, m_commands.mounting));
    WaitBlockingInput(kCommandPauseMs);
    m_terminal->Send(m_commands.makeFolder + u'\r');
}
