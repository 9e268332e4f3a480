// "vexo-cli restore": one of the receiver's backups written back to it, the latest or a dated
// one named by --backup; only the receiver's own backups are offered (with the old ones of
// the data folder for the receiver that owned them). The files that differ from the receiver are
// listed first; a person at the terminal is asked, --yes writes without asking, and when nothing
// differs nothing is written.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/Terminal.h"
#include "cli/TerminalHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/jobs/ReceiverBackups.h"
#include "receiver/jobs/SettingsRestoreJob.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

const QString kLatest = QStringLiteral("latest");

// The choice the name stands for: "latest" is the first choice (the receiver's own latest
// backup, or the old one where it has none yet), any other name a dated backup's.
TBackupChoice Chosen(const QList<TBackupChoice>& choices, const QString& name,
                     const QString& folder) {
    if (choices.isEmpty())
        throw ECliFailure(
            esFailed,
            QStringLiteral("no backup in %1 to restore").arg(QDir::toNativeSeparators(folder)));
    if (name == kLatest)
        return choices.first();
    for (const TBackupChoice& choice : choices) {
        if (choice.label == name)
            return choice;
    }
    throw ECliFailure(esUsage, QStringLiteral("no backup named \"%1\" in %2 (\"vexo-cli restore "
                                              "--list\" lists them)")
                                   .arg(name, QDir::toNativeSeparators(folder)));
}

class TRestoreCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("restore"); }
    QString Summary() const override {
        return QStringLiteral("Write a backup back to the receiver.");
    }
    QString Description() const override {
        return QStringLiteral(
            "Writes one of the receiver's backups back to it: the latest backup, or the dated "
            "one --backup names. The receiver's backups are those in its own backup folder, "
            "and for the receiver the settings described before there were several, the older "
            "ones in the data folder itself; --list lists them. The files that differ from the "
            "receiver are listed "
            "first; on a terminal the restore asks before it writes, with --yes it writes "
            "without asking, and without either nothing is written. When nothing differs, "
            "nothing is written. Files the backup lacks stay on the receiver.");
    }
    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOptions({
            {QStringLiteral("backup"),
             QStringLiteral("The backup to restore: a dated backup's name, or \"latest\" "
                            "(the default)."),
             QStringLiteral("name"), kLatest},
            {QStringLiteral("list"),
             QStringLiteral("List the receiver's backups and write nothing.")},
        });
    }

    bool NeedsReceiver(const CommonOptions::TValues& options) const override {
        return !options.IsSet(QStringLiteral("list"));
    }

    int Run(TCommandContext& context) override {
        const CommonOptions::TSetup& setup = context.setup;
        const QList<TBackupChoice> choices =
            ReceiverBackups::Choices(setup.dataFolder, setup.profile);
        if (context.options.IsSet(QStringLiteral("list"))) {
            for (const TBackupChoice& choice : choices)
                Terminal::Write(stdout, choice.label + QLatin1Char('\n'));
            return esSuccess;
        }
        const TBackupChoice choice = Chosen(
            choices, BackupName(context), ReceiverBackups::Folder(setup.dataFolder, setup.profile));
        const auto session = ConnectFtp(context.setup.receiver, ftASCII);
        TFtpFileAccess files(*session);
        TSettingsRestoreJob job(files, context.host, choice.folder);
        return Restore(context, job, choice);
    }

private:
    static QString BackupName(const TCommandContext& context) {
        const QString name = context.options.Value(QStringLiteral("backup"));
        return name.isEmpty() ? kLatest : name;
    }

    static int Restore(TCommandContext& context, TSettingsRestoreJob& job,
                       const TBackupChoice& choice) {
        if (job.Enigma2Files().isEmpty() || job.TuxboxFiles().isEmpty())
            throw ECliFailure(esFailed, QStringLiteral("%1 holds no enigma2 or no tuxbox files: "
                                                       "nothing to restore")
                                            .arg(choice.label));
        const QStringList differences = job.Differences();
        context.host.ClearLine();
        if (differences.isEmpty()) {
            Say(context,
                QStringLiteral("Nothing differs from %1: nothing written.").arg(choice.label));
            return esSuccess;
        }
        const QString question = QStringLiteral("%1 %2 from %3. Write the backup to the receiver?")
                                     .arg(differences.size())
                                     .arg(differences.size() == 1 ? QStringLiteral("file differs")
                                                                  : QStringLiteral("files differ"))
                                     .arg(choice.label);
        if (!context.host.AskYesNo(question, differences))
            return Declined(context);
        job.Write();
        context.host.ClearLine();
        for (const QString& line : differences)
            Say(context, QStringLiteral("restored ") + line);
        return esSuccess;
    }

    // A person's No is an answer; nobody there to answer is a restore that did not happen.
    static int Declined(const TCommandContext& context) {
        if (context.host.AnsweredForLackOfTerminal())
            throw ECliFailure(esFailed, QStringLiteral("nothing written: no terminal to ask on; "
                                                       "--yes writes without asking"));
        Say(context, QStringLiteral("Nothing written."));
        return esSuccess;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeRestoreCommand() {
    return std::make_unique<TRestoreCommand>();
}
