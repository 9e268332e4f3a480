#pragma once

// The options every subcommand takes, and the receiver they describe together with the
// settings file: the window's VEXO.ini in the window's data folder (receiver/DataFolder.h)
// holds the list of receivers; --receiver picks one of them (else the current one), and
// --host, --user and the port options given on the command line take the place of its
// settings for the run, without being saved. The password never comes from the command line
// (where other users see it in the process list): VEXO_PASSWORD when set, else the receiver's
// stored password (cli/StoredPassword.h), else a prompt on the terminal without echo.

#include "receiver/Receiver.h"
#include "receiver/ReceiverList.h"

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
    QString dataFolder;       // ends in a separator
    QString settingsPath;     // VEXO.ini in it, whether it exists or not
    TReceiverList receivers;  // the settings file's receivers, as saved
    TReceiverProfile profile; // the one this run reaches, as saved (its name, its backups)
    TReceiver receiver;       // how this run reaches it: the profile's with the options applied
    QString passwordSource;   // "VEXO_PASSWORD", the stored password's place, "the prompt" or empty
};

// --host, --user and the port options written into the receiver; raises ECliFailure
// (esUsage) for a port that is no port.
void ApplyOptions(const TValues& values, TReceiver& receiver);

// The text in quotes for a message, a control character in it shown as "\n" or "\x1b", so
// that the message stays one line and shows what was given.
QString Quoted(const QString& text);

// The index of the receiver of that name in the list; raises ECliFailure (esUsage) naming
// the receivers there are when none has it.
int ReceiverIndex(const TReceiverList& receivers, const QString& name);

// Reads the settings file, chooses the receiver and applies the options; raises ECliFailure
// (esUsage) for a port that is no port or a --receiver name the list does not hold.
// forReceiver: the run reaches the receiver, so one without an address is bad usage too, and
// the password may be asked for on the terminal when no other source gives one.
TSetup Resolve(const TValues& values, bool forReceiver);

} // namespace CommonOptions
