#pragma once

// The Telnet panel: an interactive terminal on the receiver's shell. Showing the panel
// connects its terminal and logs in with the connection settings; what the user types goes
// to the receiver, and Ctrl+V or the right mouse button paste the clipboard's text.

#include <QObject>

class TMainWindow;
class TTelnetTerminal;

class TTelnetPanel : public QObject {
public:
    explicit TTelnetPanel(TMainWindow& form);

    void ConnectTerminal();             // after the Telnet button has shown the panel
    void OnTerminalConnected();         // the login sequence
    void OnTerminalKeyPress(char& key); // Ctrl+V pastes
    void OnTerminalMouseDown(Qt::MouseButton button);

private:
    void PasteClipboard();

    TMainWindow& m_window;
    TTelnetTerminal* m_terminal = nullptr;
};
