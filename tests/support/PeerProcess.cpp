/*
 * Runs the peer scripts of tests/peers and picks values out of what they print. PeersDir prefers
 * $VEXO_SOURCE_DIR and falls back to the compiled-in VEXO_PEERS_DIR_DEFAULT. On Windows builds
 * RunPeerScript sends the request as one JSON line to a bridge on a loopback port and reads one
 * JSON line back; elsewhere it starts the script with QProcess and waits for it. Both paths fill
 * the same TPeerScriptResult, and OutputValue reads the KEY=value lines a script prints.
 */
#include "support/PeerProcess.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#endif

QString PeersDir() {
    // An empty variable counts as unset, so the compiled-in folder is used.
    const QString source = qEnvironmentVariable("VEXO_SOURCE_DIR");
    if (!source.isEmpty())
        return QDir(source).filePath("tests/peers");
    return QStringLiteral(VEXO_PEERS_DIR_DEFAULT);
}

#ifdef Q_OS_WIN

// Under Wine a Windows program cannot run a Linux script and see its output and exit status:
// tests/peers/wine-bridge runs it on the Linux side, on request over a loopback connection
// (its port in VEXO_PEER_BRIDGE_PORT, set by scripts/windows-test).
TPeerScriptResult RunPeerScript(const QString& script, const QStringList& args, int timeoutMs) {
    TPeerScriptResult result;
    const quint16 port = qEnvironmentVariableIntValue("VEXO_PEER_BRIDGE_PORT");
    if (port == 0) {
        result.ErrorText = script + ": the peer scripts run on Linux; start the tests through "
                                    "scripts/windows-test, which provides VEXO_PEER_BRIDGE_PORT";
        return result;
    }
    // One deadline covers connecting, sending and waiting for the answer.
    const QDeadlineTimer deadline(timeoutMs + 5000); // the bridge's own limit comes first
    QTcpSocket bridge;
    bridge.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!bridge.waitForConnected(deadline.remainingTime())) {
        result.ErrorText = script + ": no peer bridge: " + bridge.errorString();
        return result;
    }
    const QJsonObject request{
        {"script", script}, {"args", QJsonArray::fromStringList(args)}, {"timeout_ms", timeoutMs}};
    bridge.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    // Waits in slices of at most one second until a whole line has arrived, the bridge closes, or
    // the deadline passes.
    while (!bridge.canReadLine() && bridge.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired())
        bridge.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 1000)));
    if (!bridge.canReadLine()) {
        result.ErrorText = script + ": no answer from the peer bridge";
        return result;
    }
    // An unparsable answer gives an empty object, so exit falls back to -1 and the run counts as
    // failed.
    const QJsonObject answer = QJsonDocument::fromJson(bridge.readLine()).object();
    const int exitCode = answer.value("exit").toInt(-1);
    result.Output = answer.value("stdout").toString();
    result.ErrorText = answer.value("stderr").toString().trimmed();
    result.Ok = exitCode == 0;
    if (!result.Ok && result.ErrorText.isEmpty())
        result.ErrorText = script + ": exit code " + QString::number(exitCode);
    return result;
}

#else

TPeerScriptResult RunPeerScript(const QString& script, const QStringList& args, int timeoutMs) {
    TPeerScriptResult result;
    QProcess process;
    process.start(QDir(PeersDir()).filePath(script), args);
    // timeoutMs bounds starting and finishing separately, so a slow run can take up to twice that.
    if (!process.waitForStarted(timeoutMs)) {
        result.ErrorText = script + ": " + process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // The script itself is ours to stop; the servers it starts lead their own groups.
        process.kill();
        process.waitForFinished();
        result.ErrorText = script + ": timed out";
        return result;
    }
    result.Output = QString::fromUtf8(process.readAllStandardOutput());
    result.ErrorText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    result.Ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.Ok && result.ErrorText.isEmpty())
        result.ErrorText = script + ": exit code " + QString::number(process.exitCode());
    return result;
}

#endif

// For output "PID=812\nPORT=2121\n" and key "PORT" the prefix is "PORT=", giving "2121"; a line
// "PORTS=9" does not match.
QString OutputValue(const QString& output, const QString& key) {
    const QString prefix = key + '=';
    for (const QString& line : output.split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}
