#pragma once

// The receiver's shell, as a job reaches it: one command line run, its output and its exit
// status, within a time limit. Implemented over a telnet connection (TelnetShellAccess), where
// the exit status comes back inside the marker of ShellCommand; SSH's exec channel is the
// next way in.

#include <QString>
#include <optional>

struct TShellResult {
    QString output;                // what the command printed (the echo of the line left out)
    std::optional<int> exitStatus; // nothing: no answer in time, or the session ended
};

class TShellAccess {
public:
    virtual ~TShellAccess() = default;

    // Runs the command line and waits up to limitMilliseconds for it to end. Raises when the
    // receiver cannot be reached or refuses the login.
    virtual TShellResult Run(const QString& command, int limitMilliseconds) = 0;
};
