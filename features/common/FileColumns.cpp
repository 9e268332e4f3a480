#include "features/common/FileColumns.h"

#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <limits>

namespace FileColumns {

namespace {

constexpr int kFileNameRole = Qt::UserRole;
constexpr int kMembersRole = Qt::UserRole + 1;
constexpr int kSortRole = Qt::UserRole + 2; // per column: the value it sorts by

// A row that compares by the value of the sorted column; equal values fall back to the shown
// name and then the file name, so every order is the same at each refresh.
class TSortableRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : kName;
        if (column == kSize || column == kDate) {
            const qint64 mine = data(column, kSortRole).toLongLong();
            const qint64 theirs = other.data(column, kSortRole).toLongLong();
            if (mine != theirs)
                return mine < theirs;
        }
        const int byName = text(kName).compare(other.text(kName), Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return FileName(this) < FileName(&other);
    }
};

// While a list fills, the window processes its events between the rows; a column sized to its
// contents would measure every row so far at each of those turns, which grows with the square
// of the rows (a folder of 1000 recordings took seconds). The columns keep their width while
// the rows come and are measured once at the end.
void SetMeasuredColumns(QTreeWidget* list, QHeaderView::ResizeMode mode) {
    QHeaderView* header = list->header();
    header->setSectionResizeMode(kSize, mode);
    header->setSectionResizeMode(kDate, mode);
}

} // namespace

void SetUp(QTreeWidget* list) {
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QTreeWidgetItem* headings = list->headerItem();
    headings->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
    // A first click on Size or Date shows the largest or newest first.
    headings->setData(kSize, Qt::InitialSortOrderRole, Qt::DescendingOrder);
    headings->setData(kDate, Qt::InitialSortOrderRole, Qt::DescendingOrder);
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kName, QHeaderView::Stretch);
    SetMeasuredColumns(list, QHeaderView::ResizeToContents);
    list->sortByColumn(kName, Qt::AscendingOrder);
    list->setSortingEnabled(true);
}

void BeginFilling(QTreeWidget* list) {
    list->setSortingEnabled(false); // one sort at the end instead of one per row
    SetMeasuredColumns(list, QHeaderView::Fixed);
    list->clear();
}

void AddRow(QTreeWidget* list, const TRow& row) {
    auto* item = new TSortableRow(list);
    item->setText(kName, row.title.isEmpty() ? row.fileName : row.title);
    item->setData(kName, kFileNameRole, row.fileName);
    item->setData(kName, kMembersRole, row.members);
    QStringList tip{row.fileName};
    if (row.members.size() > 1)
        tip = row.members;
    item->setToolTip(kName, tip.join(QLatin1Char('\n')));
    item->setText(kSize, SizeText(row.bytes));
    item->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(kSize, kSortRole, row.bytes);
    item->setText(kDate, DateText(row.modified));
    item->setData(kDate, kSortRole,
                  row.modified.isValid() ? row.modified.toMSecsSinceEpoch()
                                         : std::numeric_limits<qint64>::min());
}

void FinishFilling(QTreeWidget* list) {
    list->setSortingEnabled(true); // sorts by the header's column and order
    SetMeasuredColumns(list, QHeaderView::ResizeToContents);
    list->update();
}

QString FileName(const QTreeWidgetItem* item) {
    return item->data(kName, kFileNameRole).toString();
}

QStringList Members(const QTreeWidgetItem* item) {
    QStringList members = item->data(kName, kMembersRole).toStringList();
    if (members.isEmpty())
        members = QStringList{FileName(item)};
    return members;
}

QStringList FileNames(const QTreeWidget* list) {
    QStringList names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names << FileName(list->topLevelItem(row));
    return names;
}

QString SizeText(qint64 bytes) {
    if (bytes < 0)
        return {};
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString DateText(const QDateTime& modified) {
    if (!modified.isValid())
        return {};
    return modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace FileColumns
