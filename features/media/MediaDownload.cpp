// The media panel's downloads: whole recordings from the receiver's folder into the local
// folder, several selected sets in list order. Each file is written under "NAME.part" and
// renamed to its name only when the last byte is in: the final name never holds half a file,
// and a download that broke or was cancelled continues from the part the next time.

#include "app/MainWindow.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

using enum TKeepAliveMode;

// A remote name that would leave the local folder, or name it, is not written there.
bool IsSafeLocalName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool AnyExists(const QStringList& names, const QString& folder, const QString& suffix = {}) {
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return QFileInfo::exists(folder + name + suffix);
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

} // namespace

// The bytes go straight into the part, after the `offset` bytes already there (REST), so a
// broken transfer leaves what came. The part is opened without append mode: the client then
// moves the bytes from the socket to the file inside the kernel where it can.
void TMediaPanel::ReceiveIntoPart(const QString& remotePath, const QString& part, qint64 offset) {
    QFile file(part);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.seek(offset))
        throw EFileStreamError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(part, file.errorString()));
    m_window.MediaTransferSession().DownloadToStream(remotePath, file, offset > 0);
}

void TMediaPanel::Download(const TMediaDevice& device) {
    const TFeatureRun run(m_window, TransferControls(true));
    run.Run([&] {
        const TTransferRunScope scope(*this);
        run.Lock(kamMediaTransferBusy);
        TMainWindow::ProcessMessages();
        const QString localFolder = m_local->FolderPrefix();
        const QString remoteFolder = device.folder + QLatin1Char('/');
        for (const TRecordingSet& set : SelectedRemoteSets()) {
            if (!DownloadSet(set, localFolder, remoteFolder))
                break;
        }
        m_local->RereadFiles();
        run.Release();
    });
}

// False when the run is to stop (cancelled).
bool TMediaPanel::DownloadSet(const TRecordingSet& set, const QString& localFolder,
                              const QString& remoteFolder) {
    for (const QString& name : set.members) {
        if (!IsSafeLocalName(name)) {
            m_window.Log(remoteFolder + name + QStringLiteral(" skipped: not a plain file name"));
            return true;
        }
    }
    bool resume = false;
    if (AnyExists(set.members, localFolder, kPartialSuffix) &&
        m_window.MediaTransferSession().ResumeSupported())
        resume = m_window.Dialogs().AskYesNo(
            set.name + QStringLiteral(" was partly downloaded. Continue where it stopped?"));
    if (!resume && AnyExists(set.members, localFolder) && !MayReplace(set.name)) {
        m_window.Log(localFolder + set.name + QStringLiteral(" kept: not downloaded"));
        return true;
    }
    return MoveSet(set, IncomingOrder(set), [&](const QString& name) {
        const bool complete = QFileInfo::exists(localFolder + name) &&
                              !QFileInfo::exists(localFolder + name + kPartialSuffix);
        if (resume && complete)
            return true; // came down in full the last time
        return DownloadOne(name, resume, localFolder, remoteFolder);
    });
}

// False when the download was cancelled; the part is kept when it can be continued.
bool TMediaPanel::DownloadOne(const QString& name, bool resume, const QString& localFolder,
                              const QString& remoteFolder) {
    SetStatus(QStringLiteral("Please Wait Downloading ") + name + QStringLiteral(" to ") +
              localFolder);
    TMainWindow::ProcessMessages();
    TFtpClient& transfers = m_window.MediaTransferSession();
    TFtpClient& browsing = m_window.BrowsingSession();
    const QString part = localFolder + name + kPartialSuffix;
    const qint64 total = transfers.RemoteFileSize(remoteFolder + name);
    qint64 offset = resume ? QFileInfo(part).size() : 0;
    if (total >= 0 && offset > total)
        offset = 0; // not a part of this file
    if (offset == 0)
        QFile::remove(part);
    transfers.ChangeDirectory(QStringLiteral("/"));
    transfers.ChangeDirectory(remoteFolder);
    browsing.ChangeDirectory(remoteFolder);
    browsing.ListDirectory();
    transfers.ListDirectory();
    if (m_cancelRequested)
        return false; // clicked while the folder was read: no data moved yet
    BeginTransfer(offset, total);
    try {
        m_transferring = true;
        ReceiveIntoPart(remoteFolder + name, part, offset);
        m_transferring = false;
    } catch (...) {
        m_transferring = false;
        if (QFileInfo(part).size() == 0)
            QFile::remove(part); // nothing to continue from
        throw;
    }
    if (m_cancelRequested) {
        const qint64 kept = QFileInfo(part).size();
        if (kept == 0)
            QFile::remove(part);
        m_window.Log(localFolder + name + QStringLiteral(" download cancelled: ") +
                     (kept > 0 ? QStringLiteral("%1 bytes kept in %2 to continue later")
                                     .arg(kept)
                                     .arg(name + kPartialSuffix)
                               : QStringLiteral("nothing kept")));
        SetStatus(QString());
        return false;
    }
    PutInPlace(part, localFolder + name);
    m_window.Log(localFolder + name + QStringLiteral(" download complete"));
    SetStatus(QString());
    return true;
}
