#pragma once

// The local backup of the receiver's settings: three flat folders in the program folder
// ("enigma2", "tuxbox", "cfg") and the table of single key and configuration files kept in
// "cfg". Nothing else describes a backup: no index, no metadata, only these files.

#include <QString>
#include <QStringList>
#include <span>

namespace BackupFolders {

// One key or configuration file of the receiver and its name in the cfg folder.
struct TFixedFile {
    const char* remotePath;
    const char* localName; // always the last component of remotePath
};

// The single files, in the order the backup fetches them and the restore puts them back.
std::span<const TFixedFile> FixedFiles();

// programFolder (ending in a separator) + name + separator.
QString LocalFolder(const QString& programFolder, const char* name);

// The plain files of a folder (no folders, no hidden files), sorted by name, as the panel's
// lists show them.
QStringList PlainFiles(const QString& folder);

// A remote name that can be stored as a file of its own in a backup folder: not empty, not
// "." or "..", and without "/" or "\", so it can never reach outside that folder.
bool IsPlainFileName(const QString& name);

} // namespace BackupFolders
