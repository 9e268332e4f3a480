#pragma once

// The settings backup: the receiver's enigma2 and tuxbox folders and its single key and
// configuration files fetched into a dated backup under the data folder, each copy checked
// against the size the receiver gives. Only a whole backup is kept (and copied over the latest
// folders, and the newest ten kept); one that failed or brought a file over short is removed
// again and the latest stays as it was.

#include <QString>
#include <QStringList>
#include <functional>

class TFileAccess;
class TJobHost;

struct TBackupOutcome {
    bool kept = false;
    QString datedFolder;     // the kept backup's folder; empty when not kept
    QStringList enigma2;     // the names fetched from /etc/enigma2/, in listing order
    QStringList tuxbox;      // and from /etc/tuxbox/
    QStringList shortCopies; // a line for each file whose copy is not whole
};

class TSettingsBackupJob {
public:
    // dataFolder: where the settings file, the latest backup's folders and "backups" live
    // (ending in a separator).
    TSettingsBackupJob(TFileAccess& files, TJobHost& host, QString dataFolder);

    // Raises what the receiver or the local disk raise; the pending backup is then removed.
    // A backup the host cancelled ends without raising and is not kept.
    TBackupOutcome Run();

    // Told of each folder file as its fetch begins ("/etc/enigma2/", "lamedb"), so a caller
    // can show the names as they come; empty: nobody is told.
    using TFileStarted = std::function<void(const QString& remoteFolder, const QString& name)>;
    void SetFileStarted(TFileStarted started) { m_fileStarted = std::move(started); }

private:
    TFileAccess& m_files;
    TJobHost& m_host;
    QString m_dataFolder;
    TFileStarted m_fileStarted;
};
