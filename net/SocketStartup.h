#pragma once

// Windows Sockets must be started once per process before any socket or resolver call; the
// FTP client's sockets and the terminal's socket share that one start. Elsewhere there is
// nothing to start.

// Starts the socket library on the first call; returns 0, or the Windows Sockets error of the
// failed start (the same result on every later call).
int StartSocketsOnce();
