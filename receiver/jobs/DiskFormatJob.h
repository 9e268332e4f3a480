#pragma once

// The disk format: a drive of the receiver unmounted, formatted with ext4, mounted on its
// folder again and given its movie folder, each step a command of the receiver's shell
// waited for until its exit status comes back. The user has confirmed that the drive's data
// will be erased, so the format is forced (mkfs.ext4 would otherwise ask before it formats a
// drive that holds a file system). The log says whether the format and the mount succeeded,
// in the lines the Hard Disk Drive Manager panel has always written.

#include <QString>
#include <optional>

class TJobHost;
class TShellAccess;

// A drive and the folder it is mounted on: "/dev/sda1" on "/media/hdd".
struct TDiskDrive {
    QString device;
    QString mountPoint;
};

struct TFormatOutcome {
    std::optional<int> formatStatus; // nothing: no answer in time
    std::optional<int> mountStatus;  // nothing: no answer in time, or not tried
    bool Formatted() const { return formatStatus == 0; }
    bool Mounted() const { return mountStatus == 0; }
};

class TDiskFormatJob {
public:
    TDiskFormatJob(TShellAccess& shell, TJobHost& host);

    // A format without an answer in time stops the job there: the format may still be
    // running, and nothing may mount the drive meanwhile. The movie folder is made only on a
    // mounted drive (else it would land on the receiver's internal flash). Raises what the
    // shell's connection raises.
    TFormatOutcome Run(const TDiskDrive& drive);

    // How long a format and a mount may take before they count as unanswered.
    static constexpr int kFormatLimitMs = 30 * 60 * 1000;
    static constexpr int kMountLimitMs = 2 * 60 * 1000;
    // How long each of the other commands (change folder, unmount, make folder) may take.
    static constexpr int kCommandLimitMs = 60 * 1000;

private:
    std::optional<int> Step(const QString& command, int limitMilliseconds);

    TShellAccess& m_shell;
    TJobHost& m_host;
};
