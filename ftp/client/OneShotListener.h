#pragma once

// TOneShotListener: the active-mode data channel's listening socket. It accepts exactly one
// connection from the server and closes itself after that.

#include "ftp/client/SocketApi.h"

#include <QString>
#include <atomic>

class TOneShotListener {
public:
    TOneShotListener() = default;
    ~TOneShotListener();
    TOneShotListener(const TOneShotListener&) = delete;
    TOneShotListener& operator=(const TOneShotListener&) = delete;

    // Binds to `address` and `port` (0: any free port, or the first free one of min..max when
    // those are set) and listens with a backlog of 1.
    void Listen(const QString& address, quint16 port, quint16 portMin, quint16 portMax);
    QString BoundAddress() const { return m_address; }
    quint16 BoundPort() const { return m_port; }

    // Waits for the server's connection, checking every second, up to listenTimeoutMs
    // (below 0: no limit); EAcceptTimeout "Accept timed out." past it.
    TSocketHandle Accept(int listenTimeoutMs, const std::atomic<bool>* abortFlag);

private:
    bool TryBind(const QString& address, quint16 port);

    TSocketHandle m_handle = kInvalidSocket;
    QString m_address;
    quint16 m_port = 0;
};
