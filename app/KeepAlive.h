#pragma once

// The keep-alive mode: which of the four FTP sessions a running feature is using, so the
// three-minute NOOP leaves that one alone.

#include <QList>

enum class TKeepAliveMode {
    kamOff,               // before the first successful Connect: no NOOPs at all
    kamAllIdle,           // NOOP on all four sessions
    kamSettingsBusy,      // settings backup and restore use FTP
    kamBrowsingBusy,      // media listings and deletes, channel list upload use FTP2
    kamMediaTransferBusy, // media transfers use FTP3
    kamPackageBusy,       // the IPK installer uses FTP4
};

// Indexes (0 = FTP, 1 = FTP2, 2 = FTP3, 3 = FTP4) of the sessions that get a NOOP in a tick,
// in the order they are sent.
QList<int> KeepAliveSessions(TKeepAliveMode mode);
