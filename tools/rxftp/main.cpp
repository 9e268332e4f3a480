// rxftp: one FTP session from the command line. Exit status 0 on success, 1 when the server
// or the connection failed (the error text on standard error), 2 for a bad command line.

#include "RxftpArguments.h"
#include "RxftpCommands.h"
#include "RxftpProgress.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

// A connect nobody answers fails after this, not after the system's two minutes.
constexpr int kConnectLimitMs = 10000;

void Fail(const QString& text) {
    std::fprintf(stderr, "rxftp: %s\n", qPrintable(text.trimmed()));
}

int Run(const TRxftpArguments& args) {
    TFtpClient client;
    client.Host = args.host;
    client.Port = args.port;
    client.Username = args.user;
    client.Password = args.password;
    client.Passive = !args.active;
    client.SetTransferType(args.ascii ? ftASCII : ftBinary);
    // No wait without limit: a server that stops answering, or stops reading an upload, ends
    // the run with an error.
    client.ReadTimeout = args.timeoutMs;
    client.TransferTimeout = args.timeoutMs;
    client.ListenTimeout = args.timeoutMs;
    client.ConnectTimeout = std::min(args.timeoutMs, kConnectLimitMs);
    TRxftpProgress progress;
    progress.Attach(client);
    try {
        client.OpenSession();
        for (const TRxftpCommand& command : args.commands)
            RunRxftpCommand(client, command);
        client.CloseSession();
        return 0;
    } catch (const EReplyRfcError& error) {
        Fail(QStringLiteral("%1 %2").arg(error.errorCode()).arg(error.message()));
    } catch (const ENetException& error) {
        Fail(error.message());
    }
    client.CloseSession();
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString error;
    const auto args = ParseRxftpArguments(app.arguments().mid(1), &error);
    if (!args) {
        Fail(error);
        std::fputs(qPrintable(RxftpUsage()), stderr);
        return 2;
    }
    if (args->help) {
        std::fputs(qPrintable(RxftpUsage()), stdout);
        return 0;
    }
    return Run(*args);
}
