#pragma once

// What a restore would change on the receiver, found before anything is written: for every
// file the restore would write, whether the receiver lacks it, holds it at another size, or
// (for files up to kCompareBytesLimit) holds other bytes. Sizes come from one listing per
// folder and SIZE for the single files; the small files are fetched in the session's
// transfer type, the type the backup was fetched in, so both are in the same form.

#include <QList>
#include <QString>
#include <QStringList>

class TFtpClient;

namespace RestoreDifferences {

// Files up to this size are compared byte for byte, larger ones by size.
constexpr qint64 kCompareBytesLimit = 1024 * 1024;

// The files of one receiver folder the restore writes from one local folder.
struct TFolderPlan {
    QString remoteFolder; // ends in "/"
    QString localFolder;  // ends in a separator
    QStringList names;
};

// A single file the restore writes.
struct TSingleFile {
    QString remotePath;
    QString localPath;
};

struct TRestorePlan {
    QList<TFolderPlan> folders;
    QList<TSingleFile> singles;
};

// The restore of the backup in that folder: the listed enigma2 and tuxbox names, and the
// rows of the fixed file table its cfg folder holds.
TRestorePlan Plan(const QString& backup, const QStringList& enigma2, const QStringList& tuxbox);

// One line per file that differs ("/etc/enigma2/lamedb: 120 bytes in the backup, 98 on the
// receiver"), in the order the restore writes; empty when the receiver holds the backup.
QStringList Find(TFtpClient& ftp, const TRestorePlan& plan);

} // namespace RestoreDifferences
