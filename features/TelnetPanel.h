#pragma once

// The Telnet panel with its interactive terminal, and the outside launchers of the Control
// Panel: the FTP client, the receiver's web interface and the web site.

#include <QObject>

class TForm1;

class TTelnetPanel : public QObject {
public:
    explicit TTelnetPanel(TForm1& form);

private:
    TForm1& m_form;
};
