// Subnets: the CIDR text parsed, the PC's subnets capped at a /24, the hosts enumerated, and
// the search scope's addresses and time limit.

#include "receiver/discovery/SearchScope.h"
#include "receiver/discovery/SubnetRange.h"

#include <QTest>

// Each test function runs once per row of its _data function, and QFETCH and QTEST read that row's
// columns by name.
class TestSubnetRange : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text to parse and what must come out of it: the canonical subnet, how
    // many hosts it holds, and its first and last host.
    void parse_data() {
        QTest::addColumn<QString>("text");
        // Refused rows are told apart by this column alone, since parse() returns before it reads
        // the other columns.
        QTest::addColumn<QString>("subnet"); // empty: refused
        QTest::addColumn<quint64>("hosts");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // A /24 spans 256 addresses, and the network (.0) and broadcast (.255) ones are left out,
        // which gives 254 hosts from .1 to .254.
        QTest::newRow("/24") << "192.168.1.0/24"
                             << "192.168.1.0/24" << quint64(254) << "192.168.1.1"
                             << "192.168.1.254";
        // 77 lies in the host part of a /24, so it is masked away and the network comes out as
        // 192.168.1.0.
        QTest::newRow("host bits cleared") << "192.168.1.77/24"
                                           << "192.168.1.0/24" << quint64(254) << "192.168.1.1"
                                           << "192.168.1.254";
        // Spaces around the whole text are trimmed, but a space before the slash is refused (see
        // the refused rows below).
        QTest::newRow("spaces around") << " 127.0.0.0/24 "
                                       << "127.0.0.0/24" << quint64(254) << "127.0.0.1"
                                       << "127.0.0.254";
        // A bare address is read as a /32: a single host, the address itself.
        QTest::newRow("one address") << "10.0.0.7"
                                     << "10.0.0.7/32" << quint64(1) << "10.0.0.7"
                                     << "10.0.0.7";
        // In a /31 neither address is dropped as network or broadcast, so both count as hosts.
        QTest::newRow("/31: both are hosts") << "10.0.0.0/31"
                                             << "10.0.0.0/31" << quint64(2) << "10.0.0.0"
                                             << "10.0.0.1";
        // A /30 spans 4 addresses; leaving out .0 and .3 gives 2 hosts, .1 and .2.
        QTest::newRow("/30") << "10.0.0.0/30"
                             << "10.0.0.0/30" << quint64(2) << "10.0.0.1"
                             << "10.0.0.2";
        QTest::newRow("/20") << "172.16.5.1/20"
                             << "172.16.0.0/20" << quint64(4094) << "172.16.0.1"
                             << "172.16.15.254";
        // Refused forms: empty text, no digits, an octet above 255, three or five octets, a prefix
        // above 32, an empty or negative prefix, trailing text, a leading zero in the prefix,
        // IPv6, a space before the slash and two slashes.
        for (const char* bad : {"", "abc", "256.1.1.1/24", "1.2.3/24", "1.2.3.4/33", "1.2.3.4/",
                                "1.2.3.4/-1", "1.2.3.4/24x", "1.2.3.4/024", "fe80::1/64",
                                "1.2.3.4 /24", "1.2.3.4/24/8", "1.2.3.4.5"})
            QTest::newRow(qPrintable(QStringLiteral("refused: \"%1\"").arg(bad)))
                << QString(bad) << QString() << quint64(0) << QString() << QString();
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QString, subnet);
        const std::optional<TSubnet> parsed = ParseSubnet(text);
        QCOMPARE(parsed.has_value(), !subnet.isEmpty());
        if (!parsed)
            return;
        QCOMPARE(parsed->ToString(), subnet);
        QTEST(parsed->HostCount(), "hosts");
        const QList<quint32> hosts = parsed->Hosts();
        // The enumerated list must agree with HostCount(); every accepted row has at least one
        // host, so first() and last() are valid.
        QCOMPARE(quint64(hosts.size()), parsed->HostCount());
        QTEST(Ipv4Text(hosts.first()), "first");
        QTEST(Ipv4Text(hosts.last()), "last");
    }

    // A prefix shorter than /24 is narrowed to the /24 that holds the address, and a longer one is
    // kept.
    void capped_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("prefixLength");
        QTest::addColumn<QString>("subnet");
        QTest::newRow("/8 to the /24 around") << "10.1.2.3" << 8 << "10.1.2.0/24";
        QTest::newRow("/16 to the /24 around") << "192.168.5.9" << 16 << "192.168.5.0/24";
        QTest::newRow("/24 kept") << "192.168.1.9" << 24 << "192.168.1.0/24";
        QTest::newRow("/28 kept") << "192.168.1.9" << 28 << "192.168.1.0/28";
        // A prefix of -1 counts as unknown and gets a /24.
        QTest::newRow("unknown prefix") << "192.168.1.9" << -1 << "192.168.1.0/24";
    }
    void capped() {
        QFETCH(QString, address);
        QFETCH(int, prefixLength);
        // A bare address parses as a /32, so its network is the address itself.
        const std::optional<TSubnet> one = ParseSubnet(address);
        QVERIFY(one);
        QTEST(CappedSubnet(one->network, prefixLength).ToString(), "subnet");
    }

    // The private ranges 10/8, 172.16/12 and 192.168/16, link-local 169.254 and loopback count as
    // local; public and multicast addresses do not.
    void localNetworkAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        QTest::newRow("10/8") << "10.20.30.40" << true;
        QTest::newRow("172.16/12") << "172.31.255.1" << true;
        // 172.16/12 covers 172.16 to 172.31, so 172.32 is the first address outside it.
        QTest::newRow("just past 172.16/12") << "172.32.0.1" << false;
        QTest::newRow("192.168/16") << "192.168.178.20" << true;
        QTest::newRow("link-local") << "169.254.10.1" << true;
        QTest::newRow("loopback") << "127.0.0.2" << true;
        QTest::newRow("public") << "8.8.8.8" << false;
        QTest::newRow("multicast") << "224.0.0.251" << false;
    }
    void localNetworkAddress() {
        QFETCH(QString, address);
        QTEST(IsLocalNetworkAddress(ParseSubnet(address)->network), "local");
    }

    // Two /20s hold more than one search asks: the addresses stop at the cap, without repeats.
    void scopeAddresses() {
        const TSearchScope scope({*ParseSubnet(QStringLiteral("10.0.0.0/20")),
                                  *ParseSubnet(QStringLiteral("10.0.0.0/24")),
                                  *ParseSubnet(QStringLiteral("10.1.0.0/20"))},
                                 false);
        QVERIFY(!scope.multicastDns);
        const QList<quint32> addresses = scope.ProbedAddresses();
        QCOMPARE(quint64(addresses.size()), kMaxSearchAddresses);
        QCOMPARE(Ipv4Text(addresses.first()), QStringLiteral("10.0.0.1"));
        QCOMPARE(Ipv4Text(addresses[4093]), QStringLiteral("10.0.15.254"));
        QCOMPARE(Ipv4Text(addresses[4094]), QStringLiteral("10.1.0.1"));
    }

    // A searchLimitMs of 0 asks for the limit worked out from the address count; any other value
    // is returned as given.
    void searchLimit_data() {
        QTest::addColumn<qsizetype>("addresses");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("limit");
        // Rounds of 64 probes of 1.5 s, one more for the mDNS candidates, then 3 s.
        QTest::newRow("nothing to probe") << qsizetype(0) << 0 << 2 * 1500 + 3000;
        // 254 addresses need 4 rounds of 64, and one more for the mDNS candidates makes 5: 5 ×
        // 1500 + 3000 = 10500 ms. With no addresses at all the expected limit still counts 2
        // rounds, 6000 ms.
        QTest::newRow("a /24") << qsizetype(254) << 0 << 5 * 1500 + 3000;
        QTest::newRow("given") << qsizetype(254) << 4000 << 4000;
    }
    void searchLimit() {
        QFETCH(qsizetype, addresses);
        QFETCH(int, given);
        // A default scope, with only the time limit set from the row.
        TSearchScope scope;
        scope.searchLimitMs = given;
        QTEST(scope.SearchLimitMs(addresses), "limit");
    }
};

QTEST_GUILESS_MAIN(TestSubnetRange)
#include "tst_SubnetRange.moc"
