#pragma once

// The titles of the receiver's recordings, read from their small .meta files over the
// browsing session right after a listing. A .meta file is fetched once as listed (its name,
// size and time) and its title kept for the next refresh; any failure leaves the title empty
// so the list shows the file name.

#include "features/common/RecordingRows.h"

#include <QHash>
#include <QString>

class TFtpClient;

class TRemoteTitles {
public:
    // The title of the set in the session's current folder; empty when the set has no .meta
    // file, it is too large, or it cannot be read. After a failure that was not the server's
    // refusal of that file (the connection broke, or timed out), no further file is asked
    // for until Restart.
    QString TitleOf(TFtpClient& session, const TRecordingSet& set,
                    const QHash<QString, TFileFacts>& facts);
    // A new listing: fetching may be tried again.
    void Restart() { m_sessionFailed = false; }

private:
    QString Fetch(TFtpClient& session, const QString& metaFile);

    QHash<QString, QString> m_known; // what a .meta file as listed gave
    bool m_sessionFailed = false;
};
