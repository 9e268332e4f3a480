#pragma once

// What the window tests read off list boxes and scratch files, and how they pick lines as a
// user does.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QListWidget;

// The lines of a list box, top to bottom.
QStringList Lines(const QListWidget* list);
// Selects the lines whose text is one of names; the first of them becomes the current line.
void SelectLines(QListWidget* list, const QStringList& names);

// A file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadBytes(const QString& path);
// Writes a scratch file, making its folder; a test that cannot write its own fixture stops.
void WriteBytes(const QString& path, const QByteArray& bytes);
