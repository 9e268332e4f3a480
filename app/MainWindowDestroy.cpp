// The main window's destruction steps: terminals and FTP sessions closed, the music stopped,
// and the settings written back from the fields as they stand.

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/TerminalFactory.h"

void TMainWindow::RunDestructionSteps() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The sessions go away below while boxes may still run the event loop: a keep-alive tick
    // from then on must find nothing to send.
    m_keepAliveMode = TKeepAliveMode::kamOff;
    // Each step runs on its own: a connection that fails to close must not cost the user
    // the settings typed in this run.
    for (const char* name : {"TelnetTerminal1", "TelnetTerminal2", "TelnetTerminal3"}) {
        RunGuarded(m_dialogs, [this, name] {
            if (QWidget* terminal = findChild<QWidget*>(QString::fromLatin1(name))) {
                DisconnectTelnetTerminal(terminal);
                delete terminal;
            }
        });
    }
    CloseFtpSessions();
    RunGuarded(m_dialogs, [this] { m_music.Stop(); });
    RunGuarded(m_dialogs, [this] { WriteBackSettings(); });
}
