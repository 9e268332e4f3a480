#pragma once

// Recordings as the user thinks of them: a receiver records "NAME.ts" and writes side files
// beside it ("NAME.ts.ap" access points, ".ts.cuts" marks and resume point, ".ts.meta" title,
// ".ts.sc", "NAME.eit" programme guide entry). A recording copied without them loses its
// marks, its resume point and its title, so the lists show, move and delete the whole set.

#include <QList>
#include <QString>
#include <QStringList>

struct TRecordingSet {
    QString name;        // the row's name: "NAME.ts", or the single file's name
    QStringList members; // the recording first, then its side files in name order
    bool IsRecording() const { return members.size() > 1 || name.endsWith(QLatin1String(".ts")); }
};

// The file names of one folder as rows: each "NAME.ts" with its side files, and every file
// that belongs to no recording on its own. Rows keep the order of their names in `names`. A
// partial download ("NAME.ts.part") is never taken for a side file.
QList<TRecordingSet> GroupRecordings(const QStringList& names);

// The order in which a set is written to the other side: side files first, the recording
// last, so that a set broken off half way never looks like a complete recording there.
QStringList IncomingOrder(const TRecordingSet& set);

// The suffix of a download that is not complete yet; the file keeps it until the last byte
// is in, so the final name never holds half a file and the part can be resumed.
inline const QString kPartialSuffix = QStringLiteral(".part");
