#pragma once

// The native calls under the asynchronous socket: BSD sockets (SocketPlatform.cpp), Windows
// Sockets 2 on Windows (SocketPlatformWin.cpp). Every function reports failure as a Windows
// Sockets error number (see SocketErrors.h); 0 means success.

#include <QtGlobal>
#include <cstdint>
#include <span>

// Wide enough for a descriptor and for a Windows SOCKET (INVALID_SOCKET is -1 here too).
using TSocketHandle = qintptr;
inline constexpr TSocketHandle kNoSocket = -1;

namespace socketapi {

// A non-blocking, close-on-exec IPv4 socket.
int Create(int sockType, int protoNumber, TSocketHandle* handle);
int GetIntOption(TSocketHandle handle, int option, int* value);
int SetReuseAddress(TSocketHandle handle);
// Lingering on with a time-out of 0: closing the handle ends the connection at once.
int SetAbortiveClose(TSocketHandle handle);
// Starts a non-blocking connect; returns 0, wsa::WouldBlock while it is in progress, or the
// error.
int StartConnect(TSocketHandle handle, std::uint32_t addressNetOrder, std::uint16_t port);
// The error a finished non-blocking connect left on the socket (0 = connected).
int PendingError(TSocketHandle handle);
// Whether a non-blocking connect has ended (connected or failed), without waiting.
bool ConnectEnded(TSocketHandle handle);

// Returns the bytes read (0 = the peer has closed) or -1 with *error set.
qint64 Receive(TSocketHandle handle, char* buffer, qint64 size, int* error);
// Gathers the parts into one send; returns the bytes sent or -1 with *error set.
qint64 Send(TSocketHandle handle, std::span<const std::span<const char>> parts, int* error);
// Bytes waiting to be read, or -1 with *error set.
qint64 BytesWaiting(TSocketHandle handle, int* error);

// Whether the peer has ended the connection (end of stream or a pending error), without
// consuming data. *error receives the error that ended it (0 for an orderly close).
bool PeerHasClosed(TSocketHandle handle, int* error);

void ShutdownSend(TSocketHandle handle);
int CloseHandle(TSocketHandle handle);

} // namespace socketapi
