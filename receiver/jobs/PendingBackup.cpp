#include "receiver/jobs/PendingBackup.h"

#include "receiver/jobs/BackupFolders.h"
#include "receiver/jobs/BackupHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <stdexcept>

namespace {

const char* const kParts[] = {"enigma2", "tuxbox", "cfg"};
const QString kPartialSuffix = QStringLiteral(".partial");
constexpr qint64 kChunkBytes = 256 * 1024;

[[noreturn]] void Fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// The source's bytes in a new hidden file beside the target; returns its path. The temporary
// file object is gone before the caller renames the file: it keeps its handle open even after
// close(), and Windows renames no file that is still open.
QString WrittenBeside(QFile& in, const QString& target) {
    const QFileInfo targetInfo(target);
    QTemporaryFile out(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                       QStringLiteral(".XXXXXX.part"));
    if (!out.open())
        Fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunkBytes);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            Fail(QStringLiteral("Cannot copy ") + in.fileName() + QStringLiteral(" to ") + target);
    }
    out.setPermissions(in.permissions());
    out.setAutoRemove(false);
    return out.fileName();
}

// Writes the source over the target through a hidden temporary file beside it, renamed over
// the target once complete: the old target stays whole until the new one is. No flush to the
// disk per file, as for the downloads: a backup copies hundreds of small files.
void CopyReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + in.errorString());
    const QString written = WrittenBeside(in, target);
    std::error_code error;
    std::filesystem::rename(written.toStdU16String(), target.toStdU16String(), error);
    if (error) {
        QFile::remove(written);
        Fail(QStringLiteral("Cannot replace ") + target + QStringLiteral(": ") +
             QString::fromLocal8Bit(error.message().c_str()));
    }
}

} // namespace

TPendingBackup::TPendingBackup(const QString& programFolder, const QDateTime& started)
    : m_programFolder(programFolder) {
    m_datedName = FreeDatedName(started);
    m_partialFolder = BackupHistory::HistoryFolder(programFolder) + m_datedName + kPartialSuffix +
                      QDir::separator();
    for (const char* part : kParts) {
        if (!QDir().mkpath(Folder(part)))
            Fail(QStringLiteral("Cannot create the backup folder ") + Folder(part));
    }
}

TPendingBackup::~TPendingBackup() {
    if (!m_kept)
        QDir(m_partialFolder).removeRecursively();
}

QString TPendingBackup::Folder(const char* name) const {
    return BackupFolders::LocalFolder(m_partialFolder, name);
}

// Two backups within one second get " (2)", " (3)" ... so neither overwrites the other.
QString TPendingBackup::FreeDatedName(const QDateTime& started) const {
    const QString history = BackupHistory::HistoryFolder(m_programFolder);
    const QString stamp = BackupHistory::StampName(started);
    QString name = stamp;
    for (int n = 2; QDir(history + name).exists() || QDir(history + name + kPartialSuffix).exists();
         ++n)
        name = stamp + QStringLiteral(" (") + QString::number(n) + u')';
    return name;
}

QString TPendingBackup::Keep() {
    const QString history = BackupHistory::HistoryFolder(m_programFolder);
    const QString dated = history + m_datedName;
    if (!QDir(history).rename(m_datedName + kPartialSuffix, m_datedName))
        Fail(QStringLiteral("Cannot rename the backup folder to ") + dated);
    m_kept = true;
    m_partialFolder = dated + QDir::separator();
    for (const char* part : kParts)
        CopyIntoLatest(part);
    BackupHistory::Prune(m_programFolder);
    return dated;
}

// The latest keeps files an earlier backup wrote and the receiver no longer has: a backup
// creates or overwrites files there and never deletes one.
void TPendingBackup::CopyIntoLatest(const char* name) const {
    const QString latest = BackupFolders::LocalFolder(m_programFolder, name);
    if (!QDir().mkpath(latest))
        Fail(QStringLiteral("Cannot create the folder ") + latest);
    // Hidden names too: the receiver's own files may start with a dot.
    for (const QString& file : QDir(Folder(name)).entryList(QDir::Files | QDir::Hidden))
        CopyReplacing(Folder(name) + file, latest + file);
}
