// The receivers of the Network panel: the chooser of the current one, the menu that adds,
// renames, duplicates and removes, the way in, and "Find receivers". The fields show the
// current receiver; choosing another one closes what was connected to the old one.

#include "app/Controls.h"
#include "app/MainWindow.h"
#include "app/ReceiverPasswords.h"
#include "app/TerminalFactory.h"
#include "app/platform/Dialogs.h"
#include "receiver/SettingsFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

// Lays out three rows inside the group box, at top, top + 30 and top + 60, with each label 3
// pixels lower than its control. The menu actions and the chooser call their handlers inside
// RunGuarded with m_dialogs, but the Find button calls OnFindReceivers directly.
void TMainWindow::BuildReceiverControls(QGroupBox* network, int top) {
    NewLabel(network, "ReceiverLabel", QStringLiteral("Receiver:"), QPoint(12, top + 3));
    m_receiverChooser = NewControl<QComboBox>(network, "ReceiverChooser", {116, top, 94, 22});
    auto* menuButton = NewControl<QToolButton>(network, "ReceiverMenuButton", {212, top, 24, 22});
    menuButton->setText(QStringLiteral("…"));
    menuButton->setToolTip(QStringLiteral("Add, rename, duplicate or remove a receiver"));
    // InstantPopup makes a click on the button open the menu at once.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    // Each row gives an action's object name, its caption and the member function it runs, so
    // adding a menu entry means adding a row.
    const std::tuple<const char*, QString, void (TMainWindow::*)()> actions[] = {
        {"AddReceiverAction", QStringLiteral("Add…"), &TMainWindow::OnAddReceiver},
        {"RenameReceiverAction", QStringLiteral("Rename…"), &TMainWindow::OnRenameReceiver},
        {"DuplicateReceiverAction", QStringLiteral("Duplicate"), &TMainWindow::OnDuplicateReceiver},
        {"RemoveReceiverAction", QStringLiteral("Remove…"), &TMainWindow::OnRemoveReceiver},
    };
    for (const auto& [name, caption, handler] : actions) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] {
            RunGuarded(m_dialogs, [this, handler] { (this->*handler)(); });
        });
    }
    menuButton->setMenu(menu);
    // QComboBox emits activated only for a user's choice, also when the same item is chosen again,
    // and not for the setCurrentIndex in ShowReceivers.
    connect(m_receiverChooser, &QComboBox::activated, this, [this](int index) {
        RunGuarded(m_dialogs, [this, index] { OnReceiverChosen(index); });
    });

    NewLabel(network, "WayInLabel", QStringLiteral("Way in:"), QPoint(12, top + 33));
    m_wayInChooser = NewControl<QComboBox>(network, "WayInChooser", {116, top + 30, 120, 22});
    m_wayInChooser->addItem(QStringLiteral("FTP and telnet"));

    auto* find = NewControl<QPushButton>(network, "FindReceiversButton", {116, top + 60, 120, 25},
                                         QStringLiteral("Find receivers…"));
    OnClick(find, [this] { OnFindReceivers(); });
}

void TMainWindow::ShowReceivers() {
    // The chooser's signals stay blocked while it is cleared and refilled, until quiet goes out of
    // scope.
    const QSignalBlocker quiet(m_receiverChooser);
    m_receiverChooser->clear();
    for (const TReceiverProfile& profile : m_receivers.Profiles())
        m_receiverChooser->addItem(profile.name);
    m_receiverChooser->setCurrentIndex(m_receivers.CurrentIndex());
    m_receiverChooser->setToolTip(m_receivers.Current().name);
}

void TMainWindow::ShowReceiverInFields(const TReceiver& receiver) {
    m_ipAddressEdit->setText(receiver.address);
    m_userNameEdit->setText(receiver.user);
    m_passwordEdit->setText(receiver.password);
    m_webControlPortEdit->setText(QString::number(receiver.webPort));
    m_ftpPortEdit->setText(QString::number(receiver.ftpPort));
    m_telnetPortEdit->setText(QString::number(receiver.telnetPort));
}

