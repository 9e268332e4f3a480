/*
 * Carries out one parsed rxftp command on an already open TFtpClient, writing listings, sizes and
 * notices to standard output through one shared QTextStream. RunRxftpCommand dispatches on the
 * command name. Plain transfers go straight to the client, while the --continue forms first
 * compare the local and remote sizes to choose between resuming, a full transfer or doing nothing.
 * Failures leave as exceptions from the client or from the helpers here, and the stream is flushed
 * only when a command returns normally.
 */
#include "RxftpCommands.h"

#include "ftp/client/FtpClient.h"
#include "net/NetExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The stream is created on first use and shared by every helper; it buffers until the flush at the
// end of RunRxftpCommand.
QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

void List(TFtpClient& client, const QString& path) {
    client.ListDirectory(nullptr, path, true);
    // The listing is read back from the items the client holds after ListDirectory.
    const TFtpListItems& items = client.ListingItems();
    for (qsizetype i = 0; i < items.Count(); ++i) {
        const TFtpListItem& item = items[i];
        Out() << RxftpKindName(item.ItemKind) << '\t' << item.ItemSize << '\t' << item.ItemName
              << '\n';
    }
    Out() << "format: " << client.ListingFormat() << '\n';
}

void Size(TFtpClient& client, const QString& path) {
    const qint64 size = client.RemoteFileSize(path);
    // A negative size counts as a failure and is rethrown as a reply error built from the last
    // server reply, so the caller can report its code and text.
    if (size < 0)
        throw EReplyRfcError(client.LastReply().NumericCode(), client.LastReply().JoinedText());
    Out() << size << '\n';
}

// Continues a download from the bytes the local file holds. Nothing to continue from, a local
// file longer than the remote one, or a server that cannot restart: a full download.
void GetContinued(TFtpClient& client, const QString& remote, const QString& local) {
    const QFileInfo info(local);
    const qint64 have = info.isFile() ? info.size() : 0;
    const qint64 total = client.RemoteFileSize(remote);
    // Equal sizes mean nothing is transferred. Because `have` must be above 0, an empty local file
    // always gets a full download.
    if (have > 0 && have == total) {
        Out() << "complete already: " << local << '\n';
        return;
    }
    // Local 400 bytes against remote 1000 with restart support resumes. Local 1200 against remote
    // 1000 gives a full download, and so does a server without restart. A remote size that cannot
    // be read (negative) still allows a resume.
    const bool resume = have > 0 && (total < 0 || have < total) && client.ResumeSupported();
    if (resume)
        client.DownloadFile(remote, local, false, true);
    else
        client.DownloadFile(remote, local);
}

// Appends what the remote file still lacks (APPE from its size); a remote file that is missing,
// longer, or on a server that cannot restart gets a full upload.
void PutContinued(TFtpClient& client, const QString& local, const QString& remote) {
    QFile source(local);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFileStreamError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(local, source.errorString()));
    const qint64 have = client.RemoteFileSize(remote);
    if (have > 0 && have == source.size()) {
        Out() << "complete already: " << remote << '\n';
        return;
    }
    // A missing remote file (negative size) gets a full upload. With remote 300 of a local 1000
    // bytes, the source is moved to byte 300 and the remaining 700 are appended.
    const bool resume = have > 0 && have < source.size() && client.ResumeSupported();
    // A failed seek also falls back to a full upload that does not append.
    if (resume && source.seek(have))
        client.UploadStream(source, remote, true);
    else
        client.UploadStream(source, remote, false);
}

} // namespace

QString RxftpKindName(int kind) {
    static const char* const kNames[] = {"dir",      "file",    "link", "linkdir",
                                         "blockdev", "chardev", "fifo", "socket"};
    // Kinds 0 to 7 index the table; any other value, negative ones included, reads "other".
    return kind >= 0 && kind < 8 ? QString::fromLatin1(kNames[kind]) : QStringLiteral("other");
}

void RunRxftpCommand(TFtpClient& client, const TRxftpCommand& command) {
    const QString& name = command.name;
    // value(0) yields an empty string when there is no argument, so "ls" without a path lists with
    // an empty path.
    const QString first = command.args.value(0);
    if (name == QLatin1String("ls"))
        List(client, first);
    else if (name == QLatin1String("get") && command.resume)
        GetContinued(client, first, command.args.value(1));
    else if (name == QLatin1String("get"))
        client.DownloadFile(first, command.args.value(1));
    else if (name == QLatin1String("put") && command.resume)
        PutContinued(client, first, command.args.value(1));
    else if (name == QLatin1String("put"))
        client.UploadFile(first, command.args.value(1));
    else if (name == QLatin1String("size"))
        Size(client, first);
    else if (name == QLatin1String("rm"))
        client.DeleteRemoteFile(first);
    else if (name == QLatin1String("mkdir"))
        client.MakeDirectory(first);
    else if (name == QLatin1String("cd"))
        client.ChangeDirectory(first);
    Out().flush();
}
