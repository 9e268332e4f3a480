#pragma once

// The receiver's files, as a job reaches them: list a folder, fetch and send a file (resumed
// where the way in allows it, with its progress and a way to cancel it), size, remove, make a
// folder, rename. Receiver paths use "/". Failures are raised as exceptions that carry the
// receiver's words (ENetException and its kind); a job lets them end it.
//
// Implemented over our FTP client (FtpFileAccess); SSH's SFTP is the next way in.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;

// One entry of a receiver folder.
struct TRemoteEntry {
    QString name;
    qint64 size = -1;    // -1: not known (a symbolic link's listed size is the link's own)
    QDateTime modified;  // invalid: not known
    bool folder = false; // a folder; links and files are not
};

// Bytes of the running transfer moved so far (counting from where it began, not from where a
// resumed file stood).
using TTransferProgress = std::function<void(qint64 moved)>;

class TFileAccess {
public:
    virtual ~TFileAccess() = default;

    // The entries of the folder, in the order the receiver lists them.
    virtual QList<TRemoteEntry> List(const QString& folder) = 0;
    // The same entries, listed by the folder's path without entering it first (FTP: LIST with
    // the path, where List sends CWD and LIST). A receiver sees fewer commands; what is listed
    // is the same, so the default is List.
    virtual QList<TRemoteEntry> ListByPath(const QString& folder) { return List(folder); }
    // Enters the folder (FTP: CWD). Every path a job gives is a full one, so this changes no
    // result, only the commands a receiver sees; the default does nothing.
    virtual void EnterFolder(const QString& /*folder*/) {}
    // The file's size; -1 when the receiver gives none (no such file, a folder).
    virtual qint64 Size(const QString& path) = 0;

    // Fetches the file into a local file, which is replaced only once the whole file came: a
    // fetch that fails leaves the local file as it was.
    virtual void Get(const QString& remotePath, const QString& localPath) = 0;
    // Fetches the file from the offset on into the device (at its current position).
    virtual void Get(const QString& remotePath, QIODevice& into, qint64 offset) = 0;
    // Sends a local file, creating or replacing the receiver's.
    virtual void Put(const QString& localPath, const QString& remotePath) = 0;
    // Sends what the device holds from its position on; append adds it to the receiver's
    // file instead of replacing it.
    virtual void Put(QIODevice& from, const QString& remotePath, bool append) = 0;
    // Whether a fetch can begin at an offset.
    virtual bool CanResume() = 0;

    virtual void Remove(const QString& path) = 0;
    virtual void MakeFolder(const QString& path) = 0;
    virtual void Rename(const QString& from, const QString& to) = 0;

    // Called as the bytes of every following transfer move; empty: nothing is called.
    virtual void SetProgress(TTransferProgress progress) = 0;
    // Ends the running transfer; callable from the progress callback. The transfer then
    // raises, or returns with fewer bytes moved.
    virtual void Cancel() = 0;
};
