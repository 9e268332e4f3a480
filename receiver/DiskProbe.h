#pragma once

// What the receiver's shell says about the disk behind a device's folder: whether a disk is
// mounted there and how much space it has free. Without a mounted disk the folder lies on the
// receiver's internal flash (a few hundred MB, which the receiver needs to boot), so nothing
// may be created or written there.

#include <QString>
#include <QtGlobal>
#include <optional>

struct TDiskState {
    bool mounted = false;
    qint64 freeBytes = -1; // -1: unknown
};

// One shell line that prints the answer as "VEXODISK=<0|1>:<free KiB>". The typed line reads
// "VEXO""DISK", so the terminal's echo of the command is never taken for the answer.
// `mount` lists what /proc/mounts holds; "df -P" keeps each file system on one line.
QString DiskProbeCommand(const QString& mountPoint);

// The answer in the terminal's output, or nothing while it has not come.
std::optional<TDiskState> ParseDiskProbe(const QString& output);

// "123.4 GB" (a gigabyte is 1,000,000,000 bytes, as disks count them), "850 MB", "12 KB".
QString DiskSizeText(qint64 bytes);
