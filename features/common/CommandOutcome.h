#pragma once

// The outcome of one shell command typed into a panel's terminal: the command goes out with
// its exit-status marker, and the program waits (repainting, taking no user input) until the
// marker comes back, the session ends or the limit passes. Installing a package and
// formatting a disk report what happened instead of assuming success.

#include "receiver/ShellCommand.h"

#include <QString>
#include <optional>

class TTelnetTerminal;

class TCommandOutcome {
public:
    // Watches the terminal's host data (takes its OnDataAvailable event).
    explicit TCommandOutcome(TTelnetTerminal& terminal);

    // Sends command + marker + CR and waits up to limitMilliseconds for the exit status.
    // Nothing when no answer came (the session ended or the time ran out). Raises what the
    // terminal's Send raises.
    std::optional<int> Run(const QString& command, int limitMilliseconds);

private:
    TTelnetTerminal& m_terminal;
    TExitMarkerScanner m_scanner;
};
