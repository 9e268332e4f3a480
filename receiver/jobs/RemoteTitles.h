#pragma once

// The titles of the receiver's recordings, read from their small .meta files right after a
// listing. A .meta file is fetched once as listed (its name, size and time) and its title kept
// for the next listing; any failure leaves the title empty so the list shows the file name.

#include "receiver/FileAccess.h"
#include "receiver/jobs/RecordingSets.h"

#include <QHash>
#include <QString>

class TRemoteTitles {
public:
    // The title of the set in the folder, whose .meta file the listing gave as `meta`; empty
    // when the set has no .meta file, it is too large, or it cannot be read. After a failure
    // that was not the receiver's refusal of that file (the connection broke, or timed out), no
    // further file is asked for until Restart.
    QString TitleOf(TFileAccess& files, const QString& folder, const TRecordingSet& set,
                    const TRemoteEntry& meta);
    // A new listing: fetching may be tried again.
    void Restart() { m_sessionFailed = false; }

private:
    QString Fetch(TFileAccess& files, const QString& path);

    QHash<QString, QString> m_known; // what a .meta file as listed gave
    bool m_sessionFailed = false;
};
