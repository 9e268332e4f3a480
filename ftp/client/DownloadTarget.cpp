#include "ftp/client/DownloadTarget.h"

#include "ftp/client/FtpExceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {

[[noreturn]] void RaiseFileError(const QString& what, const QString& path, const QString& why) {
    throw EFileStreamError(QStringLiteral("Cannot %1 file \"%2\". %3").arg(what, path, why));
}

} // namespace

TDownloadTarget::TDownloadTarget(const QString& path, TMode mode)
    : m_path(path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        m_path = info.canonicalFilePath(); // replace the file the link points at, not the link
    if (mode == TMode::Append) {
        OpenDirect(QIODevice::ReadWrite | QIODevice::Append);
        return;
    }
    if (info.exists() && !info.isFile()) {
        OpenDirect(QIODevice::WriteOnly); // a device or pipe: never renamed over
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".%1.%2.part")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_file.setFileName(target.absoluteDir().filePath(name));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_tempPath = m_file.fileName();
            if (target.exists())
                m_file.setPermissions(QFile::permissions(m_path));
            return;
        }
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
    std::filesystem::rename(m_tempPath.toStdU16String(), m_path.toStdU16String(), error);
    if (error)
        RaiseFileError(QStringLiteral("replace"), m_path,
                       QString::fromLocal8Bit(error.message().c_str()));
    m_tempPath.clear();
}
