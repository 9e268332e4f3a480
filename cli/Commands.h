/*
 * Declares one factory per subcommand, each returning a new command object. It also declares
 * AllCommands, which Commands.cpp fills by calling every factory once, in the order listed here.
 */
#pragma once

// The subcommands of vexo-cli, in the order the help lists them.

#include "cli/Command.h"

#include <memory>
#include <vector>

std::unique_ptr<TCommand> MakeInfoCommand();
std::unique_ptr<TCommand> MakeBackupCommand();
std::unique_ptr<TCommand> MakeRestoreCommand();
std::unique_ptr<TCommand> MakeChannelsCommand();
std::unique_ptr<TCommand> MakeInstallCommand();
std::unique_ptr<TCommand> MakeDiskCommand();
std::unique_ptr<TCommand> MakeRecordingsCommand();
std::unique_ptr<TCommand> MakeReceiversCommand();
std::unique_ptr<TCommand> MakeFindCommand();

// Builds a new vector on each call, so the caller owns the command objects it gets.
std::vector<std::unique_ptr<TCommand>> AllCommands();
