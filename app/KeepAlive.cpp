/*
 * Maps a mode to the session indexes that get a NOOP: kamOff gives none, kamAllIdle all four, and
 * each busy mode all but its own; kamBrowsingBusy gives 0, 2, 3.
 */
#include "app/KeepAlive.h"

QList<int> KeepAliveSessions(TKeepAliveMode mode) {
    // -1 matches no index, so all-idle keeps every session.
    int busy = -1;
    switch (mode) {
    case TKeepAliveMode::kamOff:
        return {};
    case TKeepAliveMode::kamAllIdle:
        break;
    case TKeepAliveMode::kamSettingsBusy:
        busy = 0;
        break;
    case TKeepAliveMode::kamBrowsingBusy:
        busy = 1;
        break;
    case TKeepAliveMode::kamMediaTransferBusy:
        busy = 2;
        break;
    case TKeepAliveMode::kamPackageBusy:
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
