#include "features/TelnetPanel.h"

#include "app/Form1.h"
#include "app/FormGeometry.h"
#include "app/TerminalFactory.h"
#include "features/TerminalLogin.h"
#include "terminal/component/TelnetTerminal.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <exception>

namespace {

constexpr char kCtrlV = 22;

} // namespace

TTelnetPanel::TTelnetPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group =
        form.AddFeaturePanel(QStringLiteral("TelnetPanel"), QStringLiteral("Telnet"));
    group->setObjectName(QStringLiteral("GroupBox4"));

    TTerminalSpec spec;
    spec.name = QStringLiteral("TelnetTerminal1");
    spec.geometry = {FormGeometry::kGroupInnerLeft, 20, FormGeometry::kTerminalWidth,
                     FormGeometry::TerminalHeight(20)};
    spec.rows = 20;
    spec.backRows = 20;
    spec.backColor = vtsGreen;
    m_terminal = CreateTelnetTerminal(spec, group);
    m_terminal->OnSessionConnected = [this](TTelnetTerminal*) {
        TelnetTerminal1SessionConnected();
    };
    m_terminal->OnKeyPress = [this](TCustomTerminalView*, char& key) {
        TelnetTerminal1KeyPress(key);
    };
    m_terminal->OnMouseDown = [this](TCustomTerminalView*, Qt::MouseButton button, TShiftState, int,
                                     int) { TelnetTerminal1MouseDown(button); };
    form.SetPanelHooks(QStringLiteral("TelnetPanel"), {}, [this] { ConnectTerminal(); });
}

// A connection still open is closed by Connect first; the screen wraps at the right margin.
void TTelnetPanel::ConnectTerminal() {
    m_terminal->SetHostName(m_form.Control<QLineEdit>(QStringLiteral("Edit1"))->text());
    m_terminal->SetPort(m_form.SavedTelnetPort());
    m_terminal->Screen().AutoWrap = true;
    m_terminal->Connect();
}

// A failed attempt has nothing to log in to: its "Connection failed" line is on the screen.
// A session that ends in the middle refuses the next line, which ends the sequence quietly.
void TTelnetPanel::TelnetTerminal1SessionConnected() {
    if (m_terminal->Error() != 0)
        return;
    try {
        TypeLogin(*m_terminal, m_form.Control<QLineEdit>(QStringLiteral("Edit2"))->text(),
                  m_form.Control<QLineEdit>(QStringLiteral("Edit3"))->text());
        m_terminal->Send(QStringLiteral("cd /\r"));
    } catch (const std::exception&) {
        // The terminal shows that the server has closed.
    }
}

// The Ctrl+V character itself is not swallowed: it follows the pasted text.
void TTelnetPanel::TelnetTerminal1KeyPress(char& key) {
    if (key == kCtrlV)
        PasteClipboard();
}

void TTelnetPanel::TelnetTerminal1MouseDown(Qt::MouseButton button) {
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
