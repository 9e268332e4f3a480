/*
 * Construction of the main window and the services the feature units call: logging to the
 * Information list, the field check, panel switching, locking the Control Panel, and adding
 * panels, show hooks and guarded click handlers. The constructor runs FTP sessions, shell
 * controls, the feature installer, handler connections and then FormCreate, so the creation steps
 * see every panel. FormCreate and every click or tick handler run through the guarded wrapper with
 * the window's dialogs.
 */
#include "app/Form1.h"

#include "app/Controls.h"
#include "app/FieldCheck.h"
#include "app/FormGeometry.h"
#include "app/platform/PeriodicTimer.h"
#include "ftp/client/FtpClient.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <stdexcept>

TForm1::TForm1(const TFormEnvironment& environment, const TFeatureInstaller& installFeatures)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
    , m_dialogs(environment.dialogs)
    , m_shell(environment.shell)
    , m_music(environment.music)
    , m_programFolderOverride(environment.programFolder) {
    setObjectName(QStringLiteral("Form1"));
    CreateFtpSessions();
    BuildShell();
    // Features are installed after BuildShell so they can use the shell's controls, and before
    // FormCreate, whose steps need every panel in place.
    if (installFeatures)
        installFeatures(*this);
    ConnectShellHandlers();
    // An error in the creation steps goes to the dialogs instead of escaping the constructor, so
    // the window is still built.
    RunGuarded(m_dialogs, [this] { FormCreate(); });
}

TForm1::~TForm1() {
    FormDestroy();
}

QString TForm1::SettingsFilePath() const {
    // m_programFolder ends in the separator, so the file name is appended directly.
    return m_programFolder + QStringLiteral("VEXO.ini");
}

void TForm1::Log(const QString& line) {
    ListBox1->addItem(line);
}

bool TForm1::CheckConnectionFields() {
    const std::optional<QString> failure =
        FieldCheck::CheckConnectionFields(Edit1->text(), Edit2->text());
    if (failure)
        Log(*failure);
    return !failure;
}

void TForm1::ShowPanel(QWidget* panel) {
    // Comparison is by pointer; a panel missing from the list is still shown, while every listed
    // one is hidden.
    for (QWidget* other : m_featurePanels) {
        if (other == panel)
            continue;
        other->setEnabled(false);
        other->setVisible(false);
    }
    panel->setEnabled(true);
    panel->setVisible(true);
}

QWidget* TForm1::VisiblePanel() const {
    for (QWidget* panel : m_featurePanels) {
        // isVisibleTo(this) ignores whether the window itself is on screen, so this works before
        // the window is shown.
        if (panel->isVisibleTo(this))
            return panel;
    }
    return nullptr;
}

void TForm1::SetControlPanelEnabled(bool enabled) {
    for (QPushButton* button :
         {Button1, Button2, Button3, Button4, Button5, Button7, Button15, Button17, Button19})
        button->setEnabled(enabled);
}

QGroupBox* TForm1::AddFeaturePanel(const QString& panelName, const QString& caption) {
    auto* panel = new QWidget(this);
    panel->setObjectName(panelName);
    panel->setGeometry(FormGeometry::kFeaturePanel);
    panel->setEnabled(false);
    panel->setVisible(false);
    auto* group = new QGroupBox(caption, panel);
    UseClassicGroupBox(group);
    group->setGeometry(0, 0, FormGeometry::kFeaturePanel.width(),
                       FormGeometry::kFeaturePanel.height());
    m_featurePanels << panel;
    return group;
}

void TForm1::SetPanelHooks(const QString& panelName, std::function<void()> beforeShow,
                           std::function<void()> afterShow) {
    m_panelHooks.insert(panelName, {std::move(beforeShow), std::move(afterShow)});
}

void TForm1::OnClick(QAbstractButton* button, std::function<void()> handler) {
    // The wrapper is built once per button here, so every later click of that button goes through
    // the same dialogs.
    connect(button, &QAbstractButton::clicked, this, Guarded(m_dialogs, std::move(handler)));
}

// Closing the main window ends the program: its own windows (the About window) close with it,
// so none keeps the program running.
void TForm1::closeEvent(QCloseEvent* event) {
    // Only direct children that are windows are closed; ordinary controls go with the widget tree.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            child->close();
    }
    QWidget::closeEvent(event);
}

void TForm1::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TForm1::ThrowMissingControl(const QString& name) {
    // Control<T> relies on this throw: it never returns null.
    throw std::logic_error("The main window has no control named " + name.toStdString());
}

void TForm1::ConnectShellHandlers() {
    OnClick(Button12, [this] { Button12Click(); });
    connect(Timer, &TPeriodicTimer::Tick, this, Guarded(m_dialogs, [this] { TimerTimer(); }));
    ConnectShowButtons();
}