// The fields as a receiver; a port that is no number keeps its default, as in the file.
TReceiver TMainWindow::ReceiverFromFields() const {
    // The fields are put into a six-line list in file order and parsed by
    // ReceiverSettings::FromLines, so they are read as the file would be. The enum is 1-based, so
    // slIpAddress (1) fills index 0.
    QStringList lines(SettingsFile::kSettingLineCount);
    lines[SettingsFile::slIpAddress - 1] = m_ipAddressEdit->text();
    lines[SettingsFile::slUserName - 1] = m_userNameEdit->text();
    lines[SettingsFile::slPassword - 1] = m_passwordEdit->text();
    lines[SettingsFile::slFtpPort - 1] = m_ftpPortEdit->text();
    lines[SettingsFile::slTelnetPort - 1] = m_telnetPortEdit->text();
    lines[SettingsFile::slWebControlPort - 1] = m_webControlPortEdit->text();
    return ReceiverSettings::FromLines(lines);
}

// What was connected to the current receiver is closed, and the window waits for Connect as
// after its start.
void TMainWindow::LeaveReceiver() {
    // The fields are stored in the current profile first, also when nothing is connected, so
    // switching back shows what was typed.
    m_receivers.Current().connection = ReceiverFromFields();
    // An enabled Connect button means no connection was made, so there is nothing to close.
    if (m_connectButton->isEnabled())
        return;
    m_keepAliveMode = TKeepAliveMode::kamOff;
    for (const char* name : {"TelnetTerminal1", "TelnetTerminal2", "TelnetTerminal3"}) {
        if (QWidget* terminal = findChild<QWidget*>(QString::fromLatin1(name)))
            DisconnectTelnetTerminal(terminal);
    }
    // The FTP sessions are replaced by new ones, so the next receiver starts without the old
    // receiver's sessions.
    CloseFtpSessions();
    CreateFtpSessions();
    LockUntilConnected();
    m_connectButton->setEnabled(true);
    ShowPanel(m_networkPanel);
}

void TMainWindow::SwitchToReceiver(int index) {
    // SetCurrent comes first because the fields are filled from Current(). The chooser is rebuilt
    // and currentReceiverChanged is emitted only after that.
    m_receivers.SetCurrent(index);
    ShowReceiverInFields(m_receivers.Current().connection);
    ShowReceivers();
    emit currentReceiverChanged();
}

void TMainWindow::OnReceiverChosen(int index) {
    // Choosing the receiver that is already current does nothing, so its connection is not closed.
    if (index == m_receivers.CurrentIndex())
        return;
    LeaveReceiver();
    SwitchToReceiver(index);
}

std::optional<QString> TMainWindow::AskReceiverName(const QString& question,
                                                    const QString& initial) {
    const std::optional<QString> name = m_dialogs.AskText(
        {QStringLiteral("Receivers"), question, initial, QStringLiteral("ReceiverNameBox")});
    // Cancelling, or a name that is blank after trimming, gives no name.
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    const int holder = m_receivers.IndexOf(*name);
    // A name held by the current receiver itself passes, so renaming Box to Box is not refused.
    // The name returned is trimmed.
    if (holder >= 0 && holder != m_receivers.CurrentIndex()) {
        m_dialogs.ShowInformation(
            QStringLiteral("There is a receiver named \"%1\" already.").arg(name->trimmed()));
        return std::nullopt;
    }
    return name->trimmed();
}

void TMainWindow::OnAddReceiver() {
    const std::optional<QString> name =
        AskReceiverName(QStringLiteral("Name of the new receiver:"), QString());
    if (!name)
        return;
    // The old receiver is left before Add, so its fields are stored in its own profile and not in
    // the new one.
    LeaveReceiver();
    TReceiverProfile profile;
    profile.name = *name;
    SwitchToReceiver(m_receivers.Add(profile));
}

