/*
 * Builds a shell line that reports whether a folder is mounted and how many KiB are free on it,
 * parses that answer, and formats a byte count for display.
 */
#include "receiver/DiskProbe.h"

#include <QRegularExpression>

// The empty quotes split the word in the command itself, so the command line echoed back cannot
// match the parser's VEXODISK pattern; only the answer the shell prints does.
QString DiskProbeCommand(const QString& mountPoint) {
    // The mount point is one of the panel's fixed folders; no quoting needed.
    return QStringLiteral("if mount | grep -q ' on %1 '; then echo VEXO\"\"DISK=1:$(df -Pk %1 "
                          "| awk 'NR==2{print $4}'); else echo VEXO\"\"DISK=0:0; fi")
        .arg(mountPoint);
}

std::optional<TDiskState> ParseDiskProbe(const QString& output) {
    static const QRegularExpression answer(QStringLiteral("VEXODISK=([01]):([0-9]*)"));
    const QRegularExpressionMatch match = answer.match(output);
    // The number is complete only once its line has ended.
    if (!match.hasMatch() || match.capturedEnd() >= output.size())
        return std::nullopt;
    TDiskState state;
    state.mounted = match.captured(1) == QLatin1String("1");
    bool ok = false;
    const qint64 kib = match.captured(2).toLongLong(&ok);
    if (state.mounted && ok)
        state.freeBytes = kib * 1024;
    return state;
}

QString DiskSizeText(qint64 bytes) {
    // Example: 1500000000 bytes shows "1.5 GB", 2500000 shows "2 MB", and 999 shows "0 KB".
    if (bytes >= 1'000'000'000)
        return QStringLiteral("%1 GB").arg(double(bytes) / 1e9, 0, 'f', 1);
    if (bytes >= 1'000'000)
        return QStringLiteral("%1 MB").arg(bytes / 1'000'000);
    return QStringLiteral("%1 KB").arg(bytes / 1000);
}
