#pragma once

// The settings restore: a backup written back to the receiver. First the plan (which backup,
// and which of its files differ from what the receiver holds), then, once the caller agreed,
// the writing. It creates or replaces receiver files and never removes one the backup lacks.

#include <QList>
#include <QString>
#include <QStringList>

class TFileAccess;
class TJobHost;

// A backup that can be restored: the latest (the data folder's own enigma2, tuxbox and cfg)
// or a dated one.
struct TBackupChoice {
    QString label;  // "Latest backup (FOLDER)", or the dated backup's name
    QString folder; // the folder its enigma2, tuxbox and cfg lie in, ending in a separator
};

// The latest first, then the dated backups newest first.
QList<TBackupChoice> BackupChoices(const QString& dataFolder);

class TSettingsRestoreJob {
public:
    TSettingsRestoreJob(TFileAccess& files, TJobHost& host, QString backupFolder);

    // The backup's enigma2 and tuxbox files; the restore needs both folders to hold files.
    QStringList Enigma2Files() const;
    QStringList TuxboxFiles() const;

    // One line per file that differs from the receiver, in the order the restore writes;
    // empty when the receiver already holds the backup. Nothing is written.
    QStringList Differences();
    // Writes every file of the backup to the receiver, and logs the closing line that asks
    // for the receiver to be powered off and on. A restore the host cancelled stops between
    // two files without that line.
    void Write();

private:
    TFileAccess& m_files;
    TJobHost& m_host;
    QString m_backupFolder;
};
