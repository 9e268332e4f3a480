// The recordings job's downloads: whole sets from a receiver folder into a local folder, in
// the order given. Each file is written under "NAME.part" and renamed to its name only when
// every byte the receiver announced is in: the final name never holds half a file, and a
// download that broke or was cancelled continues from the part the next time.

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/jobs/RecordingsJob.h"
#include "receiver/jobs/RemotePath.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// A remote name that would leave the local folder, or name it, is not written there.
bool IsSafeLocalName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool AnyExists(const QStringList& names, const QString& prefix, const QString& suffix = {}) {
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return QFileInfo::exists(prefix + name + suffix);
    });
}

// Puts the finished part in place of the file, replacing an older copy.
void PutInPlace(const QString& part, const QString& target) {
    std::error_code error;
    std::filesystem::rename(part.toStdU16String(), target.toStdU16String(), error);
    if (error)
        throw EFileStreamError(QStringLiteral("Cannot replace file \"%1\". %2")
                                   .arg(target, QString::fromLocal8Bit(error.message().c_str())));
}

// A part that holds nothing is nothing to continue from.
qint64 KeptInPart(const QString& part) {
    const qint64 kept = QFileInfo(part).size();
    if (kept == 0)
        QFile::remove(part);
    return kept;
}

} // namespace

bool TRecordingsJob::Download(const QList<TRecordingSet>& sets, const QString& remoteFolder,
                              const QString& localFolder) {
    m_replaceAll.reset();
    const QString prefix = LocalFolderPrefix(localFolder);
    for (const TRecordingSet& set : sets) {
        if (!DownloadSet(set, remoteFolder, prefix))
            return false;
    }
    return true;
}

// False when the run is to stop (cancelled).
bool TRecordingsJob::DownloadSet(const TRecordingSet& set, const QString& remoteFolder,
                                 const QString& localPrefix) {
    for (const QString& name : set.members) {
        if (!IsSafeLocalName(name)) {
            m_host.Log(RemotePath(remoteFolder, name) +
                       QStringLiteral(" skipped: not a plain file name"));
            return true;
        }
    }
    bool resume = false;
    if (AnyExists(set.members, localPrefix, kPartialSuffix) && m_transfers.CanResume())
        resume = m_host.AskYesNo(
            set.name + QStringLiteral(" was partly downloaded. Continue where it stopped?"));
    if (!resume && AnyExists(set.members, localPrefix) && !MayReplace(set.name)) {
        m_host.Log(localPrefix + set.name + QStringLiteral(" kept: not downloaded"));
        return true;
    }
    return MoveSet(set, IncomingOrder(set), [&](const QString& name) {
        const bool complete = QFileInfo::exists(localPrefix + name) &&
                              !QFileInfo::exists(localPrefix + name + kPartialSuffix);
        if (resume && complete)
            return true; // came down in full the last time
        return DownloadOne(name, resume, remoteFolder, localPrefix);
    });
}

// False when the download was cancelled; the part is kept when it can be continued. A part
// shorter than the size the receiver gave is kept too, and raised: the server ended the
// transfer early.
bool TRecordingsJob::DownloadOne(const QString& name, bool resume, const QString& remoteFolder,
                                 const QString& localPrefix) {
    m_host.Status(QStringLiteral("Please Wait Downloading ") + name + QStringLiteral(" to ") +
                  localPrefix);
    const QString remotePath = RemotePath(remoteFolder, name);
    const QString part = localPrefix + name + kPartialSuffix;
    const qint64 total = m_transfers.Size(remotePath);
    qint64 offset = resume ? QFileInfo(part).size() : 0;
    if (total >= 0 && offset > total)
        offset = 0; // not a part of this file
    if (offset == 0)
        QFile::remove(part);
    bool cancelled = false;
    try {
        cancelled = ReceiveIntoPart(remotePath, part, {name, total, offset});
    } catch (...) {
        KeptInPart(part);
        throw;
    }
    const qint64 kept = KeptInPart(part);
    if (cancelled) {
        m_host.Log(localPrefix + name + QStringLiteral(" download cancelled: ") +
                   (kept > 0 ? QStringLiteral("%1 bytes kept in %2 to continue later")
                                   .arg(kept)
                                   .arg(name + kPartialSuffix)
                             : QStringLiteral("nothing kept")));
        m_host.Status(QString());
        return false;
    }
    if (total >= 0 && kept != total)
        throw ETransferIncomplete(
            QStringLiteral("%1 came incomplete: %2 of %3 bytes, kept in %4 to continue later")
                .arg(remotePath)
                .arg(kept)
                .arg(total)
                .arg(name + kPartialSuffix));
    PutInPlace(part, localPrefix + name);
    m_host.Log(localPrefix + name + QStringLiteral(" download complete"));
    m_host.Status(QString());
    return true;
}

// The bytes go straight into the part, after the `offset` bytes already there (REST), so a
// broken transfer leaves what came. The part is opened without append mode: the FTP client
// then moves the bytes from the socket to the file inside the kernel where it can.
bool TRecordingsJob::ReceiveIntoPart(const QString& remotePath, const QString& part,
                                     const TTransfer& transfer) {
    QFile file(part);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.seek(transfer.offset))
        throw EFileStreamError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(part, file.errorString()));
    return Transferring(transfer, [&] { m_transfers.Get(remotePath, file, transfer.offset); });
}
