#pragma once

// The receiver's files over an FTP session of our client. The session stays the caller's:
// the window lends one of its sessions, the command line opens one for the run
// (OpenFtpSession). The commands sent are the client's own (CWD and LIST for a listing, LIST
// with the path for one by path, CWD to enter a folder, SIZE, RETR, STOR and APPE, DELE, MKD,
// RNFR and RNTO), in the session's transfer type.

#include "receiver/FileAccess.h"

#include <memory>

class TFtpClient;
struct TReceiver;

class TFtpFileAccess : public TFileAccess {
public:
    explicit TFtpFileAccess(TFtpClient& session);
    ~TFtpFileAccess() override;

    QList<TRemoteEntry> List(const QString& folder) override;
    QList<TRemoteEntry> ListByPath(const QString& folder) override;
    void EnterFolder(const QString& folder) override;
    qint64 Size(const QString& path) override;
    void Get(const QString& remotePath, const QString& localPath) override;
    void Get(const QString& remotePath, QIODevice& into, qint64 offset) override;
    void Put(const QString& localPath, const QString& remotePath) override;
    void Put(QIODevice& from, const QString& remotePath, bool append) override;
    bool CanResume() override;
    void Remove(const QString& path) override;
    void MakeFolder(const QString& path) override;
    void Rename(const QString& from, const QString& to) override;
    void SetProgress(TTransferProgress progress) override;
    void Cancel() override;

    TFtpClient& Session() const { return m_session; }

private:
    // The entries of the listing the session received last.
    QList<TRemoteEntry> ListedEntries();
    // Runs a transfer with the session's work events reporting to the progress callback.
    template <typename Transfer> void Watched(Transfer&& transfer);

    TFtpClient& m_session;
    TTransferProgress m_progress;
};

// A session to the receiver's FTP server, logged in with its user and password. Raises what
// the connect or the login raises.
std::unique_ptr<TFtpClient> OpenFtpSession(const TReceiver& receiver);
