/*
 * Holds free helpers that the window tests use to read list boxes, select lines as a user would,
 * and read or write scratch files. Plain list widgets are read by item text. For tree widgets the
 * helpers go through FileColumns, both to get file names and to match rows when selecting.
 */
#include "WidgetProbes.h"

#include "features/common/FileColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    // Items are read in row order, so the result matches what the list shows from top to bottom.
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

void SelectLines(QListWidget* list, const QStringList& names) {
    // Clearing first means that only the named lines end up selected. If no name matches, nothing
    // is selected.
    list->clearSelection();
    bool first = true;
    for (int i = 0; i < list->count(); ++i) {
        if (!names.contains(list->item(i)->text()))
            continue;
        if (first)
            list->setCurrentRow(i, QItemSelectionModel::Select);
        list->item(i)->setSelected(true);
        first = false;
    }
}

QStringList Lines(const QTreeWidget* list) {
    // The file names come from FileColumns rather than from the Name column's text.
    return FileColumns::FileNames(list);
}

QStringList ColumnTexts(const QTreeWidget* list, int column) {
    QStringList texts;
    // Only top-level rows are read; child items are skipped.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

void SelectLines(QTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    bool first = true;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (!names.contains(FileColumns::FileName(item)))
            continue;
        if (first)
            list->setCurrentItem(item, 0, QItemSelectionModel::Select);
        item->setSelected(true);
        first = false;
    }
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file whose content is exactly "<missing>" cannot be told apart from an unreadable one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    // Any missing parent folders are created first, so a test can write into nested paths
    // directly.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
