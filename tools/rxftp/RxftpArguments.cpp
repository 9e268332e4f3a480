/*
 * Turns rxftp's argument list into a TRxftpArguments in three stages: leading "--" options, then
 * one HOST[:PORT] word, then a run of commands checked against an arity table. ParseRxftpArguments
 * walks the options itself, hands the next word to ParseHost, and passes the rest to
 * ParseCommands, which appends to parsed.commands. Each stage stops at the first problem, puts the
 * reason in `error` and yields nothing. "--help" returns at once, so nothing after it is checked,
 * not even the host.
 */
#include "RxftpArguments.h"

#include <QHash>

namespace {

// How many arguments each command takes: {least, most}.
const QHash<QString, QPair<int, int>>& CommandArity() {
    static const QHash<QString, QPair<int, int>> arity{
        {QStringLiteral("ls"), {0, 1}},  {QStringLiteral("get"), {2, 2}},
        {QStringLiteral("put"), {2, 2}}, {QStringLiteral("size"), {1, 1}},
        {QStringLiteral("rm"), {1, 1}},  {QStringLiteral("mkdir"), {1, 1}},
        {QStringLiteral("cd"), {1, 1}},
    };
    return arity;
}

bool ParseHost(const QString& text, TRxftpArguments& parsed) {
    // Only the last colon splits off the port: "host:2121" gives host "host" and port 2121. With
    // no colon the port keeps its default of 21.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    parsed.host = colon < 0 ? text : text.left(colon);
    if (colon >= 0) {
        bool ok = false;
        const uint port = text.mid(colon + 1).toUInt(&ok);
        // An empty or non-numeric port ("host:") fails toUInt; 0 and values above 65535 are also
        // refused, so the cast to quint16 cannot truncate.
        if (!ok || port == 0 || port > 65535)
            return false;
        parsed.port = static_cast<quint16>(port);
    }
    // A host part that is empty, such as in ":21", is refused even when its port is valid.
    return !parsed.host.isEmpty();
}

// Commands and their arguments from `at` on. The optional argument of "ls" is taken only
// when it is not itself a command name.
bool ParseCommands(const QStringList& args, qsizetype at, TRxftpArguments& parsed, QString* error) {
    const auto& arity = CommandArity();
    while (at < args.size()) {
        const QString name = args[at++];
        if (!arity.contains(name)) {
            *error = QStringLiteral("unknown command \"%1\"").arg(name);
            return false;
        }
        const auto [least, most] = arity.value(name);
        TRxftpCommand command{name, {}};
        const bool transfer = name == QLatin1String("get") || name == QLatin1String("put");
        // "--continue" is recognised only as the word right after get or put; anywhere else it is
        // taken as an ordinary argument.
        if (transfer && at < args.size() && args[at] == QLatin1String("--continue")) {
            command.resume = true;
            ++at;
        }
        // Required arguments are taken whatever they are, so "rm ls" deletes a file named ls.
        // Optional ones stop at a command name: "ls get a b" gives an ls with no path and then get
        // a b, while "ls x get a b" lists x.
        while (command.args.size() < most && at < args.size() &&
               (command.args.size() < least || !arity.contains(args[at])))
            command.args << args[at++];
        // Only running out of words can leave too few: "get a" at the end of the line gives
        // "\"get\" needs 2 argument(s)".
        if (command.args.size() < least) {
            *error = QStringLiteral("\"%1\" needs %2 argument(s)").arg(name).arg(least);
            return false;
        }
        parsed.commands << command;
    }
    // A host with no command after it is an error.
    if (parsed.commands.isEmpty()) {
        *error = QStringLiteral("no command given");
        return false;
    }
    return true;
}

} // namespace

QString RxftpUsage() {
    return QStringLiteral(
        "usage: rxftp [--user U] [--password P] [--active] [--ascii] [--timeout MS]\n"
        "             HOST[:PORT] COMMAND ARGS...\n"
        "  --timeout MS        give up when the server answers nothing for MS milliseconds,\n"
        "                      or a transfer moves less than 4 KiB per second of them\n"
        "                      (default 60000; a connect waits at most 10000)\n"
        "commands:\n"
        "  ls [PATH]           list a folder: kind, size and name per entry, then the format\n"
        "  get [--continue] REMOTE LOCAL\n"
        "                      download a file; --continue carries on from the bytes\n"
        "                      LOCAL already holds (a full download where the server\n"
        "                      cannot restart)\n"
        "  put [--continue] LOCAL REMOTE\n"
        "                      upload a file; --continue appends what REMOTE still lacks\n"
        "  size PATH           print the size of a remote file\n"
        "  rm PATH             delete a remote file\n"
        "  mkdir PATH          make a remote folder\n"
        "  cd PATH             change the remote folder first (before another command)\n");
}

std::optional<TRxftpArguments> ParseRxftpArguments(const QStringList& args, QString* error) {
    TRxftpArguments parsed;
    qsizetype at = 0;
    // Options end at the first word without a leading "--", and that word is taken as the host.
    for (; at < args.size() && args[at].startsWith(QLatin1String("--")); ++at) {
        const QString& option = args[at];
        if (option == QLatin1String("--help")) {
            parsed.help = true;
            return parsed;
        }
        if (option == QLatin1String("--active")) {
            parsed.active = true;
        } else if (option == QLatin1String("--ascii")) {
            parsed.ascii = true;
        } else if (option == QLatin1String("--timeout") && at + 1 < args.size()) {
            bool ok = false;
            parsed.timeoutMs = args[++at].toInt(&ok);
            // Text that is not a whole number, and zero or negative values, are refused.
            if (!ok || parsed.timeoutMs <= 0) {
                *error = QStringLiteral("--timeout needs a number of milliseconds above 0");
                return std::nullopt;
            }
        } else if ((option == QLatin1String("--user") || option == QLatin1String("--password")) &&
                   at + 1 < args.size()) {
            (option == QLatin1String("--user") ? parsed.user : parsed.password) = args[++at];
        } else {
            *error = QStringLiteral("unknown or incomplete option \"%1\"").arg(option);
            return std::nullopt;
        }
    }
    // The post-increment moves `at` past the host, so ParseCommands starts at the first command.
    if (at >= args.size() || !ParseHost(args[at++], parsed)) {
        *error = QStringLiteral("missing or invalid HOST[:PORT]");
        return std::nullopt;
    }
    if (!ParseCommands(args, at, parsed, error))
        return std::nullopt;
    return parsed;
}
