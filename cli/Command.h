#pragma once

// A subcommand of vexo-cli ("backup", "channels upload ..."): its name and words for the
// help, its own options and arguments, and its run. One file per subcommand; Commands.cpp
// lists them.

#include "cli/CommonOptions.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCommandLineParser;
class TTerminalHost;

// What a run is given.
struct TCommandContext {
    const CommonOptions::TValues& options; // the common ones and the command's own
    QStringList arguments;                 // the words after the subcommand's name
    CommonOptions::TSetup setup;           // the data folder and the receiver
    TTerminalHost& host;
    bool quiet = false;
};

class TCommand {
public:
    virtual ~TCommand() = default;

    virtual QString Name() const = 0;
    // "upload FOLDER": what follows the name, for the usage line.
    virtual QString Syntax() const { return {}; }
    // One line for the program's list of commands.
    virtual QString Summary() const = 0;
    // A paragraph for the command's own help.
    virtual QString Description() const { return Summary(); }
    // The command's own options and arguments (the common ones are there already).
    virtual void AddOptions(QCommandLineParser&) const {}
    // Whether this run reaches the receiver: then the settings must name it, and the password
    // may be asked for.
    virtual bool NeedsReceiver(const CommonOptions::TValues&) const { return true; }

    // The exit status; failures raise ECliFailure, or what the receiver's ways in raise.
    virtual int Run(TCommandContext& context) = 0;
};

// The text printed to standard output unless --quiet.
void Say(const TCommandContext& context, const QString& line);
