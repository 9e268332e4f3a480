#pragma once

// The disk probe: whether a disk is mounted at a mount point of the receiver ("/media/hdd",
// "/media/usb") and how much it has free, asked of the receiver's shell (DiskProbe's command
// line). Without a mounted disk the folder lies on the receiver's internal flash, where
// nothing may be written.

#include "receiver/DiskProbe.h"

#include <QString>
#include <optional>

class TShellAccess;

class TDiskProbeJob {
public:
    explicit TDiskProbeJob(TShellAccess& shell);

    // Nothing when the shell gave no answer in time; raises when the shell cannot be reached.
    std::optional<TDiskState> Probe(const QString& mountPoint);

private:
    TShellAccess& m_shell;
};
