#pragma once

// The login the three terminal panels type once their terminal has connected: a pause, the
// user name, a pause, the password, a pause, each line ending in CR alone. The pauses keep
// the window and the sockets alive but take no user input; the receiver's prompts are not
// read, the pauses leave it time to ask.

#include <QString>

class TTelnetTerminal;

// Raises what the terminal's Send raises (a session that is gone refuses the bytes).
void TypeLogin(TTelnetTerminal& terminal, const QString& user, const QString& password);

// The pause before and after each login line, in milliseconds.
inline constexpr int kLoginPauseMs = 3000;
