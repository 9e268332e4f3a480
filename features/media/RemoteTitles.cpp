/*
 * Looks up a recording set's title from its .meta file, remembering each result under the file's
 * listed name, size and time. A cached entry answers without traffic; otherwise Fetch downloads
 * into a capped buffer. A broken session stops further fetches until Restart.
 */
#include "features/media/RemoteTitles.h"

#include "receiver/jobs/CappedBuffer.h"
#include "receiver/jobs/RecordingTitle.h"
#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

namespace {

// Enough for every recording of a large disk; beyond it the memory is started afresh.
constexpr qsizetype kKnownTitlesLimit = 8192;

// A changed size or time gives a new key, so an edited file is fetched again; an invalid time
// counts as 0.
QString KnownKey(const QString& metaFile, const TFileFacts& facts) {
    return metaFile + QLatin1Char('\n') + QString::number(facts.bytes) + QLatin1Char('\n') +
           QString::number(facts.modified.isValid() ? facts.modified.toMSecsSinceEpoch() : 0);
}

} // namespace

QString TRemoteTitles::TitleOf(TFtpClient& session, const TRecordingSet& set,
                               const QHash<QString, TFileFacts>& facts) {
    const QString metaFile = RecordingTitle::MetaFileOf(set);
    if (metaFile.isEmpty())
        return {};
    const TFileFacts meta = facts.value(metaFile);
    if (meta.bytes > RecordingTitle::kMetaBytesLimit)
        return {};
    const QString key = KnownKey(metaFile, meta);
    if (const auto known = m_known.constFind(key); known != m_known.constEnd())
        return *known;
    if (m_sessionFailed || !session.Connected())
        return {};
    const QString title = Fetch(session, metaFile);
    // At the limit the whole memory is dropped rather than single entries.
    if (m_known.size() >= kKnownTitlesLimit)
        m_known.clear();
    // Only a session failure goes uncached, so that file is tried again after Restart; a refused
    // file is remembered as empty.
    if (!m_sessionFailed)
        m_known.insert(key, title);
    return title;
}

QString TRemoteTitles::Fetch(TFtpClient& session, const QString& metaFile) {
    TCappedBuffer bytes(RecordingTitle::kMetaBytesLimit);
    bytes.open(QIODevice::WriteOnly);
    try {
        session.DownloadToStream(metaFile, bytes);
    } catch (const EReplyRfcError&) {
        return {}; // this file refused; the session goes on
    } catch (const std::exception&) {
        m_sessionFailed = true;
        return {};
    }
    // A file larger than the cap yields an empty title.
    return bytes.Overflowed() ? QString() : RecordingTitle::FromMeta(bytes.data());
}
