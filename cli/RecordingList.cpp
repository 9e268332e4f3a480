/*
 * Formats recording rows as text lines in two forms. One is for a person: a header, then columns
 * aligned by Aligned, sizes from SizeText and local dates. The other is for scripts: tab-separated
 * fields with exact byte counts. In both, names and titles pass through Field, so each row stays
 * one line.
 */
#include "cli/RecordingList.h"

#include <algorithm>

namespace RecordingList {

namespace {

// A text as one field: tabs and line ends would split it.
QString Field(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString DateText(const QDateTime& date, const QString& format, const QString& unknown) {
    // An invalid date gives the unknown text, "-" for a person and empty for scripts. A valid date
    // is shown in local time.
    return date.isValid() ? date.toLocalTime().toString(format) : unknown;
}

// Left-aligned columns but the size, which lines up on the right; the last column is not
// padded.
QStringList Aligned(const QList<QStringList>& cells) {
    // Only date, size and name are measured; the title is last and never padded.
    qsizetype widths[3] = {0, 0, 0};
    for (const QStringList& line : cells) {
        for (int column = 0; column < 3; ++column)
            widths[column] = std::max(widths[column], line[column].size());
    }
    QStringList lines;
    for (const QStringList& line : cells)
        lines << QStringLiteral("%1  %2  %3  %4")
                     .arg(line[0], -int(widths[0]))
                     .arg(line[1], int(widths[1]))
                     .arg(line[2], -int(widths[2]))
                     .arg(line[3])
                     .trimmed();
    return lines;
}

} // namespace

QString SizeText(qint64 bytes) {
    if (bytes < 0)
        return QStringLiteral("-");
    // Below 1000 the exact byte count is shown, with no decimal.
    if (bytes < 1000)
        return QStringLiteral("%1 B").arg(bytes);
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1000;
    int unit = 0;
    // The 999.95 threshold moves up a unit any value that would print as "1000.0". For example,
    // 999960 bytes gives 999.96 KB and then "1.0 MB". unit < 3 stops at TB.
    for (; value >= 999.95 && unit < 3; ++unit)
        value /= 1000;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QStringList ForPerson(const QList<TRecordingRow>& rows) {
    QList<QStringList> cells{{QStringLiteral("DATE"), QStringLiteral("SIZE"),
                              QStringLiteral("NAME"), QStringLiteral("TITLE")}};
    for (const TRecordingRow& row : rows)
        cells << QStringList{
            DateText(row.modified, QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("-")),
            SizeText(row.bytes), Field(row.set.name), Field(row.title)};
    return Aligned(cells);
}

QStringList ForScripts(const QList<TRecordingRow>& rows) {
    QStringList lines;
    for (const TRecordingRow& row : rows)
        lines << QStringList{Field(row.set.name), Field(row.title),
                             row.bytes >= 0 ? QString::number(row.bytes) : QString(),
                             DateText(row.modified, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"), {})}
                     .join(QLatin1Char('\t'));
    return lines;
}

} // namespace RecordingList
