#pragma once

// A backup on its way. The files land in a folder of their own under "backups" (its dated
// name with ".partial" behind, so a backup cut short by a crash is never taken for a whole
// one); the latest folders the panel shows (program folder's enigma2, tuxbox and cfg) are
// not touched. Only a whole backup is kept: Keep() gives the folder its dated name, copies
// its files over the latest (file by file through a temporary file, so a good copy is never
// lost halfway) and removes the dated backups beyond the newest ten. A backup that is not
// kept (an error, a short file) is removed again, and the latest stays as it was.

#include <QDateTime>
#include <QString>
#include <QStringList>

class TPendingBackup {
public:
    // Makes the folder; throws when it cannot.
    TPendingBackup(const QString& programFolder, const QDateTime& started);
    ~TPendingBackup();
    TPendingBackup(const TPendingBackup&) = delete;
    TPendingBackup& operator=(const TPendingBackup&) = delete;

    // The pending backup's folder of that name ("enigma2", "tuxbox", "cfg"), ending in a
    // separator.
    QString Folder(const char* name) const;

    // A file whose copy is not whole; such a backup is not kept.
    void AddShortCopy(const QString& line) { m_shortCopies << line; }
    const QStringList& ShortCopies() const { return m_shortCopies; }

    // Keeps the backup as described above; the dated folder's full path. Throws when the
    // files cannot be copied over the latest.
    QString Keep();

private:
    QString FreeDatedName(const QDateTime& started) const;
    void CopyIntoLatest(const char* name) const;

    QString m_programFolder;
    QString m_datedName;
    QString m_partialFolder;
    QStringList m_shortCopies;
    bool m_kept = false;
};
