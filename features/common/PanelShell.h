#pragma once

// What the panels that run jobs in the receiver's shell share: the receiver as the window's
// fields name it (on the telnet port saved at Connect), and a terminal that shows a shell's
// transcript.

#include "receiver/Receiver.h"

#include <QByteArray>

class TMainWindow;
class TTelnetTerminal;

// Address, user and password from the window's fields, the telnet port saved at Connect (a
// port that is no number from 1 to 65535 keeps the default).
TReceiver ShellReceiver(const TMainWindow& window);

// Writes bytes of a shell's transcript to the terminal's screen, as host data is written.
void ShowOnTerminal(TTelnetTerminal& terminal, const QByteArray& bytes);
