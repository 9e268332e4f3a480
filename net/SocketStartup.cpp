#include "net/SocketStartup.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

int StartSocketsOnce() {
#ifdef _WIN32
    // Never cleaned up: the library stays started until the process ends.
    static const int result = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return result;
#else
    return 0;
#endif
}
