#pragma once

// The options every subcommand takes, and the receiver they describe together with the
// settings file: the window's VEXO.ini in the window's data folder (receiver/DataFolder.h),
// with --host, --user and the port options given on the command line taking the place of its
// lines. The password never comes from the command line (where other users see it in the
// process list): VEXO_PASSWORD when set, else the settings file's, else a prompt on the
// terminal without echo.

#include "receiver/Receiver.h"

#include <QString>

class QCommandLineParser;

namespace CommonOptions {

void Add(QCommandLineParser& parser);

// The options as given: before the subcommand or after it (the later one counts).
class TValues {
public:
    TValues(const QCommandLineParser& beforeCommand, const QCommandLineParser& afterCommand);
    bool IsSet(const QString& name) const;
    QString Value(const QString& name) const;

private:
    const QCommandLineParser& m_before;
    const QCommandLineParser& m_after;
};

// Where the settings and backups are, and the receiver to reach.
struct TSetup {
    QString dataFolder;   // ends in a separator
    QString settingsPath; // VEXO.ini in it, whether it exists or not
    TReceiver receiver;
    QString passwordSource; // "VEXO_PASSWORD", "the settings file", "the prompt" or empty
};

// Reads the settings file and applies the options; raises ECliFailure (esUsage) for a port
// that is no port. forReceiver: the run reaches the receiver, so one without an address is
// bad usage too, and the password may be asked for on the terminal when no other source
// gives one.
TSetup Resolve(const TValues& values, bool forReceiver);

} // namespace CommonOptions
