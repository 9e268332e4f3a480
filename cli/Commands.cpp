// The list of subcommands: a new one is a file of its own and a line here.

#include "cli/Commands.h"

#include "cli/Terminal.h"

std::vector<std::unique_ptr<TCommand>> AllCommands() {
    std::vector<std::unique_ptr<TCommand>> commands;
    commands.push_back(MakeInfoCommand());
    commands.push_back(MakeBackupCommand());
    commands.push_back(MakeRestoreCommand());
    commands.push_back(MakeChannelsCommand());
    commands.push_back(MakeInstallCommand());
    commands.push_back(MakeDiskCommand());
    commands.push_back(MakeRecordingsCommand());
    commands.push_back(MakeReceiversCommand());
    commands.push_back(MakeFindCommand());
    return commands;
}

void Say(const TCommandContext& context, const QString& line) {
    if (!context.quiet)
        Terminal::Write(stdout, line + QLatin1Char('\n'));
}
