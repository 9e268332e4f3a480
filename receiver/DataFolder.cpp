#include "receiver/DataFolder.h"

#include "receiver/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace DataFolder {

namespace {

QString SettingsPathIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kSettingsFileName));
}

// Whether a file can be made in the folder, found out by making one: the permission bits
// say too little (an administrator's lists on Windows, a read-only mount).
bool TakesNewFiles(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vexo-write-probe-XXXXXX")));
    return probe.open();
}

// Nothing at the path, not even a link that points nowhere.
bool NothingAt(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

} // namespace

QStringList DefaultSettingsLines() {
    QStringList lines(SettingsFile::kSettingLineCount);
    lines[SettingsFile::slUserName - 1] = QStringLiteral("root");
    lines[SettingsFile::slFtpPort - 1] = QStringLiteral("21");
    lines[SettingsFile::slTelnetPort - 1] = QStringLiteral("23");
    lines[SettingsFile::slWebControlPort - 1] = QStringLiteral("80");
    return lines;
}

bool IsPortable(const QString& programFolder) {
    return SettingsFile::IsSettingsFile(SettingsPathIn(programFolder)) &&
           TakesNewFiles(programFolder);
}

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Choose(const QString& programFolder, const QString& userDataFolder) {
    return IsPortable(programFolder) ? programFolder : userDataFolder;
}

bool WriteDefaultSettings(const QString& folder) {
    const QString path = SettingsPathIn(folder);
    if (!NothingAt(path) || !QDir().mkpath(folder))
        return false;
    return SettingsFile::Write(path, DefaultSettingsLines());
}

} // namespace DataFolder
