#pragma once

// The lines of "vexo-cli recordings ls", one a recording set, in two forms:
// - for a person (standard output is a terminal): a header and aligned columns
//     DATE              SIZE    NAME           TITLE
//     2023-12-13 15:40  1.9 KB  news.ts        News
//   with sizes in decimal units and "-" for what is not known;
// - for scripts (a pipe, a file): NAME, TITLE, BYTES and DATE separated by tabs, no header,
//   the date in ISO 8601 local time ("2023-12-13T15:40:00"), an unknown value empty, so
//   "cut -f1" gives the names "get" and "rm" take.
// Tabs and line ends inside a name or title become spaces: one set is always one line.

#include "receiver/jobs/RecordingsJob.h"

#include <QStringList>

namespace RecordingList {

QStringList ForPerson(const QList<TRecordingRow>& rows);
QStringList ForScripts(const QList<TRecordingRow>& rows);
// "850 B", "1.9 KB", "4.2 GB"; "-" for -1.
QString SizeText(qint64 bytes);

} // namespace RecordingList
