#include "features/console/TelnetPanel.h"

#include "app/Anchors.h"
#include "app/MainWindow.h"
#include "app/MainWindowGeometry.h"
#include "app/TerminalFactory.h"
#include "features/common/TerminalLogin.h"
#include "terminal/component/TelnetTerminal.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <exception>

namespace {

constexpr char kCtrlV = 22;

} // namespace

TTelnetPanel::TTelnetPanel(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    QGroupBox* group =
        form.AddFeaturePanel(QStringLiteral("TelnetPanel"), QStringLiteral("Telnet"));
    group->setObjectName(QStringLiteral("GroupBox4"));

    TTerminalSpec spec;
    spec.name = QStringLiteral("TelnetTerminal1");
    spec.geometry = {MainWindowGeometry::kGroupInnerLeft, 20, MainWindowGeometry::kTerminalWidth,
                     MainWindowGeometry::TerminalHeight(20)};
    spec.rows = 20;
    spec.backRows = 20;
    spec.backColor = vtsGreen;
    m_terminal = CreateTelnetTerminal(spec, group);
    SetAnchor(m_terminal, Anchor::kStretch);
    m_terminal->OnSessionConnected = [this](TTelnetTerminal*) { OnTerminalConnected(); };
    m_terminal->OnKeyPress = [this](TCustomTerminalView*, char& key) { OnTerminalKeyPress(key); };
    m_terminal->OnMouseDown = [this](TCustomTerminalView*, Qt::MouseButton button, TShiftState, int,
                                     int) { OnTerminalMouseDown(button); };
    form.SetPanelHooks(QStringLiteral("TelnetPanel"), {}, [this] { ConnectTerminal(); });
}

// A connection still open is closed by Connect first; the screen wraps at the right margin.
void TTelnetPanel::ConnectTerminal() {
    m_terminal->SetHostName(m_window.Control<QLineEdit>(QStringLiteral("Edit1"))->text());
    m_terminal->SetPort(m_window.SavedTelnetPort());
    m_terminal->Screen().AutoWrap = true;
    m_terminal->Connect();
}

// A failed attempt has nothing to log in to: its "Connection failed" line is on the screen.
// A session that ends in the middle refuses the next line, which ends the sequence quietly.
void TTelnetPanel::OnTerminalConnected() {
    if (m_terminal->Error() != 0)
        return;
    try {
        TypeLogin(*m_terminal, m_window.Control<QLineEdit>(QStringLiteral("Edit2"))->text(),
                  m_window.Control<QLineEdit>(QStringLiteral("Edit3"))->text());
        m_terminal->Send(QStringLiteral("cd /\r"));
    } catch (const std::exception&) {
        // The terminal shows that the server has closed.
    }
}

// The Ctrl+V character itself is not swallowed: it follows the pasted text.
void TTelnetPanel::OnTerminalKeyPress(char& key) {
    if (key == kCtrlV)
        PasteClipboard();
}

void TTelnetPanel::OnTerminalMouseDown(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        PasteClipboard();
}

void TTelnetPanel::PasteClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    try {
        m_terminal->Send(text);
    } catch (const std::exception&) {
        // Pasted while no session is open: goes nowhere, like a typed key.
    }
}
