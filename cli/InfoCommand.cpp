// "vexo-cli info": which receiver of the list a run reaches and where it is (name, address
// and ports, the settings file, the data folder VEXO uses and the receiver's backup folder) and
// what its FTP server says about itself after the login. The password itself is never shown, only
// where it came from.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "ftp/client/FtpClient.h"
#include "receiver/jobs/ReceiverBackups.h"

#include <QDir>

namespace {

// Pads the label and its colon to 14 columns, because a negative field width in QString::arg pads
// on the right. One space follows, so every value starts in column 15. For example, "Name:" gets 9
// spaces of padding plus the separating space.
QString Row(const QString& label, const QString& value) {
    return QStringLiteral("%1 %2").arg(label + QLatin1Char(':'), -14).arg(value);
}

// A reply of several lines is joined with a newline and 15 spaces. Each further line then starts
// in column 15, under the first line's value as Row places it.
QString Replies(const TFtpReply& reply) {
    return reply.FormattedLines().join(QStringLiteral("\n") + QString(15, QLatin1Char(' ')));
}

class TInfoCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("info"); }
    QString Summary() const override {
        return QStringLiteral("Show the receiver a run reaches and what its FTP server says "
                              "after the login.");
    }

    int Run(TCommandContext& context) override {
        const CommonOptions::TSetup& setup = context.setup;
        const TReceiver& receiver = setup.receiver;
        // Only where the password came from is shown. An empty source reads "none".
        const QString password = setup.passwordSource.isEmpty()
                                     ? QStringLiteral("none")
                                     : QStringLiteral("given (from %1)").arg(setup.passwordSource);
        const QStringList place = {
            Row(QStringLiteral("Name"), setup.profile.name),
            Row(QStringLiteral("Receiver"), receiver.address),
            Row(QStringLiteral("User"), receiver.user),
            Row(QStringLiteral("Password"), password),
            Row(QStringLiteral("FTP port"), QString::number(receiver.ftpPort)),
            Row(QStringLiteral("Telnet port"), QString::number(receiver.telnetPort)),
            Row(QStringLiteral("Web port"), QString::number(receiver.webPort)),
            Row(QStringLiteral("Settings"), QDir::toNativeSeparators(setup.settingsPath)),
            Row(QStringLiteral("Data folder"), QDir::toNativeSeparators(setup.dataFolder)),
            Row(QStringLiteral("Backups"),
                QDir::toNativeSeparators(ReceiverBackups::Folder(setup.dataFolder, setup.profile))),
        };
        // These rows come only from the settings and are printed before any FTP connection is
        // made.
        for (const QString& line : place)
            Say(context, line);
        // Greeting, login reply, system text, feature lines and name encoding are all read from
        // this one session after the login.
        const auto session = ConnectFtp(receiver, ftASCII);
        Say(context, Row(QStringLiteral("Greeting"), Replies(session->GreetingReply())));
        Say(context, Row(QStringLiteral("Login"), Replies(session->LoginReply())));
        Say(context, Row(QStringLiteral("System"), session->SystemText()));
        // The feature lines are put on one row, separated by spaces, unlike the greeting and login
        // replies, which keep their lines.
        Say(context,
            Row(QStringLiteral("Features"), session->FeatureLines().join(QLatin1Char(' '))));
        // This shows whether the session reads names as UTF-8 or as ISO 8859-1.
        Say(context,
            Row(QStringLiteral("Names"),
                session->UsingUtf8() ? QStringLiteral("UTF-8") : QStringLiteral("ISO 8859-1")));
        // The session is closed before the command reports success.
        session->CloseSession();
        return esSuccess;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeInfoCommand() {
    return std::make_unique<TInfoCommand>();
}
