#pragma once

// What the panels that run jobs in the receiver's shell share: the receiver as the window's
// fields name it (on the telnet port saved at Connect), a job host that logs into the
// Information list, shows its steps in a status label and asks through the window's dialogs,
// and a terminal that shows a shell's transcript.

#include "receiver/JobHost.h"
#include "receiver/Receiver.h"

#include <QByteArray>

class QLabel;
class TMainWindow;
class TTelnetTerminal;

// Address, user and password from the window's fields, the telnet port saved at Connect (a
// port that is no number from 1 to 65535 keeps the default).
TReceiver ShellReceiver(const TMainWindow& window);

// Writes bytes of a shell's transcript to the terminal's screen, as host data is written.
void ShowOnTerminal(TTelnetTerminal& terminal, const QByteArray& bytes);

class TPanelJobHost : public TJobHost {
public:
    // statusLabel: where the job's steps show; null: they do not.
    TPanelJobHost(TMainWindow& window, QLabel* statusLabel);

    void Log(const QString& line) override;
    void Status(const QString& text) override;
    void Progress(const TJobProgress&) override {}
    bool AskYesNo(const QString& question, const QStringList& details) override;
    TEachAnswer AskEach(const QString& question) override;
    std::optional<int> Choose(const QString& question, const QStringList& choices) override;
    bool Cancelled() override { return false; }

private:
    TMainWindow& m_window;
    QLabel* m_statusLabel;
};
