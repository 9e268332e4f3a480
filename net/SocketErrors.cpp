/*
 * Gives socket errors Windows Sockets numbers and texts on every system. A constant table of
 * numbers and texts, checked at compile time to be sorted, is searched by binary search both for
 * the description and for the known-number test. Off Windows, errno values go through a linear map
 * onto those numbers, and getaddrinfo results go through a switch. On Windows both are passed on
 * as they are.
 */
#include "net/SocketErrors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>
#ifndef _WIN32
#include <netdb.h>
#endif

namespace {

// One row of the table: a Windows Sockets number and its English text.
struct ErrorText {
    int code;
    const char* text;
};

// Sorted by number, looked up by binary search.
constexpr std::array kErrorTexts{
    ErrorText{0, "No Error"},
    ErrorText{10004, "Interrupted system call"},
    ErrorText{10009, "Bad file number"},
    ErrorText{10013, "Permission denied"},
    ErrorText{10014, "Bad address"},
    ErrorText{10022, "Invalid argument"},
    ErrorText{10024, "Too many open files"},
    ErrorText{10035, "Operation would block"},
    ErrorText{10036, "Operation now in progress"},
    ErrorText{10037, "Operation already in progress"},
    ErrorText{10038, "Socket operation on non-socket"},
    ErrorText{10039, "Destination address required"},
    ErrorText{10040, "Message too long"},
    ErrorText{10041, "Protocol wrong type for socket"},
    ErrorText{10042, "Protocol not available"},
    ErrorText{10043, "Protocol not supported"},
    ErrorText{10044, "Socket type not supported"},
    ErrorText{10045, "Operation not supported on socket"},
    ErrorText{10046, "Protocol family not supported"},
    ErrorText{10047, "Address family not supported by protocol family"},
    ErrorText{10048, "Address already in use"},
    ErrorText{10049, "Address not available"},
    ErrorText{10050, "Network is down"},
    ErrorText{10051, "Network is unreachable"},
    ErrorText{10052, "Network dropped connection on reset"},
    ErrorText{10053, "Connection aborted"},
    ErrorText{10054, "Connection reset by peer"},
    ErrorText{10055, "No buffer space available"},
    ErrorText{10056, "Socket is already connected"},
    ErrorText{10057, "Socket is not connected"},
    ErrorText{10058, "Can't send after socket shutdown"},
    ErrorText{10059, "Too many references: can't splice"},
    ErrorText{10060, "Connection timed out"},
    ErrorText{10061, "Connection refused"},
    ErrorText{10062, "Too many levels of symbolic links"},
    ErrorText{10063, "File name too long"},
    ErrorText{10064, "Host is down"},
    ErrorText{10065, "No route to host"},
    ErrorText{10066, "Directory not empty"},
    ErrorText{10067, "Too many processes"},
    ErrorText{10068, "Too many users"},
    ErrorText{10069, "Disc quota exceeded"},
    ErrorText{10070, "Stale NFS file handle"},
    ErrorText{10071, "Too many levels of remote in path"},
    ErrorText{10091, "Network sub-system is unusable"},
    ErrorText{10092, "WinSock DLL cannot support this application"},
    ErrorText{10093, "WinSock not initialized"},
    ErrorText{11001, "Host not found"},
    ErrorText{11002, "Non-authoritative host not found"},
    ErrorText{11003, "Non-recoverable error"},
    ErrorText{11004, "No Data"},
};

// Compile-time proof of the order that FindErrorText's binary search needs; an entry added out of
// place fails the build.
static_assert(std::is_sorted(kErrorTexts.begin(), kErrorTexts.end(),
                             [](const ErrorText& a, const ErrorText& b) {
                                 return a.code < b.code;
                             }));

#ifndef _WIN32
// errno → Windows Sockets number. EPIPE means the connection is gone, which Windows reports
// as a reset; ENOMEM is the nearest thing to "no buffer space"; EBADF comes from a socket call
// on a closed handle, which Windows reports as "not a socket".
constexpr std::pair<int, int> kErrnoMap[] = {
    {EINTR, 10004},           {EBADF, 10038},        {EACCES, 10013},
    {EPERM, 10013},           {EFAULT, 10014},       {EINVAL, 10022},
    {EMFILE, 10024},          {ENFILE, 10024},       {EAGAIN, 10035},
    {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},  {EALREADY, 10037},
    {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},        {ENETUNREACH, 10051},  {ENETRESET, 10052},
    {ECONNABORTED, 10053},    {ECONNRESET, 10054},   {EPIPE, 10054},
    {ENOBUFS, 10055},         {ENOMEM, 10055},       {EISCONN, 10056},
    {ENOTCONN, 10057},        {ESHUTDOWN, 10058},    {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061}, {ELOOP, 10062},
    {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},    {EHOSTUNREACH, 10065},
    {ENOTEMPTY, 10066},       {EUSERS, 10068},       {EDQUOT, 10069},
    {ESTALE, 10070},          {EREMOTE, 10071},
};
#endif

} // namespace

