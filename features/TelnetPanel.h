#pragma once

// The Telnet panel: an interactive terminal on the receiver's shell. Showing the panel
// connects its terminal and logs in with the connection settings; what the user types goes
// to the receiver, and Ctrl+V or the right mouse button paste the clipboard's text.

#include <QObject>

class TForm1;
class TTelnetTerminal;

class TTelnetPanel : public QObject {
public:
    explicit TTelnetPanel(TForm1& form);

    void ConnectTerminal();                  // after the Telnet button has shown the panel
    void TelnetTerminal1SessionConnected();  // the login sequence
    void TelnetTerminal1KeyPress(char& key); // Ctrl+V pastes
    void TelnetTerminal1MouseDown(Qt::MouseButton button);

private:
    void PasteClipboard();

    TForm1& m_form;
    TTelnetTerminal* m_terminal = nullptr;
};
