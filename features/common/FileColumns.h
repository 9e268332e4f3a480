#pragma once

// A file list with the columns Name, Size and Date, sortable by clicking a header: names
// without regard to case, sizes by bytes, dates by time. Each row keeps the file name it
// stands for (the Name column may show a recording's title instead) and the set of files it
// moves, so transfers and deletes work with file names whatever the column shows.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace FileColumns {

enum Column { kName = 0, kSize = 1, kDate = 2 };

// What one row shows and stands for.
struct TRow {
    QString fileName;    // the file (or recording) the row stands for
    QStringList members; // the files it moves: the recording first, then its side files
    QString title;       // shown instead of the file name when not empty
    qint64 bytes = -1;   // -1: unknown
    QDateTime modified;  // null: unknown
};

// Gives the list its three columns and sorting by Name, ascending.
void SetUp(QTreeWidget* list);
// Empties the list; rows added until FinishFilling are sorted once, in the order the header
// shows (the user's last choice of column stays).
void BeginFilling(QTreeWidget* list);
void AddRow(QTreeWidget* list, const TRow& row);
void FinishFilling(QTreeWidget* list);

// The file name and the files of a row.
QString FileName(const QTreeWidgetItem* item);
QStringList Members(const QTreeWidgetItem* item);
// The file names of all rows, top to bottom.
QStringList FileNames(const QTreeWidget* list);

// The texts the Size and Date columns show.
QString SizeText(qint64 bytes);
QString DateText(const QDateTime& modified);

} // namespace FileColumns
