/*
 * Builds the main window and serves the feature units that put their panels into it. The
 * constructor runs in a fixed order: it creates the FTP sessions, builds the shell's controls,
 * lets the feature installer add panels and hooks, connects the shell's handlers, and then runs
 * the creation steps. Every panel is registered in m_featurePanels, the Network panel first.
 * ShowPanel and VisiblePanel walk that list, so a feature panel is only switched correctly if it
 * was added through AddFeaturePanel. Click handlers and the keep-alive tick run through the
 * guarded wrapper with the window's dialogs.
 */
#include "app/MainWindow.h"

#include "app/Anchors.h"
#include "app/Controls.h"
#include "app/FieldCheck.h"
#include "app/MainWindowGeometry.h"
#include "app/ReceiverPasswords.h"
#include "app/platform/PeriodicTimer.h"
#include "ftp/client/FtpClient.h"
#include "receiver/DataFolder.h"
#include "receiver/passwords/PasswordStore.h"
#include "receiver/passwords/SystemPasswordStore.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <stdexcept>

// When the environment gives a password store factory, it replaces the system keyring, which is
// how tests keep passwords out of it. The passwords object writes its messages through Log, which
// appends to the Information list.
TMainWindow::TMainWindow(const TMainWindowEnvironment& environment,
                         const TFeatureInstaller& installFeatures)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
    , m_dialogs(environment.dialogs)
    , m_shell(environment.shell)
    , m_music(environment.music)
    , m_programFolderOverride(environment.programFolder)
    , m_userDataFolderOverride(environment.userDataFolder)
    , m_passwords(std::make_unique<TReceiverPasswords>(
          environment.passwordStore ? environment.passwordStore() : MakeSystemPasswordStore(),
          [this](const QString& line) { Log(line); })) {
    setObjectName(QStringLiteral("Form1"));
    // Features are installed after BuildShell so that they can find the shell's controls. The
    // creation steps run last, so their ShowPanel of the Network panel also hides and disables
    // every feature panel added here.
    CreateFtpSessions();
    BuildShell();
    if (installFeatures)
        installFeatures(*this);
    ConnectShellHandlers();
    RunGuarded(m_dialogs, [this] { RunCreationSteps(); });
}

TMainWindow::~TMainWindow() {
    // The destruction steps set a flag on their first run, so any later call does nothing.
    RunDestructionSteps();
}

QString TMainWindow::SettingsFilePath() const {
    // m_programFolder already ends in the separator, so plain concatenation gives the path. It
    // stays empty until ChooseProgramFolder has run in the creation steps.
    return m_programFolder + QString::fromLatin1(DataFolder::kSettingsFileName);
}

void TMainWindow::Log(const QString& line) {
    // Needs the Information list, which BuildShell creates.
    m_informationList->addItem(line);
}

bool TMainWindow::CheckConnectionFields() {
    // An empty optional means the fields passed the check; otherwise it holds the message to show
    // the user.
    const std::optional<QString> failure =
        FieldCheck::CheckConnectionFields(m_ipAddressEdit->text(), m_userNameEdit->text());
    if (failure)
        Log(*failure);
    return !failure;
}

void TMainWindow::ShowPanel(QWidget* panel) {
    // Disables and hides every registered panel except the requested one. The requested panel is
    // shown even if it was never registered.
    for (QWidget* other : m_featurePanels) {
        if (other == panel)
            continue;
        other->setEnabled(false);
        other->setVisible(false);
    }
    panel->setEnabled(true);
    panel->setVisible(true);
}

QWidget* TMainWindow::VisiblePanel() const {
    for (QWidget* panel : m_featurePanels) {
        // isVisibleTo(this) answers relative to the window, so the result holds even while the
        // window itself is hidden. The first match in registration order wins.
        if (panel->isVisibleTo(this))
            return panel;
    }
    return nullptr;
}

void TMainWindow::SetControlPanelEnabled(bool enabled) {
    for (QPushButton* button :
         {m_telnetButton, m_ftpClientButton, m_settingsButton, m_mediaButton, m_hddButton,
          m_networkButton, m_webControlButton, m_channelButton, m_ipkButton})
        button->setEnabled(enabled);
}

QGroupBox* TMainWindow::AddFeaturePanel(const QString& panelName, const QString& caption) {
    auto* panel = new QWidget(this);
    panel->setObjectName(panelName);
    panel->setGeometry(MainWindowGeometry::kFeaturePanel);
    panel->setEnabled(false);
    panel->setVisible(false);
    auto* group = new QGroupBox(caption, panel);
    UseClassicGroupBox(group);
    group->setGeometry(0, 0, MainWindowGeometry::kFeaturePanel.width(),
                       MainWindowGeometry::kFeaturePanel.height());
    SetAnchor(panel, Anchor::kStretch);
    SetAnchor(group, Anchor::kStretch);
    m_featurePanels << panel;
    return group;
}

void TMainWindow::SetPanelHooks(const QString& panelName, std::function<void()> beforeShow,
                                std::function<void()> afterShow) {
    // QHash::insert replaces any hooks already set for that panel name. In the pair, first is run
    // before the check and second after the panel shows.
    m_panelHooks.insert(panelName, {std::move(beforeShow), std::move(afterShow)});
}

void TMainWindow::OnClick(QAbstractButton* button, std::function<void()> handler) {
    // Because the window is the context object, the connection is dropped when the window is
    // destroyed.
    connect(button, &QAbstractButton::clicked, this, Guarded(m_dialogs, std::move(handler)));
}

// Closing the main window ends the program: its own windows (the About window) close with it,
// so none keeps the program running.
void TMainWindow::closeEvent(QCloseEvent* event) {
    // Only direct children that are top-level windows are closed. Widgets placed inside the window
    // are skipped.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            child->close();
    }
    QWidget::closeEvent(event);
}

void TMainWindow::ProcessMessages() {
    // Re-entrant: handlers such as the keep-alive tick or a click can run inside the caller's
    // handler.
    QCoreApplication::processEvents();
}

void TMainWindow::ThrowMissingControl(const QString& name) {
    // Declared noreturn, so Control can return the pointer without a null branch after this call.
    throw std::logic_error("The main window has no control named " + name.toStdString());
}

void TMainWindow::ConnectShellHandlers() {
    OnClick(m_connectButton, [this] { OnConnectClicked(); });
    // The keep-alive tick is guarded like the clicks, so a failed NOOP goes to the dialogs instead
    // of escaping the event loop.
    connect(m_keepAliveTimer, &TPeriodicTimer::Tick, this,
            Guarded(m_dialogs, [this] { OnKeepAliveTick(); }));
    ConnectShowButtons();
}
