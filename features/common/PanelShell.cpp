// The receiver from the window's fields and the transcript on a terminal.

#include "features/common/PanelShell.h"

#include "app/MainWindow.h"
#include "terminal/component/TelnetTerminal.h"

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
    // Spaces around the number are dropped, so " 8080 " gives 8080; "", "0", "70000" or "23a"
    // leave the receiver's default telnet port.
    const uint port = window.SavedTelnetPort().trimmed().toUInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        receiver.telnetPort = static_cast<quint16>(port);
    return receiver;
}

void ShowOnTerminal(TTelnetTerminal& terminal, const QByteArray& bytes) {
    // The bytes go in as host data would, and UpdateScreen follows so the screen shows them.
    terminal.WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
    terminal.UpdateScreen();
}
