#pragma once

// A wait of the user-interface thread that keeps the program alive but takes no user input:
// windows repaint and sockets keep running (a nested event loop), while keyboard and mouse
// events wait until it ends. It stands in for the fixed pauses of the terminal sequences.
//
// Tests shrink every wait by one factor, so the order and the relative spacing of what the
// program does stay the same while a 24-second sequence takes a fraction of a second.

void WaitBlockingInput(int milliseconds);

// The factor applied to every wait (1.0 by default; 0.01 makes 3000 ms into 30 ms).
void SetWaitScale(double factor);
double WaitScale();
