/*
 * Runs the vexo-cli command line in two parsing stages. RunCommandLine parses the program's own
 * options up to the first positional word. It handles --version, --help and a missing command,
 * then looks the word up among AllCommands. RunNamed builds a second parser from that command's
 * description, syntax and options, and parses the remaining words with the program's name in
 * front. RunCommand resolves the common options, makes the terminal host and runs the command with
 * Ctrl-C caught, turning any exception or interrupt into a message on stderr and an exit status.
 */
#include "cli/CliApplication.h"

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "cli/TerminalHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// The name used in help, error messages and the version line, whatever the program was started as.
const QString kProgram = QStringLiteral("vexo-cli");

// Greedy word wrap to 79 columns: a word goes to a new line when it would push the current line
// past the limit. Runs of spaces become one space, and a word longer than 79 stays alone on its
// line. Example: on a line of 75 characters, a 4-letter word needs 75+1+4=80 > 79, so it starts a
// new line.
QString Folded(const QString& paragraph) {
    constexpr int kWidth = 79;
    QString folded;
    qsizetype lineStart = 0;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // folded.size() > lineStart means the current line already holds a word, so a line's first
        // word never gets a break or a space before it.
        if (folded.size() > lineStart && folded.size() - lineStart + 1 + word.size() > kWidth) {
            folded += QLatin1Char('\n');
            lineStart = folded.size();
        } else if (folded.size() > lineStart) {
            folded += QLatin1Char(' ');
        }
        folded += word;
    }
    return folded;
}

QString ExitStatusText() {
    return QStringLiteral("Exit status:\n"
                          "    0  success\n"
                          "    1  failure (a local file, a command on the receiver)\n"
                          "    2  bad usage, an unknown receiver name, or no receiver address\n"
                          "    3  the receiver cannot be reached, or it refused the login\n"
                          "    4  a transfer failed\n"
                          "    5  done in part only (a backup not kept, a channel list not\n"
                          "       reloaded)\n"
                          "    6  find: no receiver found\n"
                          "  130  stopped by Ctrl-C\n");
}

// The parser's help with the program called by its name, however it was started, and the
// description folded to the terminal's usual width.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    // The help begins "Usage: " followed by the program's path. The path, from character 7 up to "
    // [options]", is replaced by kProgram.
    const qsizetype usageEnd = text.indexOf(QLatin1String(" [options]"));
    if (text.startsWith(QLatin1String("Usage: ")) && usageEnd > 0)
        text.replace(7, usageEnd - 7, kProgram);
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line after the usage line holds the description, and only that line is folded.
    if (lines.size() > 1)
        lines[1] = Folded(lines[1]);
    return lines.join(QLatin1Char('\n'));
}

