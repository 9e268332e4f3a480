// The search against real peers, inside a network namespace of its own (the test refuses to
// run anywhere else): the sweep over 127.0.0.0/24 finds the two fake receivers and nothing of
// the web servers that are not receivers; an empty network, a host that never answers and a
// cancelled search all end; without an avahi-daemon the browse says so and the sweep goes on.

#include "SearchPeers.h"
#include "receiver/discovery/ReceiverFinder.h"
#include "support/SilentPort.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

TSearchScope Only(const QString& subnet, bool multicastDns = false) {
    return TSearchScope({*ParseSubnet(subnet)}, multicastDns);
}

// A browse that announces a given list of candidates, as a network could.
class TScriptedBrowser : public TMdnsBrowser {
public:
    explicit TScriptedBrowser(QList<TMdnsCandidate> candidates)
        : m_candidates(std::move(candidates)) {}
    void Start() override {
        QTimer::singleShot(0, this, [this] {
            for (const TMdnsCandidate& one : std::as_const(m_candidates))
                emit candidate(one);
        });
    }

private:
    QList<TMdnsCandidate> m_candidates;
};

TReceiverFinder::TBrowserMaker Announcing(const QList<TMdnsCandidate>& candidates) {
    return [candidates] { return std::make_unique<TScriptedBrowser>(candidates); };
}

QStringList Lines(const QSignalSpy& log) {
    QStringList lines;
    for (const auto& line : log)
        lines.append(line.first().toString());
    return lines;
}

const TFoundReceiver kVu = TwoReceiversFound()[0];
const TFoundReceiver kDreambox = TwoReceiversFound()[1];

} // namespace

class TestReceiverSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        VerifyOnlyLoopback();
    }

    // Two receivers among web servers that are not: a page without /api/about, a page
    // answered as about, a body over the cap.
    void sweepFindsTheReceivers() {
        QList<TFakeWebInterfaces::TSite> sites = TwoReceivers();
        sites.append({QStringLiteral("127.0.0.4"), QByteArray()});
        sites.append({QStringLiteral("127.0.0.5"), QByteArray("<html><body>NAS</body></html>")});
        sites.append({QStringLiteral("127.0.0.6"),
                      QByteArray("{\"info\":{\"model\":\"x\",\"pad\":\"") +
                          QByteArray(kMaxAboutBytes, 'y') + QByteArray("\"}}")});
        TFakeWebInterfaces web(sites);
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        TReceiverFinder finder;
        QSignalSpy found(&finder, &TReceiverFinder::found);
        const QList<TFoundReceiver> receivers = RunSearch(finder, Only("127.0.0.0/24"));
        QVERIFY(!finder.IsRunning());
        QCOMPARE(receivers, (QList<TFoundReceiver>{kVu, kDreambox}));
        QCOMPARE(found.count(), 2);
        QVERIFY(!finder.ReachedTimeLimit());
    }

    void emptyNetworkFindsNothing() {
        TReceiverFinder finder;
        QSignalSpy log(&finder, &TReceiverFinder::log);
        QVERIFY(RunSearch(finder, Only("127.0.0.0/24")).isEmpty());
        QVERIFY(!finder.IsRunning());
        QVERIFY(!finder.WasCancelled());
        QVERIFY(!finder.ReachedTimeLimit()); // every address answered or refused in time
        QCOMPARE(log.first().first().toString(),
                 QStringLiteral("Asking 254 addresses in 127.0.0.0/24 on port 80."));
    }

    // A host that takes the connect and never answers is given up after the probe's limit,
    // not the whole search's.
    void silentHostIsGivenUp() {
        TSilentPort silent;
        QVERIFY(silent.IsReady());
        TSearchScope scope = Only("127.0.0.1/32");
        scope.webPort = silent.Port();
        scope.probeTimeoutMs = 500;
        scope.searchLimitMs = 30000;
        TReceiverFinder finder;
        QVERIFY(RunSearch(finder, scope).isEmpty());
        QVERIFY(!finder.ReachedTimeLimit());
    }

    void searchLimitEndsTheSearch() {
        TSilentPort silent;
        QVERIFY(silent.IsReady());
        TSearchScope scope = Only("127.0.0.1/32");
        scope.webPort = silent.Port();
        scope.probeTimeoutMs = 30000;
        scope.searchLimitMs = 300;
        TReceiverFinder finder;
        QVERIFY(RunSearch(finder, scope).isEmpty());
        QVERIFY(finder.ReachedTimeLimit());
    }

    void cancelEndsAtOnce() {
        TSilentPort silent;
        QVERIFY(silent.IsReady());
        TSearchScope scope = Only("127.0.0.1/32");
        scope.webPort = silent.Port();
        scope.probeTimeoutMs = 30000;
        TReceiverFinder finder;
        QSignalSpy finished(&finder, &TReceiverFinder::finished);
        finder.Start(scope);
        QVERIFY(finder.IsRunning());
        finder.Cancel();
        QCOMPARE(finished.count(), 1);
        QVERIFY(finder.WasCancelled());
        QVERIFY(!finder.IsRunning());
        finder.Cancel(); // nothing more
        QCOMPARE(finished.count(), 1);
    }

    // What the network announces is taken with care: names cleaned of control characters, no
    // address outside the local networks asked, and at most 256 addresses followed.
    void announcementsTakenWithCare() {
        TFakeWebInterfaces web(TwoReceivers());
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        QList<TMdnsCandidate> candidates{
            {TMdnsCandidate::ckStreamServer, "\x1b]0;owned\x07living\nroom", "127.0.0.2", 8001},
            {TMdnsCandidate::ckWebInterface, "far", "192.0.2.10", 80}};
        for (int i = 0; i < 300; ++i)
            candidates.append({TMdnsCandidate::ckWebInterface, QStringLiteral("box%1").arg(i),
                               Ipv4Text(0x7F000100 + quint32(i)), 80});
        TReceiverFinder finder(nullptr, Announcing(candidates));
        QSignalSpy log(&finder, &TReceiverFinder::log);
        QList<TFoundReceiver> expected{kVu};
        expected[0].name = QStringLiteral("]0;owned living room");
        QCOMPARE(RunSearch(finder, TSearchScope({}, true)), expected);
        const QStringList lines = Lines(log);
        QVERIFY2(lines.contains("mDNS: far is announced at 192.0.2.10, which is no address of a "
                                "local network; not asked"),
                 qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("mDNS: more than 256 addresses announced; the rest are not asked"),
                 qPrintable(lines.join('\n')));
    }

    // Without an avahi-daemon the browse says so and the sweep still runs.
    void noDaemonStillSweeps() {
        TFakeWebInterfaces web(TwoReceivers());
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        TReceiverFinder finder;
        QSignalSpy log(&finder, &TReceiverFinder::log);
        QCOMPARE(RunSearch(finder, Only("127.0.0.0/24", true)),
                 (QList<TFoundReceiver>{kVu, kDreambox}));
        const QStringList lines = Lines(log);
        QVERIFY2(lines.join('\n').contains(QStringLiteral("no avahi-daemon")),
                 qPrintable(lines.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestReceiverSearch)
#include "tst_ReceiverSearch.moc"
