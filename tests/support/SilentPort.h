#pragma once

// TSilentPort: a port on 127.0.0.1 where a TCP connect is never answered, as with an address
// where no host is: a listener whose accept queue is already full (a backlog of 0 and one
// connection nobody accepts), so the system drops every further connection request and the
// connecting side waits until it gives up. Lets a test meet an unanswered connect on loopback.
// (Under Wine the Linux rule holds; Windows itself refuses such connects at once.)

#include <QtGlobal>

class TSilentPort {
public:
    TSilentPort();
    ~TSilentPort();
    TSilentPort(const TSilentPort&) = delete;
    TSilentPort& operator=(const TSilentPort&) = delete;

    // False when the listener could not be made or its queue filled.
    bool IsReady() const { return m_port != 0; }
    quint16 Port() const { return m_port; }

private:
    qintptr m_listener = -1; // a descriptor, or a Windows SOCKET
    qintptr m_filler = -1;
    quint16 m_port = 0;
};
