// The receiver from the window's fields, the panels' job host and the transcript on a
// terminal.

#include "features/common/PanelShell.h"

#include "app/MainWindow.h"
#include "app/platform/Dialogs.h"
#include "terminal/component/TelnetTerminal.h"

#include <QLabel>
#include <QLineEdit>

TReceiver ShellReceiver(const TMainWindow& window) {
    const auto field = [&](const char* name) {
        return window.Control<QLineEdit>(QString::fromLatin1(name))->text();
    };
    TReceiver receiver;
    receiver.address = field("Edit1");
    receiver.user = field("Edit2");
    receiver.password = field("Edit3");
    bool ok = false;
    const uint port = window.SavedTelnetPort().trimmed().toUInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        receiver.telnetPort = static_cast<quint16>(port);
    return receiver;
}

void ShowOnTerminal(TTelnetTerminal& terminal, const QByteArray& bytes) {
    terminal.WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
    terminal.UpdateScreen();
}

TPanelJobHost::TPanelJobHost(TMainWindow& window, QLabel* statusLabel)
    : m_window(window)
    , m_statusLabel(statusLabel) {}

void TPanelJobHost::Log(const QString& line) {
    m_window.Log(line);
}

void TPanelJobHost::Status(const QString& text) {
    if (!m_statusLabel)
        return;
    m_statusLabel->setText(text);
    m_statusLabel->repaint();
}

bool TPanelJobHost::AskYesNo(const QString& question, const QStringList& details) {
    return details.isEmpty() ? m_window.Dialogs().AskYesNo(question)
                             : m_window.Dialogs().AskYesNoAbout(question, details);
}

TEachAnswer TPanelJobHost::AskEach(const QString& question) {
    return m_window.Dialogs().AskEach(question);
}

std::optional<int> TPanelJobHost::Choose(const QString& question, const QStringList& choices) {
    TChoiceOptions options;
    options.text = question;
    options.items = choices;
    return m_window.Dialogs().Choose(options);
}
