/*
 * Builds the text of the redrawn progress line. A known total gives a 20-cell bar and a
 * percentage; an unknown one gives the megabytes moved. The transfer rate and the file name
 * follow, and the line is cut to the terminal width. The rate and the remaining time come from
 * TransferRateText, which is fed the bytes still left or -1 when the total is unknown.
 */
#include "cli/ProgressLine.h"

#include "receiver/TransferRate.h"

#include <algorithm>

namespace {

constexpr int kBarCells = 20;

QString Bar(qint64 done, qint64 total) {
    // Bar is reached only from Amount with total > 0, so the division is safe. The clamp keeps
    // done values past the total within 20 cells. For example, done 50 of 100 gives 10 '#' and 10
    // '-'.
    const int filled = int(std::clamp<qint64>(done * kBarCells / total, 0, kBarCells));
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(kBarCells - filled, QLatin1Char('-')) + QLatin1Char(']');
}

QString Amount(const TJobProgress& progress) {
    if (progress.total > 0) {
        // The percentage is clamped to 0..100 and right-aligned in 3 columns, so " 50 %" and "100
        // %" take the same width.
        const qint64 percent = std::clamp<qint64>(progress.done * 100 / progress.total, 0, 100);
        return Bar(progress.done, progress.total) +
               QStringLiteral(" %1 %").arg(percent, 3, 10, QLatin1Char(' '));
    }
    // In the unit of the speed beside it.
    return QStringLiteral("%1 MB").arg(double(progress.done) / 1e6, 0, 'f', 1);
}

} // namespace

QString ProgressLineText(const TJobProgress& progress, qint64 elapsedMs, int width) {
    // A negative total means the size is unknown, and -1 is passed on as the bytes left.
    const qint64 left = progress.total >= 0 ? progress.total - progress.done : -1;
    // The rate counts only the bytes past progress.offset, over elapsedMs.
    const QString rate = TransferRateText(progress.done - progress.offset, elapsedMs, left);
    QString line = Amount(progress);
    if (!rate.isEmpty())
        line += QStringLiteral("  ") + rate;
    if (!progress.file.isEmpty())
        line += QStringLiteral("  ") + progress.file;
    // The last column is left free: writing into it wraps some terminals to the next line.
    return line.left(qMax(0, width - 1));
}
