/*
 * Keeps a hidden telnet terminal that puts the receiver's shell behind single questions. The
 * constructor's callbacks set the shared flags and gather incoming text into m_received. LoggedIn
 * connects and logs in, or reuses a session whose socket is still connected. RunCommand clears the
 * gathered text, sends the command, then waits until the caller's test accepts the text, the
 * session closes, or the answer limit passes.
 */
#include "features/media/ReceiverShell.h"

#include "app/MainWindow.h"
#include "app/TerminalFactory.h"
#include "receiver/InputBlockingWait.h"
#include "features/common/TerminalLogin.h"
#include "terminal/component/TelnetTerminal.h"
#include "terminal/socket/AsyncSocket.h"

#include <QLineEdit>
#include <exception>

namespace {

// How long a connect and one answer may take before the question counts as unanswered.
constexpr int kConnectLimitMs = 10000;
constexpr int kAnswerLimitMs = 15000;
// The received text kept while waiting for an answer: the answer is one short line.
constexpr qsizetype kReceivedCap = 64 * 1024;

} // namespace

TReceiverShell::TReceiverShell(TMainWindow& window, QWidget* parent)
    : QObject(parent)
    , m_window(window) {
    TTerminalSpec spec;
    spec.name = QStringLiteral("ReceiverShellTerminal");
    spec.geometry = {0, 0, 8, 8};
    m_terminal = CreateTelnetTerminal(spec, parent);
    m_terminal->hide();
    m_terminal->OnSessionConnected = [this](TTelnetTerminal*) { m_connectDone = true; };
    m_terminal->OnSessionClosed = [this](TTelnetTerminal*) { m_loggedIn = false; };
    m_terminal->OnDataAvailable = [this](TTelnetTerminal*, char* buffer, int& len) {
        m_received += QString::fromUtf8(buffer, len);
        // Past 64K characters only the newest 32K are kept, so the buffer stays bounded while the
        // tail, where an answer arrives, survives.
        if (m_received.size() > kReceivedCap)
            m_received = m_received.right(kReceivedCap / 2);
    };
}

TReceiverShell::~TReceiverShell() {
    DisconnectTelnetTerminal(m_terminal);
}

bool TReceiverShell::SessionOpen() const {
    const TTelnetConnection* connection = m_terminal->Connection();
    return connection && connection->Socket()->State() == wsConnected;
}

// Connects with the settings' address and telnet port and types the login once.
bool TReceiverShell::LoggedIn() {
    // The flag alone is not enough, since the socket can drop without OnSessionClosed having run.
    if (m_loggedIn && SessionOpen())
        return true;
    m_loggedIn = false;
    m_connectDone = false;
    m_terminal->SetHostName(m_window.Control<QLineEdit>(QStringLiteral("Edit1"))->text());
    m_terminal->SetPort(m_window.SavedTelnetPort());
    m_terminal->Connect();
    // OnSessionConnected sets m_connectDone; the wait ends there or after 10 s, which the check
    // below tells apart.
    WaitBlockingInputUntil(kConnectLimitMs, [this] { return m_connectDone; });
    if (!m_connectDone || m_terminal->Error() != 0 || !SessionOpen())
        return false;
    try {
        TypeLogin(*m_terminal, m_window.Control<QLineEdit>(QStringLiteral("Edit2"))->text(),
                  m_window.Control<QLineEdit>(QStringLiteral("Edit3"))->text());
    } catch (const std::exception&) {
        return false; // the session ended during the login
    }
    m_loggedIn = true;
    return true;
}

void TReceiverShell::RunCommand(const QString& command,
                                const std::function<bool(const QString&)>& answered) {
    if (!LoggedIn())
        return;
    // Cleared first, so the test sees only text that arrived after this command was sent.
    m_received.clear();
    try {
        m_terminal->Send(command + u'\r');
    } catch (const std::exception&) {
        // A failed send forgets the login, so the next question connects afresh.
        m_loggedIn = false;
        return;
    }
    // Returns silently on an answer, a closed session or 15 s; only the caller's test knows
    // whether it found anything.
    WaitBlockingInputUntil(kAnswerLimitMs, [&] { return answered(m_received) || !SessionOpen(); });
}
