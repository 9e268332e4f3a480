// The receiver's shell over a telnet session: the connect, the login and one command at a
// time, its output read between the begin and the exit-status marker.

#include "receiver/TelnetShellAccess.h"

#include "net/NetExceptions.h"
#include "net/SocketErrors.h"
#include "receiver/InputBlockingWait.h"
#include "terminal/socket/SocketException.h"
#include "terminal/telnet/TelnetConnection.h"

#include <QRegularExpression>

namespace {

// What a login program prints when the user or the password was wrong (busybox, util-linux
// and shadow alike).
constexpr char kLoginRefused[] = "login incorrect";

// A shell prompt at the end of what came: "# ", "$ " or "> ", maybe followed by terminal
// control sequences (bracketed paste switched on).
bool EndsInPrompt(const QByteArray& received) {
    static const QRegularExpression prompt(QStringLiteral("[#$>] (\\x1b\\[[0-9;?]*[A-Za-z])*$"));
    return prompt.match(QString::fromLatin1(received.right(32))).hasMatch();
}

const QRegularExpression& MarkerPattern() {
    static const QRegularExpression marker(QStringLiteral("<vexo-exit:[0-9]{1,3}>"));
    return marker;
}

bool Holds(const QByteArray& received, const char* text) {
    return received.toLower().contains(text);
}

ESocketError ConnectFailure(const TReceiver& receiver, int code) {
    return ESocketError(code, QStringLiteral("Socket Error # %1\r\n%2. (telnet %3:%4)")
                                  .arg(code)
                                  .arg(SocketErrorDesc(code), receiver.address)
                                  .arg(receiver.telnetPort));
}

} // namespace

TTelnetShellAccess::TTelnetShellAccess(const TReceiver& receiver)
    : m_receiver(receiver)
    , m_connection(std::make_unique<TTelnetConnection>())
    , m_output([this](const QByteArray& bytes) {
        if (m_transcript)
            m_transcript(bytes);
    }) {
    m_connection->OnSessionConnected = [this](TTelnetConnection*, quint16 error) {
        m_connectError = error;
        m_connectDone = true;
    };
    m_connection->OnDataAvailable = [this](TTelnetConnection*, char* data, int len) {
        Received(data, len);
    };
}

TTelnetShellAccess::~TTelnetShellAccess() {
    m_connection->OnSessionConnected = nullptr;
    m_connection->OnDataAvailable = nullptr;
    m_connection->Close();
}

bool TTelnetShellAccess::SessionOpen() const {
    const TAsyncSocket* socket = m_connection->Socket();
    return socket && socket->State() == wsConnected;
}

bool TTelnetShellAccess::LoggedIn() const {
    return m_loggedIn && SessionOpen();
}

void TTelnetShellAccess::Close() {
    m_loggedIn = false;
    m_connection->Close();
}

TShellResult TTelnetShellAccess::Run(const QString& command, int limitMilliseconds) {
    if (!LoggedIn())
        LogIn();
    if (m_transcript)
        m_transcript("# " + command.toUtf8() + "\r\n");
    Type(ShellCommand::WithMarkers(command));
    m_output.Start();
    WaitBlockingInputUntil(limitMilliseconds,
                           [this] { return m_scanner.Status().has_value() || !SessionOpen(); });
    m_output.Finish();
    TShellResult result{Output(), m_scanner.Status()};
    if (!result.exitStatus)
        Close();
    return result;
}

void TTelnetShellAccess::LogIn() {
    Close();
    Connect();
    try {
        AwaitPrompt("login:");
        Type(m_receiver.user);
        AwaitPrompt("password:");
        Type(m_receiver.password);
        AwaitShell();
    } catch (...) {
        Close();
        throw;
    }
    m_loggedIn = true;
}

