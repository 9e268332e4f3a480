#include "app/KeepAlive.h"

QList<int> KeepAliveSessions(TKeepAliveMode mode) {
    int busy = -1;
    switch (mode) {
    case TKeepAliveMode::kamOff:
        return {};
    case TKeepAliveMode::kamAllIdle:
        break;
    case TKeepAliveMode::kamFtpBusy:
        busy = 0;
        break;
    case TKeepAliveMode::kamFtp2Busy:
        busy = 1;
        break;
    case TKeepAliveMode::kamFtp3Busy:
        busy = 2;
        break;
    case TKeepAliveMode::kamFtp4Busy:
        busy = 3;
        break;
    }
    QList<int> sessions;
    for (int i = 0; i < 4; ++i) {
        if (i != busy)
            sessions << i;
    }
    return sessions;
}
