/*
 * Starts a real FTP server through the "ftp-server" peer script, on a port chosen by probing
 * random four-digit ports. The constructor builds the receiver tree in a private temporary folder
 * and then tries up to three random ports. TryStart records the process id and port only when the
 * script succeeds, and Stop asks the script to end that process. FtpCommands reads the server's
 * command log from the state folder. Its format depends on the server kind, and FtpCommandCount
 * counts entries by their first word.
 */
#include "LowPortPeer.h"

#include "support/PeerProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so a log file that ends in a newline adds no blank command.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A port from 2000 to 9999 that nobody listens on right now.
quint16 FreeLowPort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        // The upper bound is exclusive, so the range is 2000 to 9999, which is at most four
        // digits.
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(2000, 10000));
        QTcpServer probe;
        // The probe closes when it goes out of scope, so the port is only known to be free at this
        // moment. Another process can still take it before the server starts, which is why the
        // constructor retries.
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    // 0 means all 50 probes failed; the constructor then skips TryStart for that attempt.
    return 0;
}

} // namespace

TLowPortPeer::TLowPortPeer(TPeerKind kind, const QString& password)
    : m_kind(kind)
    , m_password(password) {
    // Without a tree the peer stays stopped, and m_error holds the reason.
    if (!TPeerServer::MakeReceiverTree(m_dir.filePath("receiver"), &m_error))
        return;
    // The loop ends as soon as a start succeeds, because IsRunning is true once m_pid is positive.
    for (int attempt = 0; attempt < 3 && !IsRunning(); ++attempt) {
        if (const quint16 port = FreeLowPort())
            TryStart(port);
    }
}

TLowPortPeer::~TLowPortPeer() {
    Stop();
}

bool TLowPortPeer::TryStart(quint16 port) {
    // The test's own process id is passed as the owner of the server.
    const QStringList args{"start",      m_kind == pkVsftpd ? "vsftpd" : "pyftpdlib",
                           "--root",     m_dir.filePath("receiver"),
                           "--user",     "root",
                           "--password", m_password,
                           "--state",    m_dir.filePath("state"),
                           "--port",     QString::number(port),
                           "--owner",    QString::number(QCoreApplication::applicationPid())};
    const TPeerScriptResult result = RunPeerScript("ftp-server", args);
    const qint64 pid = OutputValue(result.Output, "PID").toLongLong();
    // A missing or unparsable PID line converts to 0, and both 0 and 1 are rejected as process
    // ids.
    if (!result.Ok || pid <= 1) {
        m_error = result.ErrorText;
        return false;
    }
    m_pid = pid;
    m_port = port;
    // A success clears the error left by an earlier failed attempt.
    m_error.clear();
    return true;
}

void TLowPortPeer::Stop() {
    // Nothing is running, so there is nothing to stop; this makes Stop safe to call again,
    // including from the destructor.
    if (m_pid <= 0)
        return;
    RunPeerScript("ftp-server", {"stop", QString::number(m_pid)});
    m_pid = 0;
}

QStringList TLowPortPeer::FtpCommands() const {
    const QString state = m_dir.filePath("state");
    if (m_kind == pkPyftpdlib)
        return ReadLines(state + "/commands.log");
    // vsftpd.log: ... FTP command: Client "127.0.0.1", "NOOP"
    static const QRegularExpression command(R"re(FTP command: Client "[^"]*", "(.*)"$)re");
    QStringList commands;
    for (const QString& line : ReadLines(state + "/vsftpd.log")) {
        const QRegularExpressionMatch match = command.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    return commands;
}

int TLowPortPeer::FtpCommandCount(const QString& verb) const {
    int count = 0;
    for (const QString& line : FtpCommands()) {
        // The verb is the first word of the line, compared case-insensitively; for example, "pass
        // secret" counts as "PASS".
        if (line.section(' ', 0, 0).compare(verb, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}
