#pragma once

// What a restore would change on the receiver, found before anything is written: for every
// file the restore would write, whether the receiver lacks it, holds it at another size, or
// (for files up to kCompareBytesLimit) holds other bytes. Sizes come from one listing per
// folder (by its path: the folder is not entered) and the size the receiver gives for the
// single files; the small files are fetched the way the backup fetched them (over FTP in the
// session's transfer type), so both are in the same form.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TFileAccess;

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

// Told of each receiver file fetched to be compared, with its size, before its bytes move.
using TCompareFetch = std::function<void(const QString& remotePath, qint64 size)>;

// One line per file that differs ("/etc/enigma2/lamedb: 120 bytes in the backup, 98 on the
// receiver"), in the order the restore writes; empty when the receiver holds the backup.
QStringList Find(TFileAccess& files, const TRestorePlan& plan, const TCompareFetch& fetching = {});

} // namespace RestoreDifferences
