#pragma once

// The command line as a whole: the program's options, the subcommand named after them with
// its own options and arguments, the help of both, and the run of the subcommand with every
// failure turned into its exit status and a one-line message on standard error.

#include <QStringList>

// arguments: as QCoreApplication::arguments() gives them, the program first. The exit status
// (cli/ExitStatus.h).
int RunCommandLine(const QStringList& arguments);
