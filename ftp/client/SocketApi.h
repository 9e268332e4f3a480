#pragma once

// The small blocking-socket layer under the FTP client: BSD sockets here, Windows Sockets 2
// behind the same names on Windows. Error numbers are reported in the Windows Sockets
// numbering (10061 for a refused connection, ...) so messages read the same everywhere.

#include "net/SocketErrors.h"

#include <QString>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using TSocketHandle = SOCKET;
inline constexpr TSocketHandle kInvalidSocket = INVALID_SOCKET;
#else
#include <netinet/in.h>
#include <sys/socket.h>
using TSocketHandle = int;
inline constexpr TSocketHandle kInvalidSocket = -1;
#endif

// Windows Sockets error numbers the client looks at (the numbering and its texts are shared
// with the terminal's socket, net/SocketErrors.h).
inline constexpr int kWsaEIntr = wsa::Interrupted; // a call interrupted by a signal: try again
inline constexpr int kWsaEWouldBlock = wsa::WouldBlock;
inline constexpr int kWsaENotSock = wsa::NotSocket;
inline constexpr int kWsaEConnAborted = wsa::ConnAborted;
inline constexpr int kWsaEConnReset = wsa::ConnReset;
inline constexpr int kWsaEShutdown = wsa::Shutdown;
inline constexpr int kWsaETimedOut = wsa::TimedOut;
inline constexpr int kWsaHostNotFound = wsa::HostNotFound;

// The last socket error of this thread, in the Windows Sockets numbering.
int LastSocketError();
// The error's description with a full stop ("Connection refused.").
QString SocketErrorText(int wsaCode);
// ESocketError "Socket Error # <code>" CR LF <text>.
[[noreturn]] void RaiseSocketError(int wsaCode);

void CloseSocketHandle(TSocketHandle handle);
// Waits until the socket is readable (or, with `forWrite`, writable). timeoutMs < 0 waits
// without limit. Returns false on time-out.
bool WaitSocket(TSocketHandle handle, int timeoutMs, bool forWrite = false);
// Limits how long one send may wait for room in the send buffer; timeoutMs 0 or below waits
// without limit. A send that moves no byte within the limit then fails with the error number
// of a would-block (POSIX) or of a time-out (Windows).
void SetSendTimeout(TSocketHandle handle, int timeoutMs);

// Makes the next close reset the connection at once (SO_LINGER 0) instead of leaving the
// system to deliver what is still buffered: for a peer that stopped reading.
void ResetOnClose(TSocketHandle handle);

// Dotted IPv4 address of a socket address.
QString AddressText(const sockaddr_in& address);
