#include "receiver/jobs/RecordingSets.h"

#include <QHash>
#include <QSet>

namespace {

const QString kRecordingSuffix = QStringLiteral(".ts");
const QString kGuideSuffix = QStringLiteral(".eit");

bool IsRecordingName(const QString& name) {
    return name.endsWith(kRecordingSuffix) && name.size() > kRecordingSuffix.size();
}

// The recording a file belongs to, empty for none: the shortest recording among `recordings`
// whose name and a dot begin the file's name ("a.ts.ts" is a side file of "a.ts", and so is
// everything of its own), else the recording of a guide entry "NAME.eit". Each file costs a
// few lookups, so a folder of thousands of recordings groups in linear time.
QString OwnerOf(const QString& name, const QSet<QString>& recordings) {
    if (name.endsWith(kPartialSuffix))
        return {};
    const QLatin1String sideMark(".ts.");
    for (qsizetype at = name.indexOf(sideMark); at >= 0; at = name.indexOf(sideMark, at + 1)) {
        const QString recording = name.left(at + kRecordingSuffix.size());
        if (recordings.contains(recording))
            return recording;
    }
    if (name.endsWith(kGuideSuffix)) {
        const QString recording = name.chopped(kGuideSuffix.size()) + kRecordingSuffix;
        if (recordings.contains(recording))
            return recording;
    }
    return {};
}

} // namespace

QList<TRecordingSet> GroupRecordings(const QStringList& names) {
    QSet<QString> recordings;
    for (const QString& name : names) {
        if (IsRecordingName(name))
            recordings.insert(name);
    }
    QHash<QString, QStringList> sideFiles; // recording -> its side files
    QSet<QString> placed;                  // a name listed twice is one row or one member
    for (const QString& name : names) {
        const QString owner = OwnerOf(name, recordings);
        if (!owner.isEmpty() && !placed.contains(name)) {
            sideFiles[owner] << name;
            placed.insert(name);
        }
    }
    QList<TRecordingSet> sets;
    for (const QString& name : names) {
        if (placed.contains(name))
            continue;
        placed.insert(name);
        QStringList sides = sideFiles.value(name);
        sides.sort();
        sets.append({name, QStringList{name} + sides});
    }
    return sets;
}

QStringList IncomingOrder(const TRecordingSet& set) {
    if (set.members.size() < 2)
        return set.members;
    return set.members.mid(1) + QStringList{set.members.first()};
}
