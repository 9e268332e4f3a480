#pragma once

// Runs the built vexo-cli as a user would, against real peers: a copy of the program in a
// temporary folder of its own beside a VEXO.ini (portable use), so every test has a private
// settings file and data folder, and the build tree's VEXO.ini and backups are never touched.
// Standard input is closed and the outputs are pipes: no terminal, as under cron.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

struct TCliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class TCliRig {
public:
    // The program copied into a fresh folder; false from Ready() when that failed.
    TCliRig();
    bool Ready() const { return m_ready; }

    // The folder the copy runs in: its data folder.
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString Program() const { return Folder() + QStringLiteral("vexo-cli"); }

    // Writes the settings file: address, user, password, FTP, telnet and web port.
    void WriteSettings(const QStringList& lines) const;
    // Settings pointing at peers on 127.0.0.1.
    void WriteSettings(quint16 ftpPort, quint16 telnetPort, quint16 webPort,
                       const QString& password = QStringLiteral("vexo-test")) const;
    void RemoveSettings() const;

    // Variables of the runs to come (XDG_DATA_HOME, VEXO_PASSWORD).
    QProcessEnvironment& Environment() { return m_environment; }

    // Runs the program to its end.
    TCliResult Run(const QStringList& arguments) const;
    // Runs it on a terminal of its own (a pseudo-terminal made by script(1), which carries
    // standard output and standard error both, in out), with the input typed at it. Not
    // there on Windows: CanRunOnTerminal() says whether it can be done.
    static bool CanRunOnTerminal();
    // Runs the program and sends it the interrupt of Ctrl-C (SIGINT) once ready() holds; a
    // POSIX signal, so not on Windows (CanInterrupt()).
    static bool CanInterrupt();
    // Sends the interrupt of Ctrl-C to a running program.
    static void Interrupt(qint64 pid);
    TCliResult RunInterrupted(const QStringList& arguments,
                              const std::function<bool()>& ready) const;
    // Runs the program and calls act once ready() holds (stop the server in the middle of a
    // transfer, ...), then waits for the end.
    TCliResult RunActing(const QStringList& arguments, const std::function<bool()>& ready,
                         const std::function<void(qint64 pid)>& act) const;
    TCliResult RunOnTerminal(const QStringList& arguments, const QByteArray& typed = {}) const;
    // On a terminal, the line typed once the prompt shows: a password prompt turns the echo
    // off and drops what was typed ahead, so the line is typed again until the program ends.
    TCliResult RunOnTerminalAnswering(const QStringList& arguments, const QString& prompt,
                                      const QByteArray& line) const;

private:
    TCliResult Finish(class QProcess& process) const;
    void StartOnTerminal(class QProcess& process, const QStringList& arguments) const;

    QTemporaryDir m_dir;
    QTemporaryDir m_home; // the user's data folders, never the real one
    QProcessEnvironment m_environment;
    bool m_ready = false;
};

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
