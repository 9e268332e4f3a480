// Multicast DNS against real peers, inside a network namespace of its own: a private
// avahi-daemon on a D-Bus system bus of the test's own, a zeroconf responder announcing two
// receivers, a box whose web server is no receiver's and one announced at an address outside
// the local networks (never asked), and the web peers answering their
// about requests. The finder browses through Avahi's client library and lists each receiver
// once, named as announced, whether the sweep finds it as well or not.

#include "SearchPeers.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

class TestReceiverMdns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        VerifyOnlyLoopback();
        if (QTest::currentTestFailed())
            return;
        // The D-Bus library reads the bus address once per process: set before any browse.
        m_daemon = std::make_unique<TScriptPeer>(QStringLiteral("mdns-daemon"), QStringList{});
        QVERIFY2(m_daemon->IsRunning(), qPrintable(m_daemon->ErrorString()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_daemon->Value(QStringLiteral("BUS")).toUtf8());
        m_web = std::make_unique<TFakeWebInterfaces>(
            TwoReceivers() +
            QList<TFakeWebInterfaces::TSite>{{QStringLiteral("127.0.0.4"), QByteArray()}});
        QVERIFY2(m_web->IsRunning(), qPrintable(m_web->ErrorString()));
        m_responder = std::make_unique<TScriptPeer>(
            QStringLiteral("mdns-responder"),
            QStringList{"--receiver", "vuuno4kse=127.0.0.2", "--receiver", "dreambox=127.0.0.3",
                        "--receiver", "printer=127.0.0.4", "--receiver", "faraway=192.0.2.10"});
        QVERIFY2(m_responder->IsRunning(), qPrintable(m_responder->ErrorString()));
    }
    void cleanupTestCase() {
        m_responder.reset();
        m_web.reset();
        m_daemon.reset();
    }

    void findsTheAnnouncedReceivers_data() {
        QTest::addColumn<bool>("sweep");
        QTest::newRow("browse only") << false;
        QTest::newRow("browse and sweep, merged") << true;
    }
    void findsTheAnnouncedReceivers() {
        QFETCH(bool, sweep);
        const TSearchScope scope =
            sweep ? TSearchScope({*ParseSubnet(QStringLiteral("127.0.0.0/24"))}, true)
                  : TSearchScope({}, true);
        TReceiverFinder finder;
        QSignalSpy found(&finder, &TReceiverFinder::found);
        QSignalSpy log(&finder, &TReceiverFinder::log);
        QList<TFoundReceiver> expected = TwoReceiversFound();
        expected[0].name = QStringLiteral("vuuno4kse");
        expected[1].name = QStringLiteral("dreambox");
        QCOMPARE(RunSearch(finder, scope), expected);
        QVERIFY(!finder.ReachedTimeLimit());
        // One found() per receiver; a name the browse brings after the sweep is a change.
        QCOMPARE(found.count(), 2);
        // A box announced at an address outside the local networks is not asked.
        QStringList lines;
        for (const auto& line : log)
            lines.append(line.first().toString());
        QVERIFY2(lines.contains(QStringLiteral("mDNS: faraway is announced at 192.0.2.10, which "
                                               "is no address of a local network; not asked")),
                 qPrintable(lines.join('\n')));
    }

private:
    std::unique_ptr<TScriptPeer> m_daemon;
    std::unique_ptr<TFakeWebInterfaces> m_web;
    std::unique_ptr<TScriptPeer> m_responder;
};

QTEST_GUILESS_MAIN(TestReceiverMdns)
#include "tst_ReceiverMdns.moc"
