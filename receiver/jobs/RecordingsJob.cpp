// The recordings job's listing and deletes, and what its downloads and uploads share: the
// moves of one set, the replace question, the progress and cancel of a transfer.

#include "receiver/jobs/RecordingsJob.h"

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/jobs/RecordingTitle.h"
#include "receiver/jobs/RemotePath.h"

#include <QDir>
#include <QHash>

TRecordingsJob::TRecordingsJob(TFileAccess& listing, TFileAccess& transfers, TJobHost& host)
    : m_listing(listing)
    , m_transfers(transfers)
    , m_host(host) {}

// The titles are read after the listing; the host is asked between them whether to stop, so
// a window keeps painting while a large folder's titles come.
QList<TRecordingRow> TRecordingsJob::List(const QString& folder) {
    QStringList names;
    QHash<QString, TRemoteEntry> facts;
    for (const TRemoteEntry& entry : m_listing.List(folder)) {
        if (entry.folder)
            continue;
        names << entry.name;
        facts.insert(entry.name, entry);
    }
    names.sort(Qt::CaseInsensitive); // the sets in the order of the local list
    m_titles.Restart();
    QList<TRecordingRow> rows;
    bool titling = true;
    for (const TRecordingSet& set : GroupRecordings(names)) {
        TRecordingRow row{set, {}, -1, facts.value(set.members.value(0, set.name)).modified};
        for (const QString& member : set.members) {
            const qint64 bytes = facts.value(member).size;
            if (bytes >= 0)
                row.bytes = std::max<qint64>(row.bytes, 0) + bytes;
        }
        titling = titling && !m_host.Cancelled();
        if (titling)
            row.title = m_titles.TitleOf(m_listing, folder, set,
                                         facts.value(RecordingTitle::MetaFileOf(set)));
        rows << row;
    }
    return rows;
}

bool TRecordingsJob::CanEnter(const QString& folder) {
    try {
        m_transfers.List(folder);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TRecordingsJob::Delete(const QList<TRecordingSet>& sets, const QString& remoteFolder) {
    for (const TRecordingSet& set : sets) {
        MoveSet(set, set.members, [&](const QString& name) {
            const QString path = RemotePath(remoteFolder, name);
            m_host.Status(QStringLiteral("Deleting ") + path);
            m_listing.Remove(path);
            m_host.Status(QString());
            m_host.Log(path + QStringLiteral(" deleted"));
            return true;
        });
    }
    m_host.Status(QString());
}

// When a move fails or is cancelled after some of the set moved, a line says which files of
// the recording moved and which did not, so a half-moved recording never goes unnoticed.
bool TRecordingsJob::MoveSet(const TRecordingSet& set, const QStringList& order,
                             const std::function<bool(const QString&)>& moveOne) {
    QStringList moved;
    const auto reportBroken = [&] {
        if (moved.isEmpty() || moved.size() == order.size())
            return;
        QStringList missing = order;
        missing.removeIf([&](const QString& name) { return moved.contains(name); });
        m_host.Log(set.name + QStringLiteral(" incomplete: done ") +
                   moved.join(QStringLiteral(", ")) + QStringLiteral("; not done ") +
                   missing.join(QStringLiteral(", ")));
    };
    for (const QString& name : order) {
        bool goOn = false;
        try {
            goOn = !m_host.Cancelled() && moveOne(name);
        } catch (...) {
            reportBroken();
            throw;
        }
        if (!goOn) {
            reportBroken();
            return false;
        }
        moved << name;
    }
    return true;
}

// Asked once for each set that would replace files on the other side, unless the user has
// already answered for all of them in this run.
bool TRecordingsJob::MayReplace(const QString& name) {
    if (m_replaceAll)
        return *m_replaceAll;
    const TEachAnswer answer =
        m_host.AskEach(name + QStringLiteral(" already exists. Do you want to replace it?"));
    if (answer == TEachAnswer::YesToAll || answer == TEachAnswer::NoToAll)
        m_replaceAll = answer == TEachAnswer::YesToAll;
    return answer == TEachAnswer::Yes || answer == TEachAnswer::YesToAll;
}

// The way in is told to end the transfer once, at the first report after the host cancelled;
// it then ends within a piece of data, and the reports stop with the transfer however it
// ends.
bool TRecordingsJob::Transferring(const TTransfer& transfer, const std::function<void()>& move) {
    m_cancelSent = false;
    m_host.Progress({transfer.file, transfer.offset, transfer.total, transfer.offset});
    m_transfers.SetProgress([this, &transfer](qint64 moved) {
        m_host.Progress({transfer.file, transfer.offset + moved, transfer.total, transfer.offset});
        if (!m_cancelSent && m_host.Cancelled()) {
            m_cancelSent = true;
            m_transfers.Cancel();
        }
    });
    struct TEnd {
        TRecordingsJob& job;
        ~TEnd() {
            job.m_transfers.SetProgress({});
            job.m_host.Progress({});
        }
    } end{*this};
    move();
    return m_cancelSent;
}

QString LocalFolderPrefix(const QString& folder) {
    QString prefix = QDir::toNativeSeparators(folder);
    if (!prefix.endsWith(QDir::separator()))
        prefix += QDir::separator();
    return prefix;
}
