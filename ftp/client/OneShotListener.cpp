/*
 * Opens one IPv4 listening socket for an active-mode data connection. Listen binds, listens and
 * records the address and port actually bound; Accept then waits for the first connection, hands
 * it over and closes the listener. Listen must run before Accept, and the destructor closes any
 * handle still held.
 */
#include "ftp/client/OneShotListener.h"

#include "ftp/client/TcpConnection.h"
#include "net/NetExceptions.h"
#include "net/SocketStartup.h"

#include <algorithm>

TOneShotListener::~TOneShotListener() {
    CloseSocketHandle(m_handle);
}

bool TOneShotListener::TryBind(const QString& address, quint16 port) {
    const sockaddr_in local = ResolveIPv4(address, port);
    return ::bind(m_handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

void TOneShotListener::Listen(const QString& address, quint16 port, quint16 portMin,
                              quint16 portMax) {
    if (const int error = StartSocketsOnce(); error != 0)
        RaiseSocketError(error);
    m_handle = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_handle == kInvalidSocket)
        RaiseSocketError(LastSocketError());
    bool bound = false;
    // A range is tried only when no fixed port is given and min..max is well formed; for example,
    // 5000..5002 tries 5000, then 5001, then 5002, stopping at the first bind that succeeds.
    if (port == 0 && portMin != 0 && portMax >= portMin) {
        for (int candidate = portMin; candidate <= portMax && !bound; ++candidate)
            bound = TryBind(address, static_cast<quint16>(candidate));
    } else {
        bound = TryBind(address, port);
    }
    if (!bound || ::listen(m_handle, 1) != 0)
        RaiseSocketError(LastSocketError());
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // With port 0 the system chooses the port, so the real address and port are read back here.
    getsockname(m_handle, reinterpret_cast<sockaddr*>(&local), &length);
    m_address = AddressText(local);
    m_port = ntohs(local.sin_port);
}

TSocketHandle TOneShotListener::Accept(int listenTimeoutMs, const std::atomic<bool>* abortFlag) {
    constexpr int kPollMs = 1000;
    int waited = 0;
    for (;;) {
        const int slice =
            listenTimeoutMs < 0 ? kPollMs : std::min(kPollMs, listenTimeoutMs - waited);
        if (slice > 0 && WaitSocket(m_handle, slice))
            break;
        waited += slice;
        if ((listenTimeoutMs >= 0 && waited >= listenTimeoutMs) || (abortFlag && *abortFlag))
            throw EAcceptTimeout();
    }
    const TSocketHandle accepted = ::accept(m_handle, nullptr, nullptr);
    if (accepted == kInvalidSocket)
        RaiseSocketError(LastSocketError());
    CloseSocketHandle(m_handle);
    m_handle = kInvalidSocket;
    return accepted;
}
