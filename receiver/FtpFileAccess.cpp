/*
 * Adapts an FTP client session to the receiver file interface: each call maps to one or two
 * session calls, and listings are read back from the items the session holds after its LIST.
 * Transfers run through Watched, which points the session's work events at the progress callback
 * only while a transfer runs and then puts the previous handler back. OpenFtpSession builds and
 * logs in a session that TFtpFileAccess only borrows by reference, so that session must outlive
 * it.
 */
#include "receiver/FtpFileAccess.h"

#include "ftp/client/FtpClient.h"
#include "receiver/Receiver.h"

#include <utility>

namespace {

// The time limits the window's sessions keep: a receiver that stops answering ends the job
// instead of holding it.
constexpr int kSilenceLimitMs = 60000;
constexpr int kConnectLimitMs = 10000;

// Links are neither folders nor files here, so they get folder false and size -1; a folder's size
// also stays -1.
TRemoteEntry EntryOf(const TFtpListItem& item) {
    TRemoteEntry entry;
    entry.name = item.ItemName;
    entry.folder = item.ItemKind == kindDirectory;
    // A link's listed size is the link's own, not its file's.
    if (item.ItemKind == kindFile && item.SizeKnown)
        entry.size = item.ItemSize;
    if (item.ModifiedKnown)
        entry.modified = item.ModifiedTime;
    return entry;
}

} // namespace

TFtpFileAccess::TFtpFileAccess(TFtpClient& session)
    : m_session(session) {}

TFtpFileAccess::~TFtpFileAccess() = default;

// CWD comes first, so the bare LIST that follows lists whatever folder the session is in after the
// change.
QList<TRemoteEntry> TFtpFileAccess::List(const QString& folder) {
    m_session.ChangeDirectory(folder);
    m_session.ListDirectory();
    return ListedEntries();
}

QList<TRemoteEntry> TFtpFileAccess::ListByPath(const QString& folder) {
    m_session.ListDirectory(nullptr, folder);
    return ListedEntries();
}

void TFtpFileAccess::EnterFolder(const QString& folder) {
    m_session.ChangeDirectory(folder);
}

// Converts each item the session kept from its latest listing, keeping the session's order.
QList<TRemoteEntry> TFtpFileAccess::ListedEntries() {
    QList<TRemoteEntry> entries;
    for (const auto& item : m_session.ListingItems())
        entries << EntryOf(*item);
    return entries;
}

qint64 TFtpFileAccess::Size(const QString& path) {
    return m_session.RemoteFileSize(path);
}

// The session's work events are the progress callback's for the length of one transfer; the
// handlers they held before are theirs again afterwards, however the transfer ends.
template <typename Transfer> void TFtpFileAccess::Watched(Transfer&& transfer) {
    // Without a progress callback the session's own work handler is left untouched.
    if (!m_progress)
        return transfer();
    // std::exchange installs the forwarding handler and keeps the old one in before, in one step.
    TWorkEvent before = std::exchange(
        m_session.OnWork, [this](TFtpClient*, TWorkMode, qint64 count) { m_progress(count); });
    // Restoring in a destructor puts the old handler back even when the transfer raises.
    struct TRestore {
        TFtpClient& session;
        TWorkEvent& handler;
        ~TRestore() { session.OnWork = std::move(handler); }
    } restore{m_session, before};
    transfer();
}

void TFtpFileAccess::Get(const QString& remotePath, const QString& localPath) {
    Watched([&] { m_session.DownloadFile(remotePath, localPath, true, false); });
}

void TFtpFileAccess::Get(const QString& remotePath, QIODevice& into, qint64 offset) {
    Watched([&] { m_session.DownloadToStream(remotePath, into, offset > 0); });
}

void TFtpFileAccess::Put(const QString& localPath, const QString& remotePath) {
    Watched([&] { m_session.UploadFile(localPath, remotePath, false); });
}

void TFtpFileAccess::Put(QIODevice& from, const QString& remotePath, bool append) {
    Watched([&] { m_session.UploadStream(from, remotePath, append); });
}

bool TFtpFileAccess::CanResume() {
    return m_session.ResumeSupported();
}

void TFtpFileAccess::Remove(const QString& path) {
    m_session.DeleteRemoteFile(path);
}

void TFtpFileAccess::MakeFolder(const QString& path) {
    m_session.MakeDirectory(path);
}

// RNFR is answered 350 (waiting for the new name), RNTO 250 once the file has it.
void TFtpFileAccess::Rename(const QString& from, const QString& to) {
    m_session.SendCommand(QStringLiteral("RNFR ") + from, {350});
    m_session.SendCommand(QStringLiteral("RNTO ") + to, {250});
}

void TFtpFileAccess::SetProgress(TTransferProgress progress) {
    m_progress = std::move(progress);
}

void TFtpFileAccess::Cancel() {
    m_session.AbortTransfer();
}

// Passive mode and the silence limits are set before OpenSession, which connects and, with
// AutoLogin, logs in; the caller owns the returned session.
std::unique_ptr<TFtpClient> OpenFtpSession(const TReceiver& receiver) {
    auto session = std::make_unique<TFtpClient>();
    session->Host = receiver.address;
    session->Port = receiver.ftpPort;
    session->Username = receiver.user;
    session->Password = receiver.password;
    session->Passive = true;
    session->ReadTimeout = kSilenceLimitMs;
    session->TransferTimeout = kSilenceLimitMs;
    session->ListenTimeout = kSilenceLimitMs;
    session->ConnectTimeout = kConnectLimitMs;
    session->AutoLogin = true;
    session->OpenSession();
    return session;
}
