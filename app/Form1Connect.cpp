// Connect: the four FTP sessions opened to the receiver, the Control Panel unlocked and the
// settings frozen; the keep-alive NOOPs that keep the sessions open.

#include "app/Form1.h"

void TForm1::Button12Click() {}

void TForm1::TimerTimer() {}

void TForm1::CloseFtpSessions() {}
