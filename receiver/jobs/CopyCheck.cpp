#include "receiver/jobs/CopyCheck.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

} // namespace

qint64 SizeWithBareLineEnds(const QString& localPath) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 size = 0;
    bool afterCr = false; // a CR LF may straddle two chunks
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunkBytes);
        if (chunk.isEmpty())
            return -1;
        for (const char byte : chunk) {
            if (!(byte == '\n' && afterCr))
                ++size;
            afterCr = byte == '\r';
        }
    }
    return size;
}

bool CopyHoldsRemoteSize(const QString& localPath, qint64 remoteSize) {
    const QFileInfo copy(localPath);
    if (!copy.isFile())
        return false;
    if (copy.size() == remoteSize)
        return true;
    // Only a copy longer than the remote file can hold line ends the server widened.
    return copy.size() > remoteSize && SizeWithBareLineEnds(localPath) == remoteSize;
}
