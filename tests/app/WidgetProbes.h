#pragma once

// What the window tests read off list boxes and scratch files, and how they pick lines as a
// user does.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QListWidget;
class QTreeWidget;

// The lines of a list box, top to bottom.
QStringList Lines(const QListWidget* list);
// Selects the lines whose text is one of names; the first of them becomes the current line.
void SelectLines(QListWidget* list, const QStringList& names);
// The file names of a file list's rows, top to bottom (the Name column may show titles).
QStringList Lines(const QTreeWidget* list);
// The texts a column of a file list shows, top to bottom.
QStringList ColumnTexts(const QTreeWidget* list, int column);
// Selects the rows whose file name is one of names; the first of them becomes the current row.
void SelectLines(QTreeWidget* list, const QStringList& names);

// A file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadBytes(const QString& path);
// Writes a scratch file, making its folder; a test that cannot write its own fixture stops.
void WriteBytes(const QString& path, const QByteArray& bytes);
