// The search against real peers, inside a network namespace of its own (the test refuses to
// run anywhere else): the sweep over 127.0.0.0/24 finds the two fake receivers and nothing of
// the web servers that are not receivers; an empty network, a host that never answers and a
// cancelled search all end; without an avahi-daemon the browse says so and the sweep goes on.

#include "SearchPeers.h"
#include "receiver/discovery/ReceiverFinder.h"
#include "support/SilentPort.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

TSearchScope Only(const QString& subnet, bool multicastDns = false) {
    return TSearchScope({*ParseSubnet(subnet)}, multicastDns);
}

const TFoundReceiver kVu = TwoReceiversFound()[0];
const TFoundReceiver kDreambox = TwoReceiversFound()[1];

} // namespace

class TestReceiverSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString others;
        QVERIFY2(OnlyLoopback(&others),
                 qPrintable(QStringLiteral("run through tests/peers/in-private-network; this "
                                           "network has more than loopback: ") +
                            others));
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

    // Without an avahi-daemon the browse says so and the sweep still runs.
    void noDaemonStillSweeps() {
        TFakeWebInterfaces web(TwoReceivers());
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        TReceiverFinder finder;
        QSignalSpy log(&finder, &TReceiverFinder::log);
        QCOMPARE(RunSearch(finder, Only("127.0.0.0/24", true)),
                 (QList<TFoundReceiver>{kVu, kDreambox}));
        QStringList lines;
        for (const auto& line : log)
            lines.append(line.first().toString());
        QVERIFY2(lines.join('\n').contains(QStringLiteral("no avahi-daemon")),
                 qPrintable(lines.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestReceiverSearch)
#include "tst_ReceiverSearch.moc"
