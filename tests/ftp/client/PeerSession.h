#pragma once

// Points a session at one of the real test servers with its login, in passive mode as the
// application uses it.

#include "ftp/client/FtpClient.h"
#include "support/PeerServer.h"

inline void PointAtPeer(TFtpClient& client, const TPeerServer& peer, int timeoutMs) {
    client.Host = peer.Host();
    client.Port = peer.Port();
    client.Username = peer.User();
    client.Password = peer.Password();
    client.Passive = true;
    // Bounded waits: a broken exchange fails the test instead of hanging it.
    client.ReadTimeout = timeoutMs;
    client.TransferTimeout = timeoutMs;
}
