/*
 * Runs private copies of vexo-cli as child processes and gathers what they leave behind. The
 * constructor copies the built program into a temporary folder, points XDG_DATA_HOME at a second
 * one and writes default settings beside the copy. Every run starts a QProcess with that
 * environment and folder, and Finish waits up to the limit, kills an overrun and collects the exit
 * code and both outputs. Terminal runs wrap the command in script(1), and RunActing waits for a
 * condition of the caller before acting on the running process's id.
 */
#include "CliRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/types.h>
#endif

namespace {

// A run that never ends is a failure of its own; no test waits on time otherwise.
constexpr int kRunLimitMs = 120000;

QString BuiltProgram() {
    // The folder comes from VEXO_BINARY_DIR; when that is unset or wrong the copy in the
    // constructor fails and Ready() is false.
    QString name = qEnvironmentVariable("VEXO_BINARY_DIR") + QStringLiteral("/program/vexo-cli");
#ifdef Q_OS_WIN
    name += QStringLiteral(".exe");
#endif
    return name;
}

} // namespace

TCliRig::TCliRig()
    : m_environment(QProcessEnvironment::systemEnvironment()) {
    // A VEXO_PASSWORD in the tester's own environment would otherwise override the settings file's
    // password; tests that want it set it through Environment().
    m_environment.remove(QStringLiteral("VEXO_PASSWORD"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
    m_ready = m_dir.isValid() && m_home.isValid() && QFile::copy(BuiltProgram(), Program());
    // Empty address, user root, empty password and ports 21, 23 and 80, so a run finds a portable
    // VEXO.ini even when a test writes none and reports no receiver address.
    WriteSettings(QStringList{QString(), QStringLiteral("root"), QString(), QStringLiteral("21"),
                              QStringLiteral("23"), QStringLiteral("80")});
}

void TCliRig::WriteSettings(const QStringList& lines) const {
    WriteBytes(Folder() + QStringLiteral("VEXO.ini"), (lines.join("\r\n") + "\r\n").toUtf8());
}

void TCliRig::WriteSettings(quint16 ftpPort, quint16 telnetPort, quint16 webPort,
                            const QString& password) const {
    WriteSettings({QStringLiteral("127.0.0.1"), QStringLiteral("root"), password,
                   QString::number(ftpPort), QString::number(telnetPort),
                   QString::number(webPort)});
}

void TCliRig::RemoveSettings() const {
    QFile::remove(Folder() + QStringLiteral("VEXO.ini"));
}

TCliResult TCliRig::Run(const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setWorkingDirectory(m_dir.path());
    // With standard input at end of file, a prompt gets no answer at once instead of waiting for
    // input that never comes.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(Program(), arguments);
    return Finish(process);
}

TCliResult TCliRig::Finish(QProcess& process) const {
    TCliResult result;
    // A process that never started is already NotRunning and goes straight to collecting its
    // outputs.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(kRunLimitMs)) {
        process.kill();
        process.waitForFinished();
        // On an overrun the outputs are dropped and exitCode stays -1, with only this message in
        // err.
        result.err = QStringLiteral("vexo-cli did not end: ") + process.errorString();
        return result;
    }
    // A crash also gives -1, so a test expecting a status cannot take it for a normal exit.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
#ifdef Q_OS_WIN
    // Text written to a Windows program's standard streams ends its lines in CR LF.
    result.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return result;
}

bool TCliRig::CanRunOnTerminal() {
#ifdef Q_OS_WIN
    return false; // under Wine the path would name the Linux program, which Windows cannot run
#else
    return QFileInfo(QStringLiteral("/usr/bin/script")).isExecutable();
#endif
}

void TCliRig::StartOnTerminal(QProcess& process, const QStringList& arguments) const {
    QStringList words{Program()};
    words << arguments;
    for (QString& word : words)
        word = QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
               QLatin1Char('\'');
    process.setProcessEnvironment(m_environment);
    process.setWorkingDirectory(m_dir.path());
    process.start(
        QStringLiteral("/usr/bin/script"),
        {QStringLiteral("-qec"), words.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    process.waitForStarted();
}

TCliResult TCliRig::RunOnTerminal(const QStringList& arguments, const QByteArray& typed) const {
    QProcess process;
    StartOnTerminal(process, arguments);
    process.write(typed);
    return Finish(process);
}

TCliResult TCliRig::RunOnTerminalAnswering(const QStringList& arguments, const QString& prompt,
                                           const QByteArray& line) const {
    QProcess process;
    StartOnTerminal(process, arguments);
    QByteArray seen;
    // Output is read while waiting for the prompt, so it is no longer in the process; it is put
    // back in front of out below.
    const bool prompted = QTest::qWaitFor(
        [&] {
            seen += process.readAllStandardOutput();
            return seen.contains(prompt.toLocal8Bit()) || process.state() == QProcess::NotRunning;
        },
        kRunLimitMs);
    // Types the line at most 100 times, waiting up to 500 ms after each, until the program ends,
    // because a password prompt drops what was typed before it turned the echo off.
    for (int typed = 0; prompted && typed < 100 && process.state() != QProcess::NotRunning;
         ++typed) {
        process.write(line);
        process.waitForFinished(500);
    }
    TCliResult result = Finish(process);
    result.out.prepend(QString::fromLocal8Bit(seen));
    return result;
}

bool TCliRig::CanInterrupt() {
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

TCliResult TCliRig::RunInterrupted(const QStringList& arguments,
                                   const std::function<bool()>& ready) const {
    return RunActing(arguments, ready, &TCliRig::Interrupt);
}

void TCliRig::Interrupt(qint64 pid) {
#ifndef Q_OS_WIN
    ::kill(pid_t(pid), SIGINT);
#else
    Q_UNUSED(pid);
#endif
}

TCliResult TCliRig::RunActing(const QStringList& arguments, const std::function<bool()>& ready,
                              const std::function<void(qint64 pid)>& act) const {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setWorkingDirectory(m_dir.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(Program(), arguments);
    process.waitForStarted();
    // ready is polled while events are processed, for at most the run limit; if it never holds the
    // program is killed and act is never called.
    if (!QTest::qWaitFor(ready, kRunLimitMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("the run never came to the point of the action")};
    }
    act(process.processId());
    return Finish(process);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first, as for VEXO/VEXO.ini under a fresh data folder; a file that
    // cannot be opened is left unwritten without notice.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