void TMainWindow::OnRenameReceiver() {
    const std::optional<QString> name =
        AskReceiverName(QStringLiteral("New name of the receiver:"), m_receivers.Current().name);
    if (!name)
        return;
    // The old name is taken before Rename changes it, because the keyring needs both names.
    const QString oldName = m_receivers.Current().name;
    // When the list refuses the name, the keyring, the backups and the chooser stay as they are.
    if (!m_receivers.Rename(m_receivers.CurrentIndex(), *name))
        return;
    m_passwords->Renamed(oldName, *name);
    MoveBackupsToName();
    ShowReceivers();
}

// The backups follow the new name where its folder is free. Where another receiver has it, a
// folder of that name is already there (a removed receiver's backups stay), or the move
// fails, they stay where they were and the list keeps pointing there.
void TMainWindow::MoveBackupsToName() {
    TReceiverProfile& profile = m_receivers.Current();
    const QString wanted = m_receivers.FolderOfName(m_receivers.CurrentIndex());
    // If there is no folder for the name, or the folder already equals it, there is nothing to
    // move.
    if (wanted.isEmpty() || wanted == profile.backupFolder)
        return;
    const QString from = m_programFolder + QDir::toNativeSeparators(profile.backupFolder);
    const QString to = m_programFolder + QDir::toNativeSeparators(wanted);
    // Names that differ only in case, such as box and Box, may be one folder on a case-insensitive
    // file system. In that case an existing destination does not stop the rename.
    const bool caseOnly = from.compare(to, Qt::CaseInsensitive) == 0;
    if ((QFileInfo::exists(to) && !caseOnly) ||
        (QFileInfo::exists(from) && !QDir().rename(from, to)))
        return;
    // This is also reached when the old folder does not exist; then only the profile is pointed at
    // the new name.
    profile.backupFolder = wanted;
}

void TMainWindow::OnDuplicateReceiver() {
    // The fields are stored in the current profile before it is duplicated.
    LeaveReceiver();
    SwitchToReceiver(m_receivers.Duplicate(m_receivers.CurrentIndex()));
}

void TMainWindow::OnRemoveReceiver() {
    const TReceiverProfile& current = m_receivers.Current();
    // This method never removes the last receiver.
    if (m_receivers.Profiles().size() == 1) {
        m_dialogs.ShowInformation(QStringLiteral("\"%1\" is the only receiver; add another "
                                                 "before removing it.")
                                      .arg(current.name));
        return;
    }
    const QString question =
        QStringLiteral("Remove the receiver \"%1\" from the list? Its backups stay in %2.")
            .arg(current.name, QDir::toNativeSeparators(m_programFolder + current.backupFolder));
    if (!m_dialogs.AskYesNo(question))
        return;
    // LeaveReceiver runs before Remove, while current still refers to the receiver being removed.
    // Its name is also read for the keyring before Remove.
    LeaveReceiver();
    m_passwords->Removed(current.name);
    m_receivers.Remove(m_receivers.CurrentIndex());
    // After Remove, the fields are filled from whichever receiver the list now holds as current.
    SwitchToReceiver(m_receivers.CurrentIndex());
}

void TMainWindow::OnFindReceivers() {
    if (!m_receiverSearch)
        return;
    const std::optional<TReceiverProfile> found = m_receiverSearch();
    if (!found)
        return;
    // A receiver the list has already is chosen, not added twice.
    const int known = m_receivers.IndexOfAddress(found->connection.address);
    if (known >= 0)
        Log(QStringLiteral("%1 (%2) is in the list already.")
                .arg(m_receivers.Profiles()[known].name, found->connection.address));
    // Finding the current receiver itself ends here, after the log line. A receiver at another
    // index (for example 2 while 0 is current) is switched to. An unknown one (known is -1) is
    // added first and then switched to.
    if (known == m_receivers.CurrentIndex())
        return;
    LeaveReceiver();
    SwitchToReceiver(known >= 0 ? known : m_receivers.Add(*found));
}
