// The media panel's uploads: whole recordings from the local folder to the receiver's, the
// side files first and the recording last. A file that is shorter on the receiver than here
// (an upload broken off) can be continued from where it stopped (APPE).

#include "app/MainWindow.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

using enum TKeepAliveMode;

} // namespace

void TMediaPanel::Upload(const TMediaDevice& device) {
    const TFeatureRun run(m_window, TransferControls(false));
    run.Run([&] {
        const TTransferRunScope scope(*this);
        run.Lock(kamMediaTransferBusy);
        TMainWindow::ProcessMessages();
        const QString localFolder = m_local->FolderPrefix();
        const QString remoteFolder = device.folder + QLatin1Char('/');
        for (const TRecordingSet& set : m_local->SelectedSets()) {
            if (!UploadSet(set, localFolder, remoteFolder))
                break;
        }
        run.Release();
        TMainWindow::ProcessMessages();
    });
}

// False when the run is to stop (cancelled).
bool TMediaPanel::UploadSet(const TRecordingSet& set, const QString& localFolder,
                            const QString& remoteFolder) {
    TFtpClient& transfers = m_window.MediaTransferSession();
    transfers.ChangeDirectory(QStringLiteral("/"));
    transfers.ChangeDirectory(remoteFolder);
    transfers.ListDirectory();
    QHash<QString, qint64> remoteSizes; // -1: not on the receiver
    bool anyThere = false;
    bool anyShort = false;
    for (const QString& name : set.members) {
        const qint64 remote = transfers.RemoteFileSize(remoteFolder + name);
        remoteSizes.insert(name, remote);
        anyThere = anyThere || remote >= 0;
        anyShort = anyShort || (remote >= 0 && remote < QFileInfo(localFolder + name).size());
    }
    bool resume = false;
    if (anyShort && transfers.ResumeSupported())
        resume = m_window.Dialogs().AskYesNo(
            set.name +
            QStringLiteral(" is incomplete on the receiver. Continue where it stopped?"));
    if (!resume && anyThere && !MayReplace(set.name)) {
        m_window.Log(remoteFolder + set.name + QStringLiteral(" kept: not uploaded"));
        return true;
    }
    const bool goOn = MoveSet(set, IncomingOrder(set), [&](const QString& name) {
        const qint64 remote = remoteSizes.value(name);
        const qint64 local = QFileInfo(localFolder + name).size();
        if (resume && remote == local)
            return true; // went up in full the last time
        const qint64 from = resume && remote >= 0 && remote < local ? remote : 0;
        return UploadOne(name, from, localFolder, remoteFolder);
    });
    // The remote list shows the new recording at once.
    m_window.SetKeepAliveMode(kamBrowsingBusy);
    m_window.BrowsingSession().ChangeDirectory(remoteFolder);
    RefreshRemoteList(kamMediaTransferBusy);
    return goOn;
}

// False when the upload was cancelled. A cancelled upload leaves its part on the receiver
// only where it can be continued; elsewhere the part is deleted.
bool TMediaPanel::UploadOne(const QString& name, qint64 resumeFrom, const QString& localFolder,
                            const QString& remoteFolder) {
    QFile source(localFolder + name);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFileStreamError(QStringLiteral("Cannot open file \"%1\". %2")
                                   .arg(source.fileName(), source.errorString()));
    SetStatus(QStringLiteral("Please Wait Uploading ") + name + QStringLiteral(" to ") +
              remoteFolder);
    TMainWindow::ProcessMessages();
    TFtpClient& transfers = m_window.MediaTransferSession();
    BeginTransfer(resumeFrom, source.size());
    m_transferring = true;
    if (resumeFrom > 0 && source.seek(resumeFrom))
        transfers.UploadStream(source, remoteFolder + name, true);
    else
        transfers.UploadStream(source, remoteFolder + name, false);
    m_transferring = false;
    if (m_cancelRequested) {
        QString outcome = QStringLiteral("the part on the receiver can be continued later");
        if (!transfers.ResumeSupported()) {
            transfers.DeleteRemoteFile(remoteFolder + name);
            outcome = QStringLiteral("the part on the receiver was deleted");
        }
        m_window.Log(remoteFolder + name + QStringLiteral(" upload cancelled: ") + outcome);
        return false;
    }
    m_window.Log(remoteFolder + name + QStringLiteral(" upload complete"));
    return true;
}
