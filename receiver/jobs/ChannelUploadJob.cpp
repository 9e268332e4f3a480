// The channel list upload over the receiver's files and its web interface: every channel
// list file to /etc/enigma2/, "satellites.xml" also to /etc/tuxbox/ (where the tuner reads
// it), then the reload.

#include "receiver/jobs/ChannelUploadJob.h"

#include "receiver/FileAccess.h"
#include "receiver/JobHost.h"
#include "receiver/WebAccess.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

const QString kEnigma2 = QStringLiteral("/etc/enigma2/");
const QString kTuxbox = QStringLiteral("/etc/tuxbox/");
const QString kSatellites = QStringLiteral("satellites.xml");
const QString kDatabase = QStringLiteral("lamedb");

// Bouquets (.tv, .radio), satellites and other .xml lists, and names without an extension.
bool IsChannelFileName(const QString& name) {
    if (!name.contains(QLatin1Char('.')))
        return true;
    for (const char* suffix : {".xml", ".tv", ".radio"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

TChannelUploadJob::TChannelUploadJob(TFileAccess& files, TWebAccess& web, TJobHost& host)
    : m_files(files)
    , m_web(web)
    , m_host(host) {}

QStringList TChannelUploadJob::ChannelFiles(const QString& localFolder) {
    QStringList names;
    for (const QString& name :
         QDir(localFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (IsChannelFileName(name))
            names << name;
    }
    return names;
}

// The receiver's folder is entered and listed first, so a receiver without it fails before
// the first file is sent.
TChannelUploadOutcome TChannelUploadJob::Run(const QString& localFolder) {
    const QStringList names = ChannelFiles(localFolder);
    if (!names.contains(kDatabase))
        throw std::runtime_error(QStringLiteral("%1 holds no lamedb: not a channel list")
                                     .arg(localFolder)
                                     .toStdString());
    const QString folder = QDir(localFolder).path() + QLatin1Char('/');
    m_files.List(kEnigma2);
    TChannelUploadOutcome outcome;
    for (const QString& name : names)
        Send(folder, name, kEnigma2, outcome);
    if (names.contains(kSatellites))
        Send(folder, kSatellites, kTuxbox, outcome);
    outcome.reload = Reload();
    m_host.Status({});
    return outcome;
}

void TChannelUploadJob::Send(const QString& localFolder, const QString& name,
                             const QString& remoteFolder, TChannelUploadOutcome& outcome) {
    m_host.Status(QStringLiteral("Please Wait Uploading ") + name + QStringLiteral(" to ") +
                  remoteFolder);
    if (m_host.Cancelled())
        throw std::runtime_error("Channel list upload cancelled");
    const QString remotePath = remoteFolder + name;
    const qint64 total = QFileInfo(localFolder + name).size();
    m_files.SetProgress([this, remotePath, total](qint64 moved) {
        m_host.Progress({remotePath, moved, total, 0});
        if (m_host.Cancelled())
            m_files.Cancel();
    });
    // The callback is the job's only while its file moves, however the upload ends.
    struct TUnwatch {
        TFileAccess& files;
        ~TUnwatch() { files.SetProgress({}); }
    } unwatch{m_files};
    m_files.Put(localFolder + name, remotePath);
    outcome.written << remotePath;
    m_host.Log(remotePath + QStringLiteral(" upload complete"));
    if (OnWritten)
        OnWritten(remotePath);
}

// The receiver reads its lists only at start unless asked; where the web interface does not
// reload them, the caller hears why.
TReloadResult TChannelUploadJob::Reload() {
    m_host.Status(QStringLiteral("Asking the receiver to reload its channel lists"));
    const TReloadResult reload = m_web.ReloadChannelLists();
    if (reload.outcome == TReloadOutcome::roReloaded)
        m_host.Log(QStringLiteral("Channel lists reloaded by the receiver"));
    else
        m_host.Log(QStringLiteral("Channel lists not reloaded: ") + reload.reason);
    return reload;
}
