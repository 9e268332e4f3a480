// Downloads and uploads of local files and streams.

#include "ftp/client/DownloadTarget.h"
#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpExceptions.h"
#include "ftp/client/FtpReplyCodes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace FtpReply;

namespace {

// The bare file name: the part after the last "/", "\" or drive colon.
QString BareFileName(const QString& path) {
    // Takes the latest of the three separators; lastIndexOf gives -1 for one that is absent, so a
    // plain name is kept whole. For example, "C:\dir/a.txt" cuts at the "/" (index 6) and gives
    // "a.txt".
    qsizetype cut = -1;
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

} // namespace

bool TFtpClient::ResumeSupported() {
    // Probed once per client. If REST 1 is answered 350, the server can resume. REST 0 then sets
    // the restart marker back, so the next transfer does not start at byte 1.
    if (!m_resumeProbed) {
        m_resumeCapable = SendCommand(QStringLiteral("REST 1")) == kPendingFurtherInfo;
        SendCommand(QStringLiteral("REST 0"));
        m_resumeProbed = true;
    }
    return m_resumeCapable;
}

void TFtpClient::DownloadFile(const QString& remotePath, const QString& localPath,
                              bool canOverwrite, bool resume) {
    // Append is chosen only when overwriting is refused and resume survived the probe. Replacing
    // without resume skips the existence check, so an existing file is overwritten.
    resume = resume && ResumeSupported();
    TDownloadTarget::TMode mode = TDownloadTarget::TMode::Replace;
    if (!canOverwrite && resume)
        mode = TDownloadTarget::TMode::Append;
    else if (!(canOverwrite && !resume) && QFileInfo::exists(localPath))
        throw EFtpFileAlreadyExists();
    TDownloadTarget target(localPath, mode);
    // For a resumed download, the REST offset sent is the stream's current position.
    DownloadToStream(remotePath, target.Stream(), resume);
    if (!m_abort)
        target.Commit(); // an aborted download is incomplete: the old file stays
}

void TFtpClient::DownloadToStream(const QString& remotePath, QIODevice& destination, bool resume) {
    ReceiveData(QStringLiteral("RETR ") + remotePath, destination, resume);
}

void TFtpClient::UploadFile(const QString& localPath, const QString& remotePath, bool append) {
    const QString target = remotePath.isEmpty() ? BareFileName(localPath) : remotePath;
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFileStreamError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(localPath, source.errorString()));
    UploadStream(source, target, append);
}

void TFtpClient::UploadStream(QIODevice& source, const QString& remotePath, bool append) {
    if (remotePath.isEmpty())
        throw EFtpUploadFileNameEmpty();
    // APPE sends from the source's current position. STOR rewinds a seekable source to 0 before
    // sending.
    if (append)
        SendData(QStringLiteral("APPE ") + remotePath, source, false);
    else
        SendData(QStringLiteral("STOR ") + remotePath, source, true);
}