namespace {

// lower_bound gives the first entry whose number is not below the code, and that entry names the
// code only when its number equals it. Example: 10061 lands on "Connection refused"; 10072 lands
// on 10091 and yields null, as does any code above 11004.
const ErrorText* FindErrorText(int code) {
    const auto it = std::lower_bound(kErrorTexts.begin(), kErrorTexts.end(), code,
                                     [](const ErrorText& e, int c) { return e.code < c; });
    return it != kErrorTexts.end() && it->code == code ? &*it : nullptr;
}

} // namespace

// The texts are plain ASCII, so Latin-1 reads them as written; a code outside the table, such as a
// native errno left unmapped, gets the fixed fallback.
QString SocketErrorDesc(int code) {
    if (const ErrorText* entry = FindErrorText(code))
        return QString::fromLatin1(entry->text);
    return QStringLiteral("Not a WinSock error");
}

bool IsKnownSocketError(int code) {
    return FindErrorText(code) != nullptr;
}

#ifdef _WIN32

// Windows reports socket and resolver errors in this numbering already.
int WinsockErrorFromErrno(int nativeError) {
    return nativeError;
}
int WinsockErrorFromResolver(int gaiError) {
    return gaiError;
}

#else

// A linear scan where the first match wins; where two errno names share a value (EAGAIN and
// EWOULDBLOCK on many systems), both rows give 10035, so their order does not matter. Example:
// ECONNREFUSED gives 10061; a value not in the list comes back unchanged.
int WinsockErrorFromErrno(int nativeError) {
    for (const auto& [native, winsock] : kErrnoMap) {
        if (native == nativeError)
            return winsock;
    }
    return nativeError;
}

int WinsockErrorFromResolver(int gaiError) {
    // The resolver's codes are a numbering of their own, not errno, so they are mapped here rather
    // than through kErrnoMap.
    switch (gaiError) {
    case 0:
        return wsa::NoError;
    case EAI_AGAIN:
        return wsa::TryAgain;
    case EAI_FAIL:
        return wsa::NoRecovery;
#ifdef EAI_NODATA
    // EAI_NODATA is not defined on every system, so this case is compiled only where it is.
    case EAI_NODATA:
        return wsa::NoData;
#endif
    // Out of memory in the resolver is reported as 10055, "No buffer space available", the same
    // number ENOBUFS and ENOMEM map to.
    case EAI_MEMORY:
        return 10055;
    // EAI_SYSTEM puts the cause in errno, so errno must still hold the resolver's error when this
    // runs; it is then mapped like a socket error.
    case EAI_SYSTEM:
        return WinsockErrorFromErrno(errno);
    // Any other resolver failure, such as a name that does not exist, is reported as 11001 "Host
    // not found".
    default:
        return wsa::HostNotFound;
    }
}

#endif
