#pragma once

// TDownloadTarget: the local file a download writes. A regular file (or a missing one) is
// written to a temporary file beside it and renamed over it only by Commit(), so a failed
// download leaves the old file as it was. Special files (/dev/null, a FIFO) are written
// straight through. Appending writes the file itself.

#include <QFile>
#include <QString>
#include <memory>

class TDownloadTarget {
public:
    enum class TMode { Replace, Append };

    // Opens the file for writing; EFileStreamError when it cannot be opened or created.
    TDownloadTarget(const QString& path, TMode mode);
    // Without Commit() the temporary file is removed.
    ~TDownloadTarget();
    TDownloadTarget(const TDownloadTarget&) = delete;
    TDownloadTarget& operator=(const TDownloadTarget&) = delete;

    QFile& Stream() { return m_file; }
    // Closes the file and puts it in place of the target.
    void Commit();

private:
    void OpenTemporary();
    void OpenDirect(QIODevice::OpenMode mode);

    QString m_path;     // the target, symbolic links resolved
    QString m_tempPath; // empty when writing straight through
    QFile m_file;
};
