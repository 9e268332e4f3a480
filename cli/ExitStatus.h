#pragma once

// The exit statuses of vexo-cli, one for each kind of failure, so that a script or a cron job
// can tell them apart (the manual page and "vexo-cli --help" list them), and the failure that
// carries a status up to the command line's end with its one-line message.

#include <QString>
#include <stdexcept>

enum TExitStatus : int {
    esSuccess = 0,
    esFailed = 1,       // anything else: a local file, a command on the receiver that failed
    esUsage = 2,        // a bad command line, or settings that name no receiver
    esNoConnection = 3, // the receiver could not be reached, or it refused the login
    esTransfer = 4,     // a transfer (or another FTP command) failed after the login
    esPartial = 5,      // done in part only: a backup not kept, a list sent but not reloaded
    esNoneFound = 6,    // "find" ended without finding a receiver
    esStopped = 130,    // Ctrl-C stopped the job (128 + SIGINT, as shells report it)
};

// A failure with its exit status and the message for standard error.
class ECliFailure : public std::runtime_error {
public:
    ECliFailure(TExitStatus status, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_status(status)
        , m_message(message) {}

    TExitStatus Status() const { return m_status; }
    const QString& Message() const { return m_message; }

private:
    TExitStatus m_status;
    QString m_message;
};
