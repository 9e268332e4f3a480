#pragma once

// The settings backup: the receiver's enigma2 and tuxbox folders and its single key and
// configuration files fetched into a dated backup under the data folder, each copy checked
// against the size the receiver gives. Only a whole backup is kept (and copied over the latest
// folders, and the newest ten kept); one that failed or brought a file over short is removed
// again and the latest stays as it was.

#include <QString>
#include <QStringList>

class TFileAccess;
class TJobHost;

struct TBackupOutcome {
    bool kept = false;
    QString datedFolder;      // the kept backup's folder; empty when not kept
    QStringList enigma2;      // the names fetched from /etc/enigma2/, in listing order
    QStringList tuxbox;       // and from /etc/tuxbox/
    QStringList shortCopies;  // a line for each file whose copy is not whole
};

class TSettingsBackupJob {
public:
    // dataFolder: where the settings file, the latest backup's folders and "backups" live
    // (ending in a separator).
    TSettingsBackupJob(TFileAccess& files, TJobHost& host, QString dataFolder);

    // Raises what the receiver or the local disk raise; the pending backup is then removed.
    TBackupOutcome Run();

private:
    TFileAccess& m_files;
    TJobHost& m_host;
    QString m_dataFolder;
};
