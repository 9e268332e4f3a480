/*
 * Types user and password without reading any prompt, spending three pauses of kLoginPauseMs, nine
 * seconds in all.
 */
#include "features/common/TerminalLogin.h"

#include "receiver/InputBlockingWait.h"
#include "terminal/component/TelnetTerminal.h"

void TypeLogin(TTelnetTerminal& terminal, const QString& user, const QString& password) {
    WaitBlockingInput(kLoginPauseMs);
    terminal.Send(user + u'\r');
    WaitBlockingInput(kLoginPauseMs);
    terminal.Send(password + u'\r');
    WaitBlockingInput(kLoginPauseMs);
}
