#pragma once

// The recordings job: the recording sets (RecordingSets) of a receiver folder listed with their
// titles, sizes and dates, and whole sets downloaded, uploaded and deleted. The window's media
// panel and the command line's "recordings" run it; it has no window and reaches the receiver
// only through two ways in to its files:
//
// - `listing`: listings, the titles' .meta files and deletes (the window's browsing session);
// - `transfers`: sizes and the recordings' bytes (the window's media transfer session), so
//   the keep-alive can go on using the other session while a recording moves.
//
// Both may be the same way in (the command line has one session).
//
// What moving a set means:
// - Into the other side the side files go first and the recording last (IncomingOrder), so a
//   set broken off half way never looks whole there; such a set is logged with what moved and
//   what did not.
// - A download is written as "NAME.part" beside its final name and renamed only when the part
//   holds every byte the receiver said the file has; a cancelled or broken download leaves its
//   part and nothing under the final name, and the next download offers to continue from the
//   part (REST) where the way in can.
// - A cancelled upload leaves its part on the receiver where the way in can resume (else the
//   part is deleted), and the next upload offers to append the rest (APPE). Every upload is
//   checked against the size the receiver then gives.
// - Replacing existing files asks once per set (Yes, No, Yes to All, No to All); "to all"
//   holds for the rest of the run.
// - A remote name that would leave the local folder, or name it, is not downloaded; a line
//   says so.
//
// What the host sees: every line of the window's Information list and every question the
// panel asked before the job existed, in the same words. A transfer's progress begins with a
// report of done == offset (nothing of this transfer moved yet) and ends, however it ends, with
// a report of no file (an empty TJobProgress). TJobHost::Cancelled is asked before each file,
// between the titles of a listing and while bytes move; a cancel then ends the running
// transfer (TFileAccess::Cancel) and the run.
//
// Failures of the receiver or the local disk are raised (ENetException and its kinds); what
// was done before them stays done, and a part is kept where it can be continued.

#include "net/NetExceptions.h"
#include "receiver/jobs/RecordingSets.h"
#include "receiver/jobs/RemoteTitles.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TFileAccess;
class TJobHost;
struct TRemoteEntry;

// One row of a receiver folder: a recording set (or a single file) as the user sees it.
struct TRecordingRow {
    TRecordingSet set;
    QString title;      // the .meta file's title; empty: the set shows its name
    qint64 bytes = -1;  // the sum of its members' known sizes; -1: none is known
    QDateTime modified; // the recording's own; null: not known
};

// A transfer's size check failed: the file on the other side is not whole.
class ETransferIncomplete : public ENetException {
public:
    using ENetException::ENetException;
};

class TRecordingsJob {
public:
    TRecordingsJob(TFileAccess& listing, TFileAccess& transfers, TJobHost& host);

    // The plain files of the folder as rows, sorted by name without regard to case. Each
    // .meta file is fetched once as listed, also across later listings by this job.
    QList<TRecordingRow> List(const QString& folder);
    // Whether the transfer way in reaches the folder (a disk that is not mounted: no).
    bool CanEnter(const QString& folder);

    // The sets from the receiver folder into the local one, in the given order. False when
    // the run was cancelled.
    bool Download(const QList<TRecordingSet>& sets, const QString& remoteFolder,
                  const QString& localFolder);
    // The sets of the local folder into the receiver's. False when the run was cancelled.
    bool Upload(const QList<TRecordingSet>& sets, const QString& localFolder,
                const QString& remoteFolder);
    // The sets' files on the receiver, each set's recording first, so a set broken off half
    // way no longer shows as a recording.
    void Delete(const QList<TRecordingSet>& sets, const QString& remoteFolder);

private:
    // The file whose bytes are moving: its name, its size (-1: not known) and the bytes
    // that were there before (a resumed transfer).
    struct TTransfer {
        QString file;
        qint64 total = -1;
        qint64 offset = 0;
    };

    // Runs the moves of one set in the order given; a set broken off half way is logged with
    // what moved. False when the run is to stop.
    bool MoveSet(const TRecordingSet& set, const QStringList& order,
                 const std::function<bool(const QString&)>& moveOne);
    bool MayReplace(const QString& name);
    // Runs `move` with the transfer's progress reported and the host's cancel passed on to
    // the way in; true when it was cancelled.
    bool Transferring(const TTransfer& transfer, const std::function<void()>& move);

    bool DownloadSet(const TRecordingSet& set, const QString& remoteFolder,
                     const QString& localPrefix);
    bool DownloadOne(const QString& name, bool resume, const QString& remoteFolder,
                     const QString& localPrefix);
    // True when cancelled.
    bool ReceiveIntoPart(const QString& remotePath, const QString& part, const TTransfer& transfer);
    bool UploadSet(const TRecordingSet& set, const QString& localPrefix,
                   const QString& remoteFolder);
    bool UploadOne(const QString& name, qint64 resumeFrom, const QString& localPrefix,
                   const QString& remoteFolder);

    TFileAccess& m_listing;
    TFileAccess& m_transfers;
    TJobHost& m_host;
    TRemoteTitles m_titles;
    std::optional<bool> m_replaceAll; // "Yes to All" / "No to All" of this run
    bool m_cancelSent = false;        // the running transfer was told to end
};

// The folder as a prefix for local file names: native separators, one at the end.
QString LocalFolderPrefix(const QString& folder);
