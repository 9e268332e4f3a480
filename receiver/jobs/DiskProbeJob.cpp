// The disk probe: DiskProbe's command line run in the receiver's shell, its answer read from
// the output.

#include "receiver/jobs/DiskProbeJob.h"

#include "receiver/ShellAccess.h"

namespace {

// How long the answer may take before the question counts as unanswered.
constexpr int kAnswerLimitMs = 15000;

} // namespace

TDiskProbeJob::TDiskProbeJob(TShellAccess& shell)
    : m_shell(shell) {}

std::optional<TDiskState> TDiskProbeJob::Probe(const QString& mountPoint) {
    const TShellResult result = m_shell.Run(DiskProbeCommand(mountPoint), kAnswerLimitMs);
    if (!result.exitStatus)
        return std::nullopt;
    return ParseDiskProbe(result.output);
}
