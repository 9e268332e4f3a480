/*
 * Gets one shell command's exit status from a terminal. The constructor feeds all received host
 * data to the marker scanner, and Run resets it, sends the marked command and waits until the
 * scanner holds a status or the connection drops.
 */
#include "features/common/CommandOutcome.h"

#include "receiver/InputBlockingWait.h"
#include "terminal/component/TelnetTerminal.h"
#include "terminal/socket/AsyncSocket.h"

TCommandOutcome::TCommandOutcome(TTelnetTerminal& terminal)
    : m_terminal(terminal) {
    m_terminal.OnDataAvailable = [this](TTelnetTerminal*, char* buffer, int& len) {
        m_scanner.Feed(buffer, len);
    };
}

std::optional<int> TCommandOutcome::Run(const QString& command, int limitMilliseconds) {
    // Reset first, so an earlier command's status is not read as this one's.
    m_scanner.Reset();
    m_terminal.Send(ShellCommand::WithExitMarker(command) + u'\r');
    // A session that ends will not answer any more: no need to wait out the limit.
    const auto answeredOrGone = [this] {
        const TTelnetConnection* connection = m_terminal.Connection();
        return m_scanner.Status().has_value() || !connection ||
               connection->Socket()->State() != wsConnected;
    };
    WaitBlockingInputUntil(limitMilliseconds, answeredOrGone);
    return m_scanner.Status();
}
