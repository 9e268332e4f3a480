#pragma once

// The dated backups: every backup also lands in a folder of its own under the program
// folder's "backups", named after the moment it started ("2026-12-13 08.15.02", with " (2)"
// added when two start within one second), holding its enigma2, tuxbox and cfg folders. The
// newest ten are kept. Folders of other names there are the user's and never touched.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace BackupHistory {

constexpr int kKeptBackups = 10;

// programFolder (ending in a separator) + "backups" + separator.
QString HistoryFolder(const QString& programFolder);

// The name of a backup started at the moment, before any " (n)" is added.
QString StampName(const QDateTime& moment);

// A dated backup's name: a stamp, possibly followed by " (n)".
bool IsBackupName(const QString& name);

// The dated backups in the history folder, newest first.
QStringList Backups(const QString& programFolder);

// Of names newest first, those beyond the kept number.
QStringList BeyondKept(const QStringList& newestFirst);

// Removes the dated backups beyond the kept number; the names of those it could not remove.
QStringList Prune(const QString& programFolder);

} // namespace BackupHistory
