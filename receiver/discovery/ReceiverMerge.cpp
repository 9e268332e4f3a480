// The finder's merge by address and its end: one found receiver per address, named by the
// best source known, and the search over once nothing runs any more.

#include "receiver/discovery/AboutRequest.h"
#include "receiver/discovery/ReceiverFinder.h"
#include "receiver/discovery/SubnetProbe.h"

#include <QNetworkAccessManager>

void TReceiverFinder::OnReceiver(const QString& address, quint16 port, const TAboutFacts& facts) {
    if (!m_running)
        return;
    for (const TFoundReceiver& known : std::as_const(m_found)) {
        if (known.address == address)
            return;
    }
    TFoundReceiver receiver;
    receiver.address = address;
    receiver.webPort = port;
    receiver.model = facts.model;
    receiver.image = facts.image;
    receiver.name = m_mdnsNames.value(address);
    if (receiver.name.isEmpty())
        receiver.name = facts.hostName.isEmpty() ? address : facts.hostName;
    m_found.append(receiver);
    emit found(receiver);
}

void TReceiverFinder::NameFromMdns(const QString& address, const QString& name) {
    if (name.isEmpty())
        return;
    for (TFoundReceiver& known : m_found) {
        if (known.address == address && known.name != name) {
            known.name = name;
            emit changed(known);
        }
    }
}

void TReceiverFinder::FinishWhenDone() {
    const bool probing = m_probe && m_probe->IsRunning();
    if (m_running && !probing && !m_browser && m_confirming.empty())
        End();
}

// Stops whatever runs, without a word.
void TReceiverFinder::Stop() {
    m_running = false;
    m_limit.stop();
    m_browseWindow.stop();
    m_browser.reset();
    m_confirming.clear();
    m_probe.reset();
}

void TReceiverFinder::End() {
    if (!m_running)
        return;
    // The parts are deleted from the event loop: End() may run inside one of their signals.
    for (auto& request : m_confirming) {
        request->Abort();
        request.release()->deleteLater();
    }
    m_confirming.clear();
    if (m_probe) {
        m_probe->Stop();
        m_probe.release()->deleteLater();
    }
    if (m_browser)
        m_browser.release()->deleteLater();
    m_limit.stop();
    m_browseWindow.stop();
    m_running = false;
    emit finished();
}
