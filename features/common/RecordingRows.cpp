/*
 * Turns recording sets into file-list rows, and selected rows back into sets, from each row's
 * stored name and members.
 */
#include "features/common/RecordingRows.h"

#include <QTreeWidget>

FileColumns::TRow SetRow(const TRecordingSet& set, const QHash<QString, TFileFacts>& facts,
                         const QString& title) {
    FileColumns::TRow row{set.name, set.members, title, -1, {}};
    for (const QString& member : set.members) {
        const qint64 bytes = facts.value(member).bytes;
        if (bytes >= 0)
            row.bytes = std::max<qint64>(row.bytes, 0) + bytes;
    }
    row.modified = facts.value(set.members.value(0, set.name)).modified;
    return row;
}

QList<TRecordingSet> SelectedSetRows(const QTreeWidget* list) {
    QList<TRecordingSet> sets;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->isSelected())
            sets.append({FileColumns::FileName(item), FileColumns::Members(item)});
    }
    return sets;
}
