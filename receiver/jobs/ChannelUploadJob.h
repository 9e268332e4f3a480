#pragma once

// The channel list upload: the plain files of a local channel list folder (one that holds a
// "lamedb") sent to the receiver's /etc/enigma2/, then the receiver's web interface asked to
// reload its channel lists so the new list is live without a power cycle.

#include "receiver/ServiceListReload.h"

#include <QString>
#include <QStringList>
#include <functional>

class TFileAccess;
class TJobHost;
class TWebAccess;

struct TChannelUploadOutcome {
    QStringList written;  // the receiver paths sent, in order
    TReloadResult reload; // what the web interface said
};

class TChannelUploadJob {
public:
    TChannelUploadJob(TFileAccess& files, TWebAccess& web, TJobHost& host);

    // The channel list files of a folder, in the order they are sent: its plain files whose
    // names end in .xml, .tv or .radio or have no extension at all (the database "lamedb"),
    // sorted by name without regard to case. Other files (notes, pictures) are no channel
    // list and stay behind.
    static QStringList ChannelFiles(const QString& localFolder);

    // Called with each receiver path once its file is on the receiver; empty: not called.
    std::function<void(const QString& remotePath)> OnWritten;

    // Raises what the uploads raise; a folder without a lamedb is refused before anything is
    // sent.
    TChannelUploadOutcome Run(const QString& localFolder);

private:
    void Send(const QString& localFolder, const QString& name, const QString& remoteFolder,
              TChannelUploadOutcome& outcome);
    TReloadResult Reload();

    TFileAccess& m_files;
    TWebAccess& m_web;
    TJobHost& m_host;
};
