/*
 * Keeps recording sets in list rows: AddSetRow stores each set's members in its row under a user
 * data role, and SelectedSetRows reads them back from the selected rows.
 */
#include "features/RecordingRows.h"

#include <QListWidget>

namespace {

// The row's data role for the member list; the row's visible text holds only the set's name.
constexpr int kMembersRole = Qt::UserRole;

} // namespace

void AddSetRow(QListWidget* list, const TRecordingSet& set) {
    auto* item = new QListWidgetItem(set.name, list);
    item->setData(kMembersRole, set.members);
    if (set.members.size() > 1)
        item->setToolTip(set.members.join(QLatin1Char('\n')));
}

QList<TRecordingSet> SelectedSetRows(const QListWidget* list) {
    QList<TRecordingSet> sets;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (!item->isSelected())
            continue;
        QStringList members = item->data(kMembersRole).toStringList();
        if (members.isEmpty())
            members = QStringList{item->text()};
        sets.append({item->text(), members});
    }
    return sets;
}
