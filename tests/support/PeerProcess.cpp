#include "support/PeerProcess.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

QString PeersDir() {
    const QString source = qEnvironmentVariable("VEXO_SOURCE_DIR");
    if (!source.isEmpty())
        return QDir(source).filePath("tests/peers");
    return QStringLiteral(VEXO_PEERS_DIR_DEFAULT);
}

TPeerScriptResult RunPeerScript(const QString& script, const QStringList& args, int timeoutMs) {
    TPeerScriptResult result;
    QProcess process;
    process.start(QDir(PeersDir()).filePath(script), args);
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

QString OutputValue(const QString& output, const QString& key) {
    const QString prefix = key + '=';
    for (const QString& line : output.split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}
