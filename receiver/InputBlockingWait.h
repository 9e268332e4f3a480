#pragma once

// A wait of the user-interface thread that keeps the program alive but takes no user input:
// windows repaint and sockets keep running (a nested event loop), while keyboard and mouse
// events wait until it ends. It stands in for the fixed pauses of the terminal sequences.
//
// Tests shrink every wait by one factor, so the order and the relative spacing of what the
// program does stay the same while a 24-second sequence takes a fraction of a second.

#include <functional>

void WaitBlockingInput(int milliseconds);

// Waits in the same way until done() holds or the limit has passed, whichever comes first;
// done() is asked as events arrive and a few times a second. Returns done() at the end.
bool WaitBlockingInputUntil(int limitMilliseconds, const std::function<bool()>& done);

// The factor applied to every wait (1.0 by default; 0.01 makes 3000 ms into 30 ms).
void SetWaitScale(double factor);
double WaitScale();

// Called at the start of every WaitBlockingInput with the unscaled milliseconds, so a test
// can see where the pauses fall among the bytes a sequence sends. Empty: nothing is called.
using TWaitObserver = std::function<void(int milliseconds)>;
void SetWaitObserver(TWaitObserver observer);
