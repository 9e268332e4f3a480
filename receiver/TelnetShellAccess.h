#pragma once

// The receiver's shell over a telnet session of our own protocol code (TTelnetConnection, no
// terminal, no widget): connected and logged in at the first command and kept for the next
// ones, each command run with the exit-status marker of ShellCommand. Every wait goes through
// the input-blocking wait, so a window keeps painting and its sockets keep running.
//
// The login: the receiver's prompts are not reliable (some images never ask for a password,
// some print their banner late), so each line is typed once its prompt ("login:", then
// "Password:") has come, or after the terminals' login pause when it has not. After the
// password the shell is asked to echo a marker, which shows when it is ready; "Login
// incorrect" on the way there means the receiver refused the user or the password.
//
// A command goes out as: echo of a begin marker; the command; echo of the exit-status marker.
// Its output is what lies between the two markers, so the echo of the typed line, however the
// receiver's line editor wraps or repeats it, is never part of it.

#include "receiver/CommandOutputStream.h"
#include "receiver/Receiver.h"
#include "receiver/ShellAccess.h"
#include "receiver/ShellCommand.h"

#include <QByteArray>
#include <functional>
#include <memory>

class TTelnetConnection;

class TTelnetShellAccess : public TShellAccess {
public:
    explicit TTelnetShellAccess(const TReceiver& receiver);
    ~TTelnetShellAccess() override;
    TTelnetShellAccess(const TTelnetShellAccess&) = delete;
    TTelnetShellAccess& operator=(const TTelnetShellAccess&) = delete;

    // The output has its line ends as "\n"; of a longer output the last kOutputCap bytes are
    // kept. A command that gives no answer in time ends the session (it may still be running
    // and would take the next lines as its input): the next command logs in anew. Raises
    // ESocketError when the connection fails, EConnClosedGracefully when the session ends
    // during the login, ENetException when the receiver refuses the login, EReadTimeout when
    // its shell does not answer after the login.
    TShellResult Run(const QString& command, int limitMilliseconds) override;

    // Hands on what a terminal showing the session would show of each command: its line
    // after "# " (without the markers), then what it prints, in the receiver's bytes as they
    // come. The terminal panels show it; empty: nothing is handed on.
    using TTranscript = std::function<void(const QByteArray& bytes)>;
    void SetTranscript(TTranscript transcript) { m_transcript = std::move(transcript); }

    const TReceiver& Receiver() const { return m_receiver; }
    bool LoggedIn() const;
    // Ends the session; the next command connects and logs in again.
    void Close();

    static constexpr int kConnectLimitMs = 10000;
    // How long a login prompt is waited for before the line is typed anyway: the pause of the
    // terminals' timed login.
    static constexpr int kPromptLimitMs = 3000;
    // How long the shell may take to answer once the password has gone.
    static constexpr int kShellReadyLimitMs = 15000;
    static constexpr qsizetype kOutputCap = 64 * 1024;

private:
    void LogIn();
    void Connect();
    void AwaitPrompt(const char* prompt);
    void AwaitShell();
    void Type(const QString& line);
    void Received(const char* data, int len);
    bool SessionOpen() const;
    QString Output() const;

    TReceiver m_receiver;
    std::unique_ptr<TTelnetConnection> m_connection;
    QByteArray m_received; // what came since the last line typed; its tail once it grew long
    bool m_receivedCut = false;
    TExitMarkerScanner m_scanner;
    TTranscript m_transcript;
    TCommandOutputStream m_output; // the running command's output, for the transcript
    bool m_connectDone = false;
    quint16 m_connectError = 0;
    bool m_loggedIn = false;
};
