#pragma once

// Socket error numbers, shared by every socket layer of the program (the FTP client's blocking
// sockets and the terminal's asynchronous one). Native errors are mapped onto the Windows
// Sockets numbering, so the codes handed to events and the texts shown to the user are the
// same on every system (a refused connection is 10061 "Connection refused" everywhere).

#include <QString>

namespace wsa {
inline constexpr int NoError = 0;
inline constexpr int Interrupted = 10004;
inline constexpr int InvalidArgument = 10022;
inline constexpr int WouldBlock = 10035;
inline constexpr int InProgress = 10036;
inline constexpr int NotSocket = 10038;
inline constexpr int ConnAborted = 10053;
inline constexpr int ConnReset = 10054;
inline constexpr int NotConnected = 10057;
inline constexpr int Shutdown = 10058;
inline constexpr int TimedOut = 10060;
inline constexpr int ConnRefused = 10061;
inline constexpr int NotInitialised = 10093;
inline constexpr int HostNotFound = 11001;
inline constexpr int TryAgain = 11002;
inline constexpr int NoRecovery = 11003;
inline constexpr int NoData = 11004;
} // namespace wsa

// The user-facing description of a socket error number ("Not a WinSock error" for numbers
// outside the table).
QString SocketErrorDesc(int code);
// True when the number is one of the Windows Sockets errors described above.
bool IsKnownSocketError(int code);

// Maps a native errno value onto its Windows Sockets number; values without a counterpart are
// returned unchanged (and described as "Not a WinSock error").
int WinsockErrorFromErrno(int nativeError);

// Maps a getaddrinfo() result onto the Windows Sockets resolver numbers (11001 ...).
int WinsockErrorFromResolver(int gaiError);
