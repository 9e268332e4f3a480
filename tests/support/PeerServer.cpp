/*
 * Starts and stops a peer server for one test through the peer scripts, and reads the logs the
 * server writes into its state folder. The constructor runs Start, which needs the temporary
 * folder, makes a receiver tree unless one is given or the peer is web, then runs the start
 * command and takes the PID and PORT lines from its output. Any failure leaves m_pid at 0 and a
 * message in m_error. Stop, also run by the destructor, asks the script to stop that PID and
 * clears pid and port.
 */
#include "support/PeerServer.h"

#include "support/PeerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Both FTP kinds share one script; ServerArguments names the implementation after "start".
QString ScriptFor(TPeerKind kind) {
    switch (kind) {
    case pkTelnet:
        return QStringLiteral("telnet-server");
    case pkWeb:
        return QStringLiteral("web-server");
    default:
        return QStringLiteral("ftp-server");
    }
}

// The FTP and telnet peers serve the tree at root.
QStringList ServerArguments(TPeerKind kind, const TPeerOptions& options, const QString& root,
                            const QString& state) {
    // For vsftpd with default options: start vsftpd --root R --user root --password P --state S
    // --owner N; the optional flags appear only where options leave their defaults.
    QStringList args{"start"};
    if (kind == pkPyftpdlib)
        args << "pyftpdlib";
    else if (kind == pkVsftpd)
        args << "vsftpd";
    args << "--root" << root << "--user" << options.User << "--password" << options.Password
         << "--state" << state;
    if (options.ThrottleBytesPerSecond > 0)
        args << "--throttle" << QString::number(options.ThrottleBytesPerSecond);
    if (!options.AnnounceUtf8)
        args << "--no-utf8-feat";
    if (!options.OffersRest)
        args << "--no-rest";
    // Only the telnet and pyftpdlib scripts get --bind, and only for an address other than the
    // default.
    if ((kind == pkTelnet || kind == pkPyftpdlib) && options.Address != QStringLiteral("127.0.0.1"))
        args << "--bind" << options.Address;
    if (options.Port != 0)
        args << "--port" << QString::number(options.Port);
    // Stopped by the server itself when this process ends without stopping it (a crashed test).
    args << "--owner" << QString::number(QCoreApplication::applicationPid());
    return args;
}

// The web peer serves no tree; it takes its own arguments, and goes away with the test.
QStringList WebArguments(const TPeerOptions& options, const QString& state) {
    QStringList args{"start",
                     "--answer",
                     options.WebAnswer,
                     "--state",
                     state,
                     "--owner",
                     QString::number(QCoreApplication::applicationPid())};
    if (options.WebAuthentication)
        args << "--user" << options.User << "--password" << options.Password;
    if (options.Port != 0)
        args << "--port" << QString::number(options.Port);
    return args;
}

// A missing or unreadable log gives an empty list; blank lines are dropped.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TPeerServer::TPeerServer(TPeerKind kind, const TPeerOptions& options)
    : m_kind(kind)
    , m_options(options) {
    Start();
}

TPeerServer::~TPeerServer() {
    Stop();
}

bool TPeerServer::MakeReceiverTree(const QString& dir, QString* error) {
    const TPeerScriptResult result = RunPeerScript("make-receiver-tree", {dir});
    if (!result.Ok && error)
        *error = result.ErrorText;
    return result.Ok;
}

void TPeerServer::Start() {
    if (!m_dir.isValid()) {
        m_error = "cannot make a temporary folder: " + m_dir.errorString();
        return;
    }
    m_state = m_dir.filePath("state");
    m_root = m_options.Root;
    // The web peer serves no tree and gets none; a given Root is used as it is.
    if (m_root.isEmpty() && m_kind != pkWeb) {
        m_root = m_dir.filePath("receiver");
        if (!MakeReceiverTree(m_root, &m_error))
            return;
    }
    const QStringList args = m_kind == pkWeb ? WebArguments(m_options, m_state)
                                             : ServerArguments(m_kind, m_options, m_root, m_state);
    const TPeerScriptResult result = RunPeerScript(ScriptFor(m_kind), args);
    // A missing or non-numeric line reads as 0, which the check below treats as failure; the port
    // is range-checked before it is narrowed to quint16.
    const qint64 pid = OutputValue(result.Output, "PID").toLongLong();
    const uint port = OutputValue(result.Output, "PORT").toUInt();
    if (!result.Ok || pid <= 1 || port == 0 || port > 65535) {
        m_error = result.Ok ? "unexpected output: " + result.Output : result.ErrorText;
        // A server that printed a PID but unusable output is stopped, so it does not outlive the
        // test.
        if (pid > 1)
            RunPeerScript(ScriptFor(m_kind), {"stop", QString::number(pid)});
        return;
    }
    m_pid = pid;
    m_port = static_cast<quint16>(port);
}

void TPeerServer::Stop() {
    // After a failed Start m_pid is 0, so the destructor does nothing.
    if (m_pid <= 0)
        return;
    const TPeerScriptResult result =
        RunPeerScript(ScriptFor(m_kind), {"stop", QString::number(m_pid)});
    // A failed stop only warns; pid and port are cleared either way.
    if (!result.Ok)
        qWarning("peer server %lld: %s", m_pid, qPrintable(result.ErrorText));
    m_pid = 0;
    m_port = 0;
}

QString TPeerServer::CommandLogPath() const {
    return QDir(m_state).filePath("commands.log");
}

QStringList TPeerServer::CommandLog() const {
    return ReadLines(CommandLogPath());
}

QStringList TPeerServer::WebRequests() const {
    return ReadLines(QDir(m_state).filePath("requests.log"));
}

QStringList TPeerServer::LoginLog() const {
    return ReadLines(QDir(m_state).filePath("login.log"));
}

// Telnet and web peers have no FTP log and give an empty list.
QStringList TPeerServer::FtpCommands() const {
    if (m_kind == pkPyftpdlib)
        return ReadLines(QDir(m_state).filePath("commands.log"));
    if (m_kind != pkVsftpd)
        return {};
    // vsftpd.log: ... FTP command: Client "127.0.0.1", "NOOP"
    static const QRegularExpression command(R"re(FTP command: Client "[^"]*", "(.*)"$)re");
    QStringList commands;
    for (const QString& line : ReadLines(QDir(m_state).filePath("vsftpd.log"))) {
        const QRegularExpressionMatch match = command.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    // Masking is done here for vsftpd's log only; the pyftpdlib log is returned as read.
    for (QString& line : commands) {
        if (line.startsWith("PASS "))
            line = "PASS ******";
    }
    return commands;
}

int TPeerServer::FtpCommandCount(const QString& verb) const {
    int count = 0;
    for (const QString& line : FtpCommands()) {
        // The verb is the text before the first space, compared without case, so "retr /a" counts
        // for "RETR"; each call reads the log again.
        if (line.section(' ', 0, 0).compare(verb, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}
