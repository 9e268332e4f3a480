// The recordings job's uploads: whole sets from a local folder to a receiver folder, the side
// files first and the recording last. A file that is shorter on the receiver than here (an
// upload broken off) can be continued from where it stopped (APPE); every upload is checked
// against the size the receiver then gives.

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/jobs/RecordingsJob.h"
#include "receiver/jobs/RemotePath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

bool TRecordingsJob::Upload(const QList<TRecordingSet>& sets, const QString& localFolder,
                            const QString& remoteFolder) {
    m_replaceAll.reset();
    const QString prefix = LocalFolderPrefix(localFolder);
    for (const TRecordingSet& set : sets) {
        if (!UploadSet(set, prefix, remoteFolder))
            return false;
    }
    return true;
}

// False when the run is to stop (cancelled).
bool TRecordingsJob::UploadSet(const TRecordingSet& set, const QString& localPrefix,
                               const QString& remoteFolder) {
    QHash<QString, qint64> remoteSizes; // -1: not on the receiver
    bool anyThere = false;
    bool anyShort = false;
    for (const QString& name : set.members) {
        const qint64 remote = m_transfers.Size(RemotePath(remoteFolder, name));
        remoteSizes.insert(name, remote);
        anyThere = anyThere || remote >= 0;
        anyShort = anyShort || (remote >= 0 && remote < QFileInfo(localPrefix + name).size());
    }
    bool resume = false;
    if (anyShort && m_transfers.CanResume())
        resume = m_host.AskYesNo(
            set.name +
            QStringLiteral(" is incomplete on the receiver. Continue where it stopped?"));
    if (!resume && anyThere && !MayReplace(set.name)) {
        m_host.Log(RemotePath(remoteFolder, set.name) + QStringLiteral(" kept: not uploaded"));
        return true;
    }
    return MoveSet(set, IncomingOrder(set), [&](const QString& name) {
        const qint64 remote = remoteSizes.value(name);
        const qint64 local = QFileInfo(localPrefix + name).size();
        if (resume && remote == local)
            return true; // went up in full the last time
        const qint64 from = resume && remote >= 0 && remote < local ? remote : 0;
        return UploadOne(name, from, localPrefix, remoteFolder);
    });
}

// False when the upload was cancelled. A cancelled upload leaves its part on the receiver
// only where it can be continued; elsewhere the part is deleted.
bool TRecordingsJob::UploadOne(const QString& name, qint64 resumeFrom, const QString& localPrefix,
                               const QString& remoteFolder) {
    QFile source(localPrefix + name);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFileStreamError(QStringLiteral("Cannot open file \"%1\". %2")
                                   .arg(source.fileName(), source.errorString()));
    const QString remotePath = RemotePath(remoteFolder, name);
    m_host.Status(QStringLiteral("Please Wait Uploading ") + name + QStringLiteral(" to ") +
                  RemotePath(remoteFolder, QString()));
    const bool append = resumeFrom > 0 && source.seek(resumeFrom);
    const qint64 size = source.size();
    if (Transferring({name, size, append ? resumeFrom : 0},
                     [&] { m_transfers.Put(source, remotePath, append); })) {
        QString outcome = QStringLiteral("the part on the receiver can be continued later");
        if (!m_transfers.CanResume()) {
            m_transfers.Remove(remotePath);
            outcome = QStringLiteral("the part on the receiver was deleted");
        }
        m_host.Log(remotePath + QStringLiteral(" upload cancelled: ") + outcome);
        return false;
    }
    const qint64 there = m_transfers.Size(remotePath);
    if (there >= 0 && there != size)
        throw ETransferIncomplete(
            QStringLiteral("%1 arrived incomplete: the receiver has %2 of %3 bytes")
                .arg(remotePath)
                .arg(there)
                .arg(size));
    m_host.Log(remotePath + QStringLiteral(" upload complete"));
    m_host.Status(QString());
    return true;
}
