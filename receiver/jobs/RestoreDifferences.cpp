/*
 * Builds the restore plan of a backup folder and compares each file it would write with the
 * receiver, giving one line per difference. Find walks the plan's folders first, then its single
 * files, through TFinder, which holds the file access and the callback told of each fetch. A
 * folder's sizes come from one listing of it, with a listed symbolic link's size asked for again.
 * Difference decides in order: a missing file, then another size, then, only for files up to
 * kCompareBytesLimit, other bytes.
 */
#include "receiver/jobs/RestoreDifferences.h"

#include "receiver/FileAccess.h"
#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/CappedBuffer.h"
#include "receiver/jobs/CopyCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace RestoreDifferences {

namespace {

// What the differences are looked for with: the receiver's files, and whom to tell of a
// fetch.
struct TFinder {
    TFileAccess& files;
    const TCompareFetch& fetching;

    // An unreadable local copy counts as different, and no remote fetch is made for it. The remote
    // buffer is capped at twice the limit, so a remote file much longer than expected overflows
    // and counts as different instead of filling memory.
    bool SameBytes(const QString& remotePath, const QString& localPath, qint64 remoteSize) const {
        QFile local(localPath);
        if (!local.open(QIODevice::ReadOnly))
            return false;
        const QByteArray ours = local.readAll();
        TCappedBuffer theirs(kCompareBytesLimit * 2);
        theirs.open(QIODevice::WriteOnly);
        if (fetching)
            fetching(remotePath, remoteSize);
        files.Get(remotePath, theirs, 0);
        return !theirs.Overflowed() && theirs.data() == ours;
    }

    // remoteSize -1: the receiver does not have the file.
    std::optional<QString> Difference(const QString& remotePath, const QString& localPath,
                                      qint64 remoteSize) const {
        if (remoteSize < 0)
            return remotePath + QStringLiteral(": not on the receiver");
        const qint64 localSize = QFileInfo(localPath).size();
        // CopyHoldsRemoteSize judges the size, and the line shows the backup file's own size
        // beside the receiver's.
        if (!CopyHoldsRemoteSize(localPath, remoteSize))
            return remotePath + QStringLiteral(": ") + QString::number(localSize) +
                   QStringLiteral(" bytes in the backup, ") + QString::number(remoteSize) +
                   QStringLiteral(" on the receiver");
        // The sizes already matched, so a large file is taken as the same without fetching it; for
        // example a 2 MiB copy whose size check passed gives no line.
        if (localSize > kCompareBytesLimit || SameBytes(remotePath, localPath, remoteSize))
            return std::nullopt;
        return remotePath + QStringLiteral(": other contents of the same size");
    }

    // The files of the folder's listing and their sizes; -1 for a symbolic link (the listing
    // gives the link's own size), whose size the receiver gives for its target.
    QHash<QString, qint64> ListedSizes(const QString& remoteFolder) const {
        QHash<QString, qint64> sizes;
        for (const TRemoteEntry& entry : files.ListByPath(remoteFolder)) {
            if (!entry.folder)
                sizes.insert(entry.name, entry.size);
        }
        return sizes;
    }

    void FindInFolder(const TFolderPlan& folder, QStringList& lines) const {
        const QHash<QString, qint64> sizes = ListedSizes(folder.remoteFolder);
        for (const QString& name : folder.names) {
            const QString remotePath = folder.remoteFolder + name;
            // -2 marks a name the listing lacks, which reaches Difference as -1 ("not on the
            // receiver"); a listed link's -1 is replaced by the size the receiver gives, and a
            // negative answer becomes -1 again.
            qint64 size = sizes.value(name, -2);
            if (size == -1)
                size = files.Size(remotePath);
            const auto line =
                Difference(remotePath, folder.localFolder + name, size < 0 ? -1 : size);
            if (line)
                lines << *line;
        }
    }
};

} // namespace

TRestorePlan Plan(const QString& backup, const QStringList& enigma2, const QStringList& tuxbox) {
    TRestorePlan plan;
    plan.folders.append(
        {QStringLiteral("/etc/enigma2/"), BackupFolders::LocalFolder(backup, "enigma2"), enigma2});
    plan.folders.append(
        {QStringLiteral("/etc/tuxbox/"), BackupFolders::LocalFolder(backup, "tuxbox"), tuxbox});
    const QString cfg = BackupFolders::LocalFolder(backup, "cfg");
    for (const BackupFolders::TFixedFile& file : BackupFolders::FixedFiles()) {
        const QString localPath = cfg + QString::fromLatin1(file.localName);
        // A fixed file is planned only when the backup's cfg folder holds it as a regular file;
        // the others are neither restored nor compared.
        if (QFileInfo(localPath).isFile())
            plan.singles.append({QString::fromLatin1(file.remotePath), localPath});
    }
    return plan;
}

QStringList Find(TFileAccess& files, const TRestorePlan& plan, const TCompareFetch& fetching) {
    const TFinder finder{files, fetching};
    QStringList lines;
    for (const TFolderPlan& folder : plan.folders)
        finder.FindInFolder(folder, lines);
    for (const TSingleFile& file : plan.singles) {
        const auto line =
            finder.Difference(file.remotePath, file.localPath, files.Size(file.remotePath));
        if (line)
            lines << *line;
    }
    return lines;
}

} // namespace RestoreDifferences