void TTelnetShellAccess::Connect() {
    m_connectDone = false;
    m_connectError = 0;
    m_received.clear();
    m_connection->SetHost(m_receiver.address);
    m_connection->SetPort(QString::number(m_receiver.telnetPort));
    m_connection->Connect();
    WaitBlockingInputUntil(kConnectLimitMs, [this] { return m_connectDone; });
    if (!m_connectDone) {
        Close();
        throw ConnectFailure(m_receiver, wsa::TimedOut);
    }
    if (m_connectError != 0 || !SessionOpen())
        throw ConnectFailure(m_receiver, m_connectError != 0 ? m_connectError : wsa::NotConnected);
}

// The prompt, or the pause: a receiver that does not ask still reads the line.
void TTelnetShellAccess::AwaitPrompt(const char* prompt) {
    WaitBlockingInputUntil(kPromptLimitMs,
                           [&] { return Holds(m_received, prompt) || !SessionOpen(); });
    if (!SessionOpen())
        throw EConnClosedGracefully(
            QStringLiteral("The receiver ended the telnet session during the login."));
}

// The shell's prompt (or the pause), then a marker the shell has to echo: typed only once the
// shell is there, so no login program can swallow it, and answered only by a shell that took
// the login.
void TTelnetShellAccess::AwaitShell() {
    const auto refused = [this] { return Holds(m_received, kLoginRefused); };
    WaitBlockingInputUntil(kPromptLimitMs,
                           [&] { return EndsInPrompt(m_received) || refused() || !SessionOpen(); });
    if (!refused() && SessionOpen()) {
        Type(ShellCommand::WithExitMarker(QStringLiteral("true")));
        WaitBlockingInputUntil(kShellReadyLimitMs, [&] {
            return m_scanner.Status().has_value() || refused() || !SessionOpen();
        });
    }
    if (refused())
        throw ENetException(
            QStringLiteral("The receiver refused the login of user %1: Login incorrect.")
                .arg(m_receiver.user));
    if (!SessionOpen())
        throw EConnClosedGracefully(
            QStringLiteral("The receiver ended the telnet session during the login."));
    if (!m_scanner.Status())
        throw EReadTimeout(QStringLiteral("The receiver's shell did not answer after the login."));
}

// A line ending in CR alone, as the receiver's login and shell take it, in UTF-8 (the
// connection sends each character's low byte, so the UTF-8 bytes go as characters): a file
// name with umlauts reaches the shell as the receiver's file system spells it. What came
// before the line is forgotten.
void TTelnetShellAccess::Type(const QString& line) {
    m_received.clear();
    m_receivedCut = false;
    m_scanner.Reset();
    try {
        m_connection->SendStr(QString::fromLatin1((line + u'\r').toUtf8()));
    } catch (const ESocketException& error) {
        Close();
        throw ESocketError(error.errorCode(), error.message());
    }
}

void TTelnetShellAccess::Received(const char* data, int len) {
    m_scanner.Feed(data, len);
    m_output.Feed(data, len);
    m_received.append(data, len);
    // Cut with room to spare, so a long output is not moved at every block.
    if (m_received.size() > 2 * kOutputCap) {
        m_received = m_received.right(kOutputCap);
        m_receivedCut = true;
    }
}

// What came between the line of the begin marker and the exit marker. Telnet sends a CR
// alone as CR NUL. Of an output cut to its tail, the whole tail.
QString TTelnetShellAccess::Output() const {
    QByteArray raw = m_received.right(kOutputCap);
    if (!m_receivedCut && raw.size() == m_received.size()) {
        const qsizetype begin = raw.indexOf(ShellCommand::kBeginMarker);
        const qsizetype lineEnd = begin < 0 ? -1 : raw.indexOf('\n', begin);
        raw = lineEnd < 0 ? QByteArray() : raw.mid(lineEnd + 1);
    }
    raw.replace(QByteArrayLiteral("\r\0"), QByteArrayLiteral("\r"));
    QString text = QString::fromUtf8(raw);
    const QRegularExpressionMatch found = MarkerPattern().match(text);
    if (found.hasMatch())
        text.truncate(found.capturedStart());
    static const QRegularExpression lineEnd(QStringLiteral("\r+\n"));
    return text.replace(lineEnd, QStringLiteral("\n"));
}
