// "vexo-cli backup": the receiver's settings into a dated backup in the receiver's own backup
// folder, in the layout the window makes (its restore lists it), copied over the latest and
// the newest ten kept. A backup with a copy that came short is not kept: done in part only.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/TerminalHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/jobs/ReceiverBackups.h"
#include "receiver/jobs/SettingsBackupJob.h"

#include <QDir>

namespace {

class TBackupCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("backup"); }
    QString Summary() const override {
        return QStringLiteral("Back up the receiver's settings into its backup folder.");
    }
    QString Description() const override {
        return QStringLiteral(
            "Fetches the receiver's /etc/enigma2 and /etc/tuxbox folders and its key and "
            "configuration files into a dated folder under \"backups\" in the receiver's own "
            "backup folder (under \"receivers\" in the data folder), as the window's backup "
            "does, and copies it over the latest backup (the folders enigma2, tuxbox and cfg "
            "there). With --host the address changes for the run only: the backup goes to the "
            "folder of the receiver --receiver names, or of the current one. Every copy is checked "
            "against the size the "
            "receiver gives; a backup with a copy that came short is not kept. The newest ten "
            "dated backups are kept. Prints the folder of the kept backup.");
    }

    int Run(TCommandContext& context) override {
        const QString folder =
            ReceiverBackups::Folder(context.setup.dataFolder, context.setup.profile);
        if (!QDir().mkpath(folder))
            throw ECliFailure(esFailed, QStringLiteral("cannot make the backup folder %1")
                                            .arg(QDir::toNativeSeparators(folder)));
        // ASCII type, as the window's settings session: the restore compares and writes the
        // copies in the form they came in.
        const auto session = ConnectFtp(context.setup.receiver, ftASCII);
        TFtpFileAccess files(*session);
        TSettingsBackupJob job(files, context.host, folder);
        const TBackupOutcome outcome = job.Run();
        session->CloseSession();
        context.host.ClearLine();
        if (!outcome.kept)
            throw ECliFailure(esPartial, NotKept(outcome, folder));
        Say(context, QDir::toNativeSeparators(outcome.datedFolder));
        return esSuccess;
    }

private:
    static QString NotKept(const TBackupOutcome& outcome, const QString& folder) {
        const qsizetype count = outcome.shortCopies.size();
        const QString why =
            count == 0   ? QString()
            : count == 1 ? QStringLiteral(": 1 file came short (%1)").arg(outcome.shortCopies[0])
                         : QStringLiteral(": %1 files came short (the first: %2)")
                               .arg(count)
                               .arg(outcome.shortCopies[0]);
        return QStringLiteral("backup not kept%1; the latest backup in %2 stays as it was")
            .arg(why, QDir::toNativeSeparators(folder));
    }
};

} // namespace

std::unique_ptr<TCommand> MakeBackupCommand() {
    return std::make_unique<TBackupCommand>();
}
