#pragma once

// Where the settings file "VEXO.ini" and the backup folders live.
//
// Beside the program when its folder can be written and already holds a VEXO.ini: portable
// use, as a build tree, an unpacked archive and the tests run it. Otherwise the user's data
// folder (QStandardPaths::AppDataLocation: ~/.local/share/VEXO on Linux, %APPDATA%\VEXO on
// Windows), because an installed program's folder (/usr/bin, Program Files) is not the
// user's to write. On the first start there the default settings are written, so an
// installed program opens ready to be filled in instead of reporting a missing file.

#include <QString>
#include <QStringList>

namespace DataFolder {

// The name of the settings file in the folder.
inline constexpr char kSettingsFileName[] = "VEXO.ini";

// The lines of a first start: empty IP address, user root, empty password, FTP port 21,
// Telnet port 23, WebControl port 80 (the form's own texts).
QStringList DefaultSettingsLines();

// True when the folder can take new files and holds a settings file.
bool IsPortable(const QString& programFolder);

// The platform's data folder of this user for the program.
QString UserDataFolder();

// The program's folder when it is portable, else the user's data folder.
QString Choose(const QString& programFolder, const QString& userDataFolder);

// Makes the folder (with its parents) and writes the default settings file into it, but
// only where nothing at all is at the settings file's place: a named pipe or a link left
// there stays untouched. False when no file was written.
bool WriteDefaultSettings(const QString& folder);

} // namespace DataFolder
