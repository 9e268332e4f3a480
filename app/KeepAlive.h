#pragma once

// The keep-alive mode: which of the four FTP sessions a running feature is using, so the
// three-minute NOOP leaves that one alone.

#include <QList>

enum class TKeepAliveMode {
    kamOff,               // before the first successful Connect: no NOOPs at all
    kamAllIdle,           // NOOP on all four sessions
    kamSettingsBusy,      // settings backup and restore use the settings session
    kamBrowsingBusy,      // media listings and deletes, channel list upload
    kamMediaTransferBusy, // media transfers
    kamPackageBusy,       // the IPK installer
};

// Indexes (0 settings, 1 browsing, 2 media transfers, 3 packages) of the sessions that get a NOOP
// in a tick, in the order they are sent.
QList<int> KeepAliveSessions(TKeepAliveMode mode);
