/*
 * Opens the local file a download writes in one of three ways. Appending opens the target itself,
 * and a device or pipe is opened directly. Anything else gets a fresh temporary file in the same
 * folder, which Commit() renames over the target. When Commit() was not reached, the destructor
 * removes that temporary file, so the target keeps its old content.
 */
#include "ftp/client/DownloadTarget.h"

#include "net/NetExceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A device or pipe is written straight through; only a regular file is replaced. Windows'
// devices (NUL, CON, COM1 ...) are no entries of the file system, so Windows is asked for the
// kind of the handle instead.
bool IsDeviceOrPipe(const QFileInfo& info) {
#ifdef _WIN32
    // Access 0 opens the handle only to ask its type. A path that cannot be opened falls through
    // to the file-system check below.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(info.filePath().utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        const DWORD kind = GetFileType(handle);
        CloseHandle(handle);
        if (kind == FILE_TYPE_CHAR || kind == FILE_TYPE_PIPE)
            return true;
    }
#endif
    return info.exists() && !info.isFile();
}

[[noreturn]] void RaiseFileError(const QString& what, const QString& path, const QString& why) {
    throw EFileStreamError(QStringLiteral("Cannot %1 file \"%2\". %3").arg(what, path, why));
}

} // namespace

TDownloadTarget::TDownloadTarget(const QString& path, TMode mode)
    : m_path(path) {
    const QFileInfo info(path);
    // A dangling link fails exists(), so it stays unresolved and the rename later replaces the
    // link itself.
    if (info.isSymLink() && info.exists())
        m_path = info.canonicalFilePath(); // replace the file the link points at, not the link
    if (mode == TMode::Append) {
        OpenDirect(QIODevice::ReadWrite | QIODevice::Append);
        return;
    }
    if (IsDeviceOrPipe(info)) {
        OpenDirect(QIODevice::WriteOnly); // never renamed over
        return;
    }
    OpenTemporary();
}

TDownloadTarget::~TDownloadTarget() {
    if (m_tempPath.isEmpty())
        return;
    m_file.close();
    QFile::remove(m_tempPath);
}

void TDownloadTarget::OpenDirect(QIODevice::OpenMode mode) {
    m_file.setFileName(m_path);
    if (!m_file.open(mode | QIODevice::Unbuffered))
        RaiseFileError(QStringLiteral("open"), m_path, m_file.errorString());
}

void TDownloadTarget::OpenTemporary() {
    const QFileInfo target(m_path);
    // Each try uses a random eight-hex-digit suffix, up to 100 tries. NewOnly makes an existing
    // name fail instead of being opened.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".%1.%2.part")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_file.setFileName(target.absoluteDir().filePath(name));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_tempPath = m_file.fileName();
            // The temporary file takes the existing target's permissions, so the renamed file
            // keeps them.
            if (target.exists())
                m_file.setPermissions(QFile::permissions(m_path));
            return;
        }
        // Only an open failure in an existing folder is retried with a new name. Any other error,
        // or a missing folder, ends the loop and raises.
        if (m_file.error() != QFileDevice::OpenError || !target.absoluteDir().exists())
            break;
    }
    RaiseFileError(QStringLiteral("create"), m_path, m_file.errorString());
}

void TDownloadTarget::Commit() {
    m_file.close();
    if (m_tempPath.isEmpty())
        return;
    std::error_code error;
    // If the rename fails, m_tempPath is still set, so the destructor removes the temporary file.
    // On success it is cleared, so the renamed file is left alone.
    std::filesystem::rename(m_tempPath.toStdU16String(), m_path.toStdU16String(), error);
    if (error)
        RaiseFileError(QStringLiteral("replace"), m_path,
                       QString::fromLocal8Bit(error.message().c_str()));
    m_tempPath.clear();
}
