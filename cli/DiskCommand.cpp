// "vexo-cli disk": whether a disk is mounted at the receiver's /media/hdd and /media/usb and
// how much it has free, asked of its telnet shell. A folder without a disk lies on the
// receiver's internal flash, where nothing may be written: said so, not a failure.

#include "cli/Commands.h"
#include "cli/Connection.h"
#include "receiver/DiskProbe.h"
#include "receiver/TelnetShellAccess.h"
#include "receiver/jobs/DiskProbeJob.h"

namespace {

const char* const kMountPoints[] = {"/media/hdd", "/media/usb"};

QString StateText(const TDiskState& state) {
    if (!state.mounted)
        return QStringLiteral("no disk mounted (the folder is on the receiver's flash)");
    if (state.freeBytes < 0)
        return QStringLiteral("mounted, free space unknown");
    return QStringLiteral("mounted, %1 free").arg(DiskSizeText(state.freeBytes));
}

class TDiskCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("disk"); }
    QString Summary() const override {
        return QStringLiteral("Show whether disks are mounted at /media/hdd and /media/usb, and "
                              "their free space.");
    }
    QString Description() const override {
        return Summary() + QStringLiteral(" Asked of the receiver's shell over telnet (the "
                                          "telnet port, the same user and password).");
    }

    int Run(TCommandContext& context) override {
        if (!context.arguments.isEmpty())
            throw ECliFailure(esUsage, QStringLiteral("usage: vexo-cli disk"));
        TTelnetShellAccess shell(context.setup.receiver);
        LogInShell(shell, context.setup.receiver);
        TDiskProbeJob job(shell);
        for (const char* mountPoint : kMountPoints) {
            const QString folder = QString::fromLatin1(mountPoint);
            const std::optional<TDiskState> state = job.Probe(folder);
            if (!state)
                throw ECliFailure(esFailed, QStringLiteral("the receiver's shell gave no answer "
                                                           "about %1 in time")
                                                .arg(folder));
            Say(context, QStringLiteral("%1  %2").arg(folder, StateText(*state)));
        }
        shell.Close();
        return esSuccess;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeDiskCommand() {
    return std::make_unique<TDiskCommand>();
}
