#pragma once

// The command line of rxftp:
//   rxftp [--user U] [--password P] [--active] [--ascii] [--timeout MS] HOST[:PORT] COMMAND ARGS...

#include <QString>
#include <QStringList>
#include <optional>

struct TRxftpCommand {
    QString name; // ls, get, put, size, rm, mkdir, cd
    QStringList args;
    // "get --continue" / "put --continue": carry on from the bytes already at the target.
    bool resume = false;
};

struct TRxftpArguments {
    bool help = false; // --help: print the usage and stop
    QString user = QStringLiteral("anonymous");
    QString password;
    bool active = false;
    bool ascii = false;
    // Milliseconds any wait on the server may last without a byte moving (the connect: at
    // most 10 s).
    int timeoutMs = 60000;
    QString host;
    quint16 port = 21;
    // In order; "cd" may come before the others.
    QList<TRxftpCommand> commands;
};

QString RxftpUsage();

// The parsed command line, or nothing with the reason in `error`.
std::optional<TRxftpArguments> ParseRxftpArguments(const QStringList& args, QString* error);
