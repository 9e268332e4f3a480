#pragma once

// Opening blocking TCP connections over IPv4: the control connection and the passive data
// channel.

#include "ftp/client/SocketApi.h"

#include <QString>

// The IPv4 address of `host`: a dotted literal as it is, else resolved.
// ESocketError 11001 "Host not found." when it cannot be resolved.
sockaddr_in ResolveIPv4(const QString& host, quint16 port);

// Connects to host:port. connectTimeoutMs 0 (or below) is a plain blocking connect; a positive
// value limits the wait. Raises ESocketError on failure.
TSocketHandle ConnectTcp(const QString& host, quint16 port, int connectTimeoutMs);

// Holds a socket handle and closes it unless released.
class TSocketHolder {
public:
    explicit TSocketHolder(TSocketHandle handle)
        : m_handle(handle) {}
    ~TSocketHolder() { CloseSocketHandle(m_handle); }
    TSocketHolder(const TSocketHolder&) = delete;
    TSocketHolder& operator=(const TSocketHolder&) = delete;

    TSocketHandle get() const { return m_handle; }
    TSocketHandle release() {
        const TSocketHandle handle = m_handle;
        m_handle = kInvalidSocket;
        return handle;
    }

private:
    TSocketHandle m_handle;
};
