/*
 * Fetches the title of a recording set from its .meta file on the receiver and keeps it under a
 * key of the file's path, listed size and listed time, so an unchanged file is not fetched again
 * by later listings. A fetch that fails in any way but the receiver refusing that one file sets a
 * flag that stops every further fetch until Restart, while titles already kept are still returned.
 */
#include "receiver/jobs/RemoteTitles.h"

#include "net/NetExceptions.h"
#include "receiver/jobs/CappedBuffer.h"
#include "receiver/jobs/RecordingTitle.h"
#include "receiver/jobs/RemotePath.h"

namespace {

// Enough for every recording of a large disk; beyond it the memory is started afresh.
constexpr qsizetype kKnownTitlesLimit = 8192;

QString KnownKey(const QString& path, const TRemoteEntry& meta) {
    // The time counts as 0 when invalid; a .meta file rewritten with another size or time gets a
    // new key and is fetched again.
    return path + QLatin1Char('\n') + QString::number(meta.size) + QLatin1Char('\n') +
           QString::number(meta.modified.isValid() ? meta.modified.toMSecsSinceEpoch() : 0);
}

} // namespace

QString TRemoteTitles::TitleOf(TFileAccess& files, const QString& folder, const TRecordingSet& set,
                               const TRemoteEntry& meta) {
    const QString metaFile = RecordingTitle::MetaFileOf(set);
    if (metaFile.isEmpty() || meta.size > RecordingTitle::kMetaBytesLimit)
        return {};
    const QString path = RemotePath(folder, metaFile);
    const QString key = KnownKey(path, meta);
    // The kept titles are looked up before the failed flag is checked, so a broken session still
    // shows titles it already knows.
    if (const auto known = m_known.constFind(key); known != m_known.constEnd())
        return *known;
    if (m_sessionFailed)
        return {};
    const QString title = Fetch(files, path);
    // At the limit the whole memory is dropped at once rather than single entries.
    if (m_known.size() >= kKnownTitlesLimit)
        m_known.clear();
    // A title lost to a broken session is not kept, so the next listing after Restart asks for it
    // again; a refused file's empty title is kept.
    if (!m_sessionFailed)
        m_known.insert(key, title);
    return title;
}

QString TRemoteTitles::Fetch(TFileAccess& files, const QString& path) {
    TCappedBuffer bytes(RecordingTitle::kMetaBytesLimit);
    bytes.open(QIODevice::WriteOnly);
    try {
        files.Get(path, bytes, 0);
    } catch (const EReplyRfcError&) {
        return {}; // this file refused; the session goes on
    } catch (const std::exception&) {
        m_sessionFailed = true;
        return {};
    }
    return bytes.Overflowed() ? QString() : RecordingTitle::FromMeta(bytes.data());
}
