/*
 * Groups file names into recording sets. Each recording, a name ending in the recording suffix,
 * gathers its side files, and every other name becomes a set of its own. Shorter recordings claim
 * first. A claimed name is never a row of its own and never a side file of a second recording. The
 * sets come out in input order.
 */
#include "features/RecordingSets.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kRecordingSuffix = QStringLiteral(".ts");
const QString kGuideSuffix = QStringLiteral(".eit");

// For recording "a.ts", the names "a.ts.meta" and "a.eit" are side files. "a.ts" itself is never
// one, and neither is any name ending in the partial suffix.
bool IsSideFileOf(const QString& candidate, const QString& recording) {
    if (candidate == recording || candidate.endsWith(kPartialSuffix))
        return false;
    const QString base = recording.chopped(kRecordingSuffix.size());
    return candidate.startsWith(recording + QLatin1Char('.')) || candidate == base + kGuideSuffix;
}

// The recordings among the names, shortest first: "a.ts.ts" is a side file of "a.ts", not a
// recording of its own.
QStringList RecordingNames(const QStringList& names) {
    QStringList recordings;
    for (const QString& name : names) {
        if (name.endsWith(kRecordingSuffix) && name.size() > kRecordingSuffix.size())
            recordings << name;
    }
    std::stable_sort(recordings.begin(), recordings.end(),
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
    return recordings;
}

} // namespace

QList<TRecordingSet> GroupRecordings(const QStringList& names) {
    QHash<QString, QStringList> sideFiles; // recording -> its side files
    QSet<QString> claimed;
    // A recording that a shorter one has already claimed, such as "a.ts.ts" under "a.ts", makes no
    // set and gathers nothing.
    for (const QString& recording : RecordingNames(names)) {
        if (claimed.contains(recording))
            continue;
        QStringList sides;
        for (const QString& name : names) {
            if (!claimed.contains(name) && IsSideFileOf(name, recording))
                sides << name;
        }
        sides.sort();
        claimed.unite(QSet<QString>(sides.begin(), sides.end()));
        sideFiles.insert(recording, sides);
    }
    QList<TRecordingSet> sets;
    for (const QString& name : names) {
        if (claimed.contains(name))
            continue;
        claimed.insert(name); // a name listed twice is one row
        sets.append({name, QStringList{name} + sideFiles.value(name)});
    }
    return sets;
}

// Moves the recording to the end: {"a.ts", "a.eit", "a.ts.meta"} gives {"a.eit", "a.ts.meta",
// "a.ts"}. A set of zero or one member comes back unchanged.
QStringList IncomingOrder(const TRecordingSet& set) {
    if (set.members.size() < 2)
        return set.members;
    return set.members.mid(1) + QStringList{set.members.first()};
}
