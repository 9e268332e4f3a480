#include "RxftpCommands.h"

#include "ftp/client/FtpClient.h"
#include "ftp/client/FtpExceptions.h"

#include <QTextStream>

namespace {

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

void List(TFtpClient& client, const QString& path) {
    client.ListDirectory(nullptr, path, true);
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
    if (size < 0)
        throw EReplyRfcError(client.LastReply().NumericCode(), client.LastReply().JoinedText());
    Out() << size << '\n';
}

} // namespace

QString RxftpKindName(int kind) {
    static const char* const kNames[] = {"dir",      "file",    "link", "linkdir",
                                         "blockdev", "chardev", "fifo", "socket"};
    return kind >= 0 && kind < 8 ? QString::fromLatin1(kNames[kind]) : QStringLiteral("other");
}

void RunRxftpCommand(TFtpClient& client, const TRxftpCommand& command) {
    const QString& name = command.name;
    const QString first = command.args.value(0);
    if (name == QLatin1String("ls"))
        List(client, first);
    else if (name == QLatin1String("get"))
        client.DownloadFile(first, command.args.value(1));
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
