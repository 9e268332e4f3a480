// bench_listing LINES: builds a Unix long listing of LINES entries in memory, parses it as the
// session's ListingItems does, reads every entry's name and kind as the program's panels do,
// and prints one line of figures:
//   lines=N parse_ms=T cpu_ms=U cpu_ns_per_line=P lines_per_cpu_s=L rss_before_kib=A
//   rss_peak_kib=B peak_growth_kib=C bytes_per_entry=D read_ns_per_entry=R
// parse_ms is wall time, cpu_ms the process's processor time for the parse (steadier on a
// busy machine). Peak memory is the process's high-water mark (VmHWM) after the parse; the
// listing's text is in memory before, so bytes_per_entry is what an entry costs beyond its
// line. Run one size per process.

#include "ftp/listing/FtpListing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <ctime>

namespace {

qint64 CpuNs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 StatusKib(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted(key);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A mix of what receivers list: recordings with spaces in their names, folders, links,
// devices, dates with times and with years.
QString MakeLine(int i) {
    switch (i % 5) {
    case 0:
        return QStringLiteral("drwxr-xr-x    2 0        0            4096 Jan 01 12:34 folder %1")
            .arg(i);
    case 1:
        return QStringLiteral("-rw-r--r--    1 0        0      %1 Mar 15  2011 "
                              "20110315 2015 - Das Erste HD - Tagesschau %2.ts")
            .arg(1048576LL * (i % 7000), 10)
            .arg(i);
    case 2:
        return QStringLiteral("lrwxrwxrwx    1 root     root           11 Oct 01 12:34 "
                              "link%1 -> /media/hdd/")
            .arg(i);
    case 3:
        return QStringLiteral("crw-rw----    1 root     root       4,  64 Dec 11 14:11 tty%1")
            .arg(i);
    default:
        return QStringLiteral("-rw-r--r--    1 root     root          %1 Nov 05 12:34 "
                              "B\u00f6rse vor acht %2.eit")
            .arg(i % 100000)
            .arg(i);
    }
}

// Reads every entry's name and kind, as a panel filling its list does; returns the number of
// folders and the processor time taken.
qint64 ReadEntries(const TFtpListItems& items, qint64& cpuNs) {
    const qint64 start = CpuNs();
    qint64 directories = 0;
    for (qsizetype i = 0; i < items.Count(); ++i) {
        const TFtpListItem& item = items[i];
        directories += item.ItemKind == kindDirectory && !item.ItemName.isEmpty();
    }
    cpuNs = CpuNs() - start;
    return directories;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (lines <= 0) {
        std::fprintf(stderr, "usage: bench_listing LINES\n");
        return 2;
    }
    TFtpRawListing raw;
    raw.Details = true;
    raw.Lines.reserve(lines + 1);
    raw.Lines.append(QStringLiteral("total %1").arg(lines));
    for (int i = 0; i < lines; ++i)
        raw.Lines.append(MakeLine(i));
    const qint64 rssBefore = StatusKib("VmRSS:");

    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-12T16:30:00"), Qt::ISODate);
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = CpuNs();
    const TFtpParsedListing parsed = ParseFtpListing(raw, QStringLiteral("UNIX Type: L8"), now);
    const qint64 cpuNs = CpuNs() - cpuStart;
    const qint64 elapsedNs = timer.nsecsElapsed();
    const qint64 peak = StatusKib("VmHWM:");

    if (parsed.Items.Count() != lines || parsed.FormatName != u"Unix") {
        std::fprintf(stderr, "unexpected result: %lld entries, format %s\n",
                     static_cast<long long>(parsed.Items.Count()), qPrintable(parsed.FormatName));
        return 1;
    }
    qint64 readNs = 0;
    const qint64 directories = ReadEntries(parsed.Items, readNs);
    if (directories != (lines + 4) / 5) {
        std::fprintf(stderr, "unexpected result: %lld folders\n",
                     static_cast<long long>(directories));
        return 1;
    }

    const qint64 growth = peak - rssBefore;
    std::printf("lines=%d parse_ms=%.1f cpu_ms=%.1f cpu_ns_per_line=%.0f lines_per_cpu_s=%.0f "
                "rss_before_kib=%lld rss_peak_kib=%lld peak_growth_kib=%lld bytes_per_entry=%lld "
                "read_ns_per_entry=%.0f\n",
                lines, elapsedNs / 1e6, cpuNs / 1e6, double(cpuNs) / lines,
                lines / (double(cpuNs) / 1e9), static_cast<long long>(rssBefore),
                static_cast<long long>(peak), static_cast<long long>(growth),
                static_cast<long long>(growth * 1024 / lines), double(readNs) / lines);
    return 0;
}
