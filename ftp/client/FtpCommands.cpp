// The one-line commands of a session.

#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpReplyCodes.h"

using namespace FtpReply;

namespace {

bool RefusedForAsciiType(const TFtpReply& reply) {
    return reply.NumericCode() == kFileUnavailable &&
           reply.JoinedText().contains(QLatin1String("ASCII"), Qt::CaseInsensitive);
}

} // namespace

void TFtpClient::ChangeDirectory(const QString& path) {
    SendCommand(QStringLiteral("CWD ") + path, {kCommandOk, kFileActionOk});
}

void TFtpClient::MakeDirectory(const QString& path) {
    SendCommand(QStringLiteral("MKD ") + path, {kPathCreated});
}

void TFtpClient::DeleteRemoteFile(const QString& path) {
    SendCommand(QStringLiteral("DELE ") + path, {kFileActionOk});
}

qint64 TFtpClient::RemoteFileSize(const QString& path) {
    qint64 size = AskSize(path);
    if (size < 0 && m_transferType == ftASCII && RefusedForAsciiType(m_lastReply)) {
        // Some servers give sizes in image type only ("550 SIZE not allowed in ASCII mode"):
        // ask again in image type rather than report an existing file as missing.
        SetTransferType(ftBinary);
        size = AskSize(path);
        SetTransferType(ftASCII);
    }
    return size;
}

qint64 TFtpClient::AskSize(const QString& path) {
    if (SendCommand(QStringLiteral("SIZE ") + path) != kFileStatus)
        return -1;
    QString text = m_lastReply.Text().join(QStringLiteral("\r\n")).trimmed();
    text.remove(0, text.indexOf(QLatin1Char(' ')) + 1);
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    return ok ? size : -1;
}

void TFtpClient::SendNoop() {
    SendCommand(QStringLiteral("NOOP"), {kCommandOk});
}
