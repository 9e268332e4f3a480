// The sweep keeps at most `parallel` requests in flight: each one that ends starts the next
// address, so a subnet of silent hosts takes about (addresses / parallel) time limits.

#include "receiver/discovery/SubnetProbe.h"

#include "receiver/discovery/AboutRequest.h"
#include "receiver/discovery/SubnetRange.h"

#include <QTimer>
#include <algorithm>

TSubnetProbe::TSubnetProbe(QNetworkAccessManager& manager, QList<quint32> addresses, quint16 port,
                           int timeoutMs, int parallel, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_addresses(std::move(addresses))
    , m_port(port)
    , m_timeoutMs(timeoutMs)
    , m_parallel(qMax(1, parallel)) {}

TSubnetProbe::~TSubnetProbe() {
    Stop();
}

void TSubnetProbe::Start() {
    m_running = true;
    for (int i = 0; i < m_parallel; ++i)
        StartNext();
    if (m_inFlight.empty()) {
        // Nothing to ask: finish from the event loop, as a sweep that asked would.
        QTimer::singleShot(0, this, [this] {
            if (m_running) {
                m_running = false;
                emit finished();
            }
        });
    }
}

void TSubnetProbe::Stop() {
    m_running = false;
    m_inFlight.clear(); // each request aborts its reply
}

void TSubnetProbe::StartNext() {
    if (!m_running || m_next >= m_addresses.size())
        return;
    auto request = std::make_unique<TAboutRequest>(m_manager, Ipv4Text(m_addresses[m_next++]),
                                                   m_port, m_timeoutMs, false);
    TAboutRequest* raw = request.get();
    connect(raw, &TAboutRequest::done, this,
            [this, raw](const std::optional<TAboutFacts>& facts) { OnDone(raw, facts); });
    m_inFlight.push_back(std::move(request));
    raw->Start();
}

void TSubnetProbe::OnDone(TAboutRequest* request, const std::optional<TAboutFacts>& facts) {
    const QString address = request->Address();
    const auto at = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                 [request](const auto& held) { return held.get() == request; });
    if (at != m_inFlight.end()) {
        // The request is in the middle of sending done(): it goes once control is back.
        at->release()->deleteLater();
        m_inFlight.erase(at);
    }
    if (facts)
        emit found(address, m_port, *facts);
    StartNext();
    if (m_running && m_inFlight.empty()) {
        m_running = false;
        emit finished();
    }
}
