#include "receiver/jobs/RestoreDifferences.h"

#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/CappedBuffer.h"
#include "receiver/jobs/CopyCheck.h"
#include "ftp/client/FtpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace RestoreDifferences {

namespace {

bool SameBytes(TFtpClient& ftp, const QString& remotePath, const QString& localPath) {
    QFile local(localPath);
    if (!local.open(QIODevice::ReadOnly))
        return false;
    const QByteArray ours = local.readAll();
    TCappedBuffer theirs(kCompareBytesLimit * 2);
    theirs.open(QIODevice::WriteOnly);
    ftp.DownloadToStream(remotePath, theirs);
    return !theirs.Overflowed() && theirs.data() == ours;
}

// remoteSize -1: the receiver does not have the file.
std::optional<QString> Difference(TFtpClient& ftp, const QString& remotePath,
                                  const QString& localPath, qint64 remoteSize) {
    if (remoteSize < 0)
        return remotePath + QStringLiteral(": not on the receiver");
    const qint64 localSize = QFileInfo(localPath).size();
    if (!CopyHoldsRemoteSize(localPath, remoteSize))
        return remotePath + QStringLiteral(": ") + QString::number(localSize) +
               QStringLiteral(" bytes in the backup, ") + QString::number(remoteSize) +
               QStringLiteral(" on the receiver");
    if (localSize > kCompareBytesLimit || SameBytes(ftp, remotePath, localPath))
        return std::nullopt;
    return remotePath + QStringLiteral(": other contents of the same size");
}

// The files of the folder's listing and their sizes; -1 for a symbolic link (the listing
// gives the link's own size), which SIZE answers for its target.
QHash<QString, qint64> ListedSizes(TFtpClient& ftp, const QString& remoteFolder) {
    ftp.ListDirectory(nullptr, remoteFolder);
    QHash<QString, qint64> sizes;
    for (const auto& item : ftp.ListingItems()) {
        if (item->ItemKind == kindDirectory)
            continue;
        const bool sized = item->ItemKind == kindFile && item->SizeKnown;
        sizes.insert(item->ItemName, sized ? item->ItemSize : -1);
    }
    return sizes;
}

void FindInFolder(TFtpClient& ftp, const TFolderPlan& folder, QStringList& lines) {
    const QHash<QString, qint64> sizes = ListedSizes(ftp, folder.remoteFolder);
    for (const QString& name : folder.names) {
        const QString remotePath = folder.remoteFolder + name;
        qint64 size = sizes.value(name, -2);
        if (size == -1)
            size = ftp.RemoteFileSize(remotePath);
        const auto line =
            Difference(ftp, remotePath, folder.localFolder + name, size < 0 ? -1 : size);
        if (line)
            lines << *line;
    }
}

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
        if (QFileInfo(localPath).isFile())
            plan.singles.append({QString::fromLatin1(file.remotePath), localPath});
    }
    return plan;
}

QStringList Find(TFtpClient& ftp, const TRestorePlan& plan) {
    QStringList lines;
    for (const TFolderPlan& folder : plan.folders)
        FindInFolder(ftp, folder, lines);
    for (const TSingleFile& file : plan.singles) {
        const auto line =
            Difference(ftp, file.remotePath, file.localPath, ftp.RemoteFileSize(file.remotePath));
        if (line)
            lines << *line;
    }
    return lines;
}

} // namespace RestoreDifferences
