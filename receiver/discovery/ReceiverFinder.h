#pragma once

// The search for receivers on the network: the multicast DNS browse and the sweep over the
// subnets run side by side; every mDNS candidate is confirmed through its web interface's
// about answer; results are merged by address, so each receiver is one TFoundReceiver (its
// name from mDNS, else the web interface's host name, else the address). found() comes once
// per receiver as it is confirmed, changed() when a later answer names it better, and
// finished() once at the end: everything asked, the time limit reached, or Cancel().

#include "receiver/discovery/FoundReceiver.h"
#include "receiver/discovery/MdnsBrowser.h"
#include "receiver/discovery/ReceiverAbout.h"
#include "receiver/discovery/SearchScope.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class TAboutRequest;
class TSubnetProbe;

class TReceiverFinder : public QObject {
    Q_OBJECT
public:
    using TBrowserMaker = std::function<std::unique_ptr<TMdnsBrowser>()>;

    // makeBrowser gives the multicast DNS browse of each search: the system's by default.
    explicit TReceiverFinder(QObject* parent = nullptr,
                             TBrowserMaker makeBrowser = MakeMdnsBrowser);
    ~TReceiverFinder() override;

    // Starts a search; a search still running is stopped first (without finished()).
    void Start(const TSearchScope& scope);
    // Ends the running search now; finished() follows at once.
    void Cancel();

    bool IsRunning() const { return m_running; }
    bool WasCancelled() const { return m_cancelled; }
    bool ReachedTimeLimit() const { return m_timedOut; }
    const QList<TFoundReceiver>& Found() const { return m_found; }

signals:
    void found(const TFoundReceiver& receiver);
    void changed(const TFoundReceiver& receiver);
    void log(const QString& line);
    void finished();

private:
    void StartProbe(const QList<quint32>& addresses);
    void StartBrowse();
    bool Follows(const TMdnsCandidate& candidate);
    void OnCandidate(const TMdnsCandidate& candidate);
    void Confirm(const QString& address, quint16 port);
    void OnConfirmed(TAboutRequest* request, const std::optional<TAboutFacts>& facts);
    void OnReceiver(const QString& address, quint16 port, const TAboutFacts& facts);
    void NameFromMdns(const QString& address, const QString& name);
    void FinishWhenDone();
    void Stop();
    void End();

    TBrowserMaker m_makeBrowser;
    TSearchScope m_scope;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<TSubnetProbe> m_probe;
    std::unique_ptr<TMdnsBrowser> m_browser;
    std::vector<std::unique_ptr<TAboutRequest>> m_confirming;
    QSet<QString> m_asked;               // "address:port" already asked
    QHash<QString, QString> m_mdnsNames; // address -> instance name
    QSet<QString> m_candidateAddresses;  // every address announced, followed or not
    QList<TFoundReceiver> m_found;
    QTimer m_limit;
    QTimer m_browseWindow;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_candidatesCapped = false;
};
