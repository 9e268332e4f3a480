// "vexo-cli channels upload FOLDER": a channel list folder (one holding a lamedb) sent to the
// receiver and reloaded through its web interface, as the Upload Channel List panel does.
// Sent but not reloaded is done in part only: the receiver uses the new list after a restart.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/TerminalHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/HttpWebAccess.h"
#include "receiver/jobs/ChannelUploadJob.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Checks its folder locally, uploads over an ASCII-type FTP session, then asks the web interface
// to reload. Only a confirmed reload counts as full success.
class TChannelsCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("channels"); }
    QString Syntax() const override { return QStringLiteral("upload FOLDER"); }
    QString Summary() const override {
        return QStringLiteral("Upload a channel list folder and have the receiver reload it.");
    }
    QString Description() const override {
        return QStringLiteral(
            "Sends the channel list files of FOLDER (lamedb, the bouquets *.tv and *.radio, "
            "*.xml and other names without an extension) to /etc/enigma2/ on the receiver, "
            "satellites.xml also to /etc/tuxbox/, and asks the receiver's web interface to "
            "reload its channel lists. The folder must hold a lamedb.");
    }

    int Run(TCommandContext& context) override {
        // The folder is checked before ConnectFtp, so a usage mistake fails without reaching the
        // receiver.
        const QString folder = Folder(context.arguments);
        const auto session = ConnectFtp(context.setup.receiver, ftASCII);
        TFtpFileAccess files(*session);
        THttpWebAccess web(context.setup.receiver);
        TChannelUploadJob job(files, web, context.host);
        const TChannelUploadOutcome outcome = job.Run(folder);
        // The session is closed and the host's line cleared before any message is printed.
        session->CloseSession();
        context.host.ClearLine();
        // Any reload outcome other than roReloaded throws esPartial. The message carries the
        // number of files written and the reason the reload gave.
        if (outcome.reload.outcome != TReloadOutcome::roReloaded)
            throw ECliFailure(esPartial, QStringLiteral("channel list uploaded (%1 files), but the "
                                                        "receiver did not reload it: %2; it "
                                                        "takes the new list at its next start")
                                             .arg(outcome.written.size())
                                             .arg(outcome.reload.reason));
        // On success, each written path is printed on its own line.
        for (const QString& path : outcome.written)
            Say(context, path);
        return esSuccess;
    }

private:
    // The folder the arguments name, checked before the receiver is reached.
    static QString Folder(const QStringList& arguments) {
        // Exactly two arguments are required, and the first must be "upload": "channels upload"
        // alone or "channels send X" ends with esUsage.
        if (arguments.size() != 2 || arguments[0] != QLatin1String("upload"))
            throw ECliFailure(esUsage, QStringLiteral("usage: vexo-cli channels upload FOLDER"));
        const QString folder = arguments[1];
        if (!QFileInfo(folder).isDir())
            throw ECliFailure(esUsage, QStringLiteral("%1 is no folder").arg(folder));
        // Uses the job's own choice of files, so the check sees the same set the upload sends.
        if (!TChannelUploadJob::ChannelFiles(folder).contains(QStringLiteral("lamedb")))
            throw ECliFailure(esUsage,
                              QStringLiteral("%1 holds no lamedb: not a channel list folder")
                                  .arg(QDir::toNativeSeparators(folder)));
        return folder;
    }
};

} // namespace

// Returns a new command object that the caller owns.
std::unique_ptr<TCommand> MakeChannelsCommand() {
    return std::make_unique<TChannelsCommand>();
}