void Fail(const QString& message) {
    Terminal::Write(stderr, kProgram + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

// The program's own parser: its options, then the subcommand; everything after the
// subcommand's name is the subcommand's.
void SetUpProgramParser(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("VEXO on the command line: the jobs of the VEXO window, run on a "
                       "receiver of the window's settings file (VEXO.ini): the current one, or "
                       "the one --receiver names."));
    parser.addHelpOption();
    parser.addVersionOption();
    CommonOptions::Add(parser);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The job to run."),
                                 QStringLiteral("command [command options]"));
    // After the subcommand's name, later options are left unparsed among the positional words, for
    // the command's own parser to take.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

QString ProgramHelp(const QCommandLineParser& parser,
                    const std::vector<std::unique_ptr<TCommand>>& commands) {
    QString text = HelpText(parser) + QStringLiteral("\nCommands:\n");
    for (const auto& command : commands)
        text += QStringLiteral("  %1  %2\n").arg(command->Name(), -10).arg(command->Summary());
    return text + QStringLiteral("\n\"%1 COMMAND --help\" describes a command.\n\n").arg(kProgram) +
           ExitStatusText();
}

void SetUpCommandParser(QCommandLineParser& parser, const TCommand& command) {
    parser.setApplicationDescription(command.Description());
    parser.addHelpOption();
    CommonOptions::Add(parser);
    parser.addPositionalArgument(command.Name(), command.Summary(),
                                 (command.Name() + QLatin1Char(' ') + command.Syntax()).trimmed());
    command.AddOptions(parser);
}

TCommand* Find(const std::vector<std::unique_ptr<TCommand>>& commands, const QString& name) {
    for (const auto& command : commands) {
        if (command->Name() == name)
            return command.get();
    }
    return nullptr;
}

// Runs the command; every failure becomes its exit status and message. A job that Ctrl-C
// stopped may end in any of its ways (an aborted transfer, a backup not kept): the stop is
// what the user needs to hear.
int RunCommand(TCommand& command, const CommonOptions::TValues& values,
               const QStringList& arguments) {
    const bool quiet = values.IsSet(QStringLiteral("quiet"));
    // The host shows progress only without --quiet and when stderr is a terminal. The --yes flag
    // is passed to the host.
    TTerminalHost host(!quiet && Terminal::IsTerminal(stderr), values.IsSet(QStringLiteral("yes")));
    try {
        // Resolve runs inside the try, so an unknown receiver or a missing address ends with its
        // exit status like any other failure.
        TCommandContext context{values, arguments,
                                CommonOptions::Resolve(values, command.NeedsReceiver(values)), host,
                                quiet};
        Terminal::CatchInterrupt();
        const int status = command.Run(context);
        // A command that returns normally after Ctrl-C still ends with esStopped.
        if (Terminal::Interrupted())
            throw ECliFailure(esStopped, QStringLiteral("stopped by Ctrl-C"));
        return status;
    } catch (...) {
        host.ClearLine();
        const ECliFailure failure =
            Terminal::Interrupted() ? ECliFailure(esStopped, QStringLiteral("stopped by Ctrl-C"))
                                    : Classify(std::current_exception());
        Fail(failure.Message());
        return failure.Status();
    }
}

int RunNamed(TCommand& command, const QCommandLineParser& program, const QStringList& rest) {
    QCommandLineParser parser;
    SetUpCommandParser(parser, command);
    // The command parser treats its first element as the program's name, as argv does, so kProgram
    // is put in front of the remaining words.
    if (!parser.parse(QStringList{kProgram} + rest)) {
        Fail(parser.errorText() +
             QStringLiteral(" (see \"%1 %2 --help\")").arg(kProgram, command.Name()));
        return esUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // A command's help shows its own options and the exit statuses, not the list of commands.
        Terminal::Write(stdout, HelpText(parser) + QLatin1Char('\n') + ExitStatusText());
        return esSuccess;
    }
    // Built from both parsers, because the common options are added to each and may stand before
    // or after the command's name.
    const CommonOptions::TValues values(program, parser);
    return RunCommand(command, values, parser.positionalArguments());
}

} // namespace

int RunCommandLine(const QStringList& arguments) {
    const std::vector<std::unique_ptr<TCommand>> commands = AllCommands();
    QCommandLineParser program;
    SetUpProgramParser(program);
    // For example, an unknown option given before the command's name.
    if (!program.parse(arguments)) {
        Fail(program.errorText() + QStringLiteral(" (see \"%1 --help\")").arg(kProgram));
        return esUsage;
    }
    if (program.isSet(QStringLiteral("version"))) {
        Terminal::Write(stdout, kProgram + QLatin1Char(' ') +
                                    QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return esSuccess;
    }
    const QStringList words = program.positionalArguments();
    // Without a command word, the help goes to stderr with esUsage; an explicit --help prints it
    // to stdout with esSuccess.
    if (program.isSet(QStringLiteral("help")) || words.isEmpty()) {
        Terminal::Write(words.isEmpty() && !program.isSet(QStringLiteral("help")) ? stderr : stdout,
                        ProgramHelp(program, commands));
        return program.isSet(QStringLiteral("help")) ? esSuccess : esUsage;
    }
    TCommand* command = Find(commands, words.first());
    if (!command) {
        Fail(QStringLiteral("unknown command \"%1\" (see \"%2 --help\")")
                 .arg(words.first(), kProgram));
        return esUsage;
    }
    // Hands the command only the words after its name.
    return RunNamed(*command, program, words.mid(1));
}
