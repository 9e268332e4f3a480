// The finder's bookkeeping: what runs (the sweep, the browse, the confirmations), what was
// asked already, what was found, and when the search is over.

#include "receiver/discovery/ReceiverFinder.h"

#include "receiver/discovery/AboutRequest.h"
#include "receiver/discovery/SubnetProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <algorithm>

namespace {

// Announced addresses beyond this many are not followed in one search: a network that announces
// thousands cannot make the search open thousands of connections or hold thousands of names.
constexpr qsizetype kMaxCandidateAddresses = 256;

} // namespace

TReceiverFinder::TReceiverFinder(QObject* parent, TBrowserMaker makeBrowser)
    : QObject(parent)
    , m_makeBrowser(std::move(makeBrowser)) {
    m_limit.setSingleShot(true);
    m_browseWindow.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        emit log(QStringLiteral("The search reached its time limit."));
        End();
    });
    connect(&m_browseWindow, &QTimer::timeout, this, [this] {
        m_browser.reset();
        FinishWhenDone();
    });
}

TReceiverFinder::~TReceiverFinder() {
    Stop();
}

void TReceiverFinder::Start(const TSearchScope& scope) {
    Stop();
    m_scope = scope;
    m_found.clear();
    m_asked.clear();
    m_mdnsNames.clear();
    m_candidateAddresses.clear();
    m_cancelled = m_timedOut = m_candidatesCapped = false;
    m_running = true;
    m_manager = std::make_unique<QNetworkAccessManager>();
    // Every request goes straight to the address asked, never through a proxy of the
    // environment, which would carry the search off the local network.
    m_manager->setProxy(QNetworkProxy::NoProxy);
    const QList<quint32> addresses = m_scope.ProbedAddresses();
    m_limit.start(m_scope.SearchLimitMs(addresses.size()));
    StartProbe(addresses);
    StartBrowse();
    FinishWhenDone();
}

void TReceiverFinder::Cancel() {
    if (!m_running)
        return;
    m_cancelled = true;
    End();
}

void TReceiverFinder::StartProbe(const QList<quint32>& addresses) {
    QStringList ranges;
    for (const TSubnet& subnet : m_scope.ProbedSubnets())
        ranges.append(subnet.ToString());
    emit log(ranges.isEmpty() ? QStringLiteral("No subnet to search.")
                              : QStringLiteral("Asking %1 addresses in %2 on port %3.")
                                    .arg(addresses.size())
                                    .arg(ranges.join(QStringLiteral(", ")))
                                    .arg(m_scope.webPort));
    m_probe = std::make_unique<TSubnetProbe>(*m_manager, addresses, m_scope.webPort,
                                             m_scope.probeTimeoutMs, m_scope.parallelProbes);
    connect(m_probe.get(), &TSubnetProbe::found, this, &TReceiverFinder::OnReceiver);
    connect(m_probe.get(), &TSubnetProbe::finished, this, &TReceiverFinder::FinishWhenDone);
    m_probe->Start();
}

void TReceiverFinder::StartBrowse() {
    if (!m_scope.multicastDns)
        return;
    m_browser = m_makeBrowser();
    connect(m_browser.get(), &TMdnsBrowser::candidate, this, &TReceiverFinder::OnCandidate);
    connect(m_browser.get(), &TMdnsBrowser::unavailable, this, [this](const QString& reason) {
        emit log(reason);
        m_browseWindow.stop();
        // Not destroyed here: the browser is in the middle of sending this signal.
        QTimer::singleShot(0, this, [this] {
            m_browser.reset();
            FinishWhenDone();
        });
    });
    m_browseWindow.start(m_scope.mdnsBrowseMs);
    m_browser->Start();
}

// Whether the candidate's address is followed: a local one, among the first addresses seen.
// Each address is judged (and a refusal logged) once.
bool TReceiverFinder::Follows(const TMdnsCandidate& candidate) {
    const std::optional<TSubnet> address = ParseSubnet(candidate.address);
    const bool local = address && IsLocalNetworkAddress(address->network);
    if (m_candidateAddresses.contains(candidate.address))
        return local;
    if (m_candidateAddresses.size() >= kMaxCandidateAddresses) {
        if (!m_candidatesCapped)
            emit log(QStringLiteral("mDNS: more than %1 addresses announced; the rest are not "
                                    "asked")
                         .arg(kMaxCandidateAddresses));
        m_candidatesCapped = true;
        return false;
    }
    m_candidateAddresses.insert(candidate.address);
    if (!local)
        emit log(QStringLiteral("mDNS: %1 is announced at %2, which is no address of a local "
                                "network; not asked")
                     .arg(CleanNetworkText(candidate.name), CleanNetworkText(candidate.address)));
    return local;
}

void TReceiverFinder::OnCandidate(const TMdnsCandidate& candidate) {
    if (!Follows(candidate))
        return;
    const QString name = CleanNetworkText(candidate.name);
    if (!name.isEmpty() && (candidate.kind == TMdnsCandidate::ckStreamServer ||
                            !m_mdnsNames.contains(candidate.address)))
        m_mdnsNames.insert(candidate.address, name);
    NameFromMdns(candidate.address, m_mdnsNames.value(candidate.address));
    // The stream server's port is not the web interface's: that one is asked on the web port.
    Confirm(candidate.address,
            candidate.kind == TMdnsCandidate::ckStreamServer ? m_scope.webPort : candidate.port);
}

void TReceiverFinder::Confirm(const QString& address, quint16 port) {
    const QString key = address + QLatin1Char(':') + QString::number(port);
    const bool known = std::any_of(m_found.cbegin(), m_found.cend(),
                                   [&](const TFoundReceiver& r) { return r.address == address; });
    if (known || m_asked.contains(key) || !m_running)
        return;
    m_asked.insert(key);
    auto request =
        std::make_unique<TAboutRequest>(*m_manager, address, port, m_scope.probeTimeoutMs, true);
    TAboutRequest* raw = request.get();
    connect(raw, &TAboutRequest::done, this,
            [this, raw](const std::optional<TAboutFacts>& facts) { OnConfirmed(raw, facts); });
    m_confirming.push_back(std::move(request));
    raw->Start();
}

void TReceiverFinder::OnConfirmed(TAboutRequest* request, const std::optional<TAboutFacts>& facts) {
    const QString address = request->Address();
    const quint16 port = request->Port();
    const auto at = std::find_if(m_confirming.begin(), m_confirming.end(),
                                 [request](const auto& held) { return held.get() == request; });
    if (at != m_confirming.end()) {
        at->release()->deleteLater(); // it is in the middle of sending done()
        m_confirming.erase(at);
    }
    if (facts)
        OnReceiver(address, port, *facts);
    FinishWhenDone();
}
