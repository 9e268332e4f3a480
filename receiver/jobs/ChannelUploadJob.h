#pragma once

// The channel list upload: the plain files of a local channel list folder (one that holds a
// "lamedb") sent to the receiver's /etc/enigma2/, then the receiver's web interface asked to
// reload its channel lists so the new list is live without a power cycle.

#include "receiver/ServiceListReload.h"

#include <QString>
#include <QStringList>

class TFileAccess;
class TJobHost;
class TWebAccess;

struct TChannelUploadOutcome {
    QStringList written;  // the names sent, in order
    TReloadResult reload; // what the web interface said
};

class TChannelUploadJob {
public:
    TChannelUploadJob(TFileAccess& files, TWebAccess& web, TJobHost& host);

    // Raises what the uploads raise; a folder without a lamedb is refused before anything is
    // sent.
    TChannelUploadOutcome Run(const QString& localFolder);

private:
    TFileAccess& m_files;
    TWebAccess& m_web;
    TJobHost& m_host;
};
