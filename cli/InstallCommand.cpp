// "vexo-cli install PACKAGE.ipk": the package sent to the receiver's /tmp over FTP and
// installed with opkg in its telnet shell, as the IPK Installer panel does. opkg's failure
// (or no answer from it) is a failure of the command, with opkg's last words.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/TerminalHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/TelnetShellAccess.h"
#include "receiver/jobs/PackageInstallJob.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The last line opkg printed: where it says why it failed.
QString LastLine(const QString& output) {
    // SkipEmptyParts drops blank lines, so a trailing newline does not make the last line empty.
    // For example, "Collected errors\nfailed\n" gives "failed". Empty output gives a null string.
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

class TInstallCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("install"); }
    QString Syntax() const override { return QStringLiteral("PACKAGE.ipk"); }
    QString Summary() const override {
        return QStringLiteral("Install a package on the receiver.");
    }
    QString Description() const override {
        return QStringLiteral("Sends PACKAGE.ipk to the receiver's /tmp over FTP and installs it "
                              "with opkg through the receiver's telnet shell (the telnet port "
                              "and the same user and password).");
    }

    // The order matters. The package argument is checked before anything is reached. Then the
    // telnet shell is logged in, then the FTP session opens, and the job uses both: files over FTP
    // and opkg in the shell.
    int Run(TCommandContext& context) override {
        const QString package = Package(context.arguments);
        const TReceiver& receiver = context.setup.receiver;
        TTelnetShellAccess shell(receiver);
        LogInShell(shell, receiver);
        const auto session = ConnectFtp(receiver, ftBinary);
        TFtpFileAccess files(*session);
        TPackageInstallJob job(files, shell, context.host);
        const TInstallOutcome outcome = job.Run(package);
        // The FTP session is closed before the outcome is judged, so both failure messages come
        // after it.
        session->CloseSession();
        // The progress line the job drew is removed, so the result message starts on a clean line.
        context.host.ClearLine();
        const QString name = QFileInfo(package).fileName();
        // An outcome without an exit status means opkg never reported one, which is told as no
        // answer in time.
        if (!outcome.exitStatus)
            throw ECliFailure(esFailed,
                              QStringLiteral("%1: opkg gave no answer in time").arg(name));
        // When opkg did end, Installed() decides. The message carries opkg's status and its last
        // nonblank line.
        if (!outcome.Installed())
            throw ECliFailure(esFailed, QStringLiteral("%1 not installed: opkg ended with status "
                                                       "%2: %3")
                                            .arg(name)
                                            .arg(*outcome.exitStatus)
                                            .arg(LastLine(outcome.output)));
        Say(context, QStringLiteral("%1 installed").arg(name));
        return esSuccess;
    }

private:
    // Exactly one argument is taken, and it must name an existing regular file. A folder or a
    // missing path is a usage error, raised before any connection.
    static QString Package(const QStringList& arguments) {
        if (arguments.size() != 1)
            throw ECliFailure(esUsage, QStringLiteral("usage: vexo-cli install PACKAGE.ipk"));
        if (!QFileInfo(arguments[0]).isFile())
            throw ECliFailure(
                esUsage,
                QStringLiteral("%1 is no file").arg(QDir::toNativeSeparators(arguments[0])));
        return arguments[0];
    }
};

} // namespace

std::unique_ptr<TCommand> MakeInstallCommand() {
    return std::make_unique<TInstallCommand>();
}
