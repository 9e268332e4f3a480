// The disk format's command sequence and the log lines of its outcomes.

#include "receiver/jobs/DiskFormatJob.h"

#include "receiver/JobHost.h"
#include "receiver/ShellAccess.h"
#include "receiver/ShellCommand.h"

#include <QStringList>

namespace {

// A receiver path as one shell word: each part between the "/" quoted where it needs to be,
// so "/dev/sda1" goes out as it is and a folder with a space stays one argument.
QString PathWord(const QString& path) {
    QStringList parts = path.split(u'/');
    for (QString& part : parts) {
        if (!part.isEmpty())
            part = ShellCommand::QuoteWord(part);
    }
    return parts.join(u'/');
}

} // namespace

TDiskFormatJob::TDiskFormatJob(TShellAccess& shell, TJobHost& host)
    : m_shell(shell)
    , m_host(host) {}

std::optional<int> TDiskFormatJob::Step(const QString& command, int limitMilliseconds) {
    return m_shell.Run(command, limitMilliseconds).exitStatus;
}

// The unmount's outcome is not reported: a drive that was not mounted is fine.
TFormatOutcome TDiskFormatJob::Run(const TDiskDrive& drive) {
    const QString device = PathWord(drive.device);
    const QString folder = PathWord(drive.mountPoint);
    const QString deviceOn = drive.device + QStringLiteral(" on ") + drive.mountPoint;
    TFormatOutcome outcome;
    Step(QStringLiteral("cd /"), kCommandLimitMs);
    Step(QStringLiteral("umount ") + device, kCommandLimitMs);
    m_host.Status(QStringLiteral("Formatting ") + drive.device);
    outcome.formatStatus = Step(QStringLiteral("mkfs.ext4 -F ") + device, kFormatLimitMs);
    m_host.Log(
        OutcomeLine(outcome.formatStatus,
                    QStringLiteral("Formatted ") + drive.device + QStringLiteral(" with ext4"),
                    QStringLiteral("Formatting ") + drive.device));
    if (outcome.formatStatus) {
        m_host.Status(QStringLiteral("Mounting ") + deviceOn);
        outcome.mountStatus =
            Step(QStringLiteral("mount ") + device + u' ' + folder, kMountLimitMs);
        m_host.Log(OutcomeLine(outcome.mountStatus, QStringLiteral("Mounted ") + deviceOn,
                               QStringLiteral("Mounting ") + deviceOn));
    }
    if (outcome.Mounted())
        Step(QStringLiteral("mkdir ") + folder + QStringLiteral("/movie"), kCommandLimitMs);
    m_host.Status({});
    return outcome;
}
