#pragma once

// Where and how long a search for receivers looks: which subnets are probed on the web port,
// whether multicast DNS is asked, and the time limits. The default is the whole local search;
// the command line's --subnet and the tests narrow it.

#include "receiver/discovery/SubnetRange.h"

#include <QList>
#include <QtGlobal>

// More addresses than this are not probed in one search (a /20).
constexpr quint64 kMaxSearchAddresses = 4096;

struct TSearchScope {
    bool localSubnets = true;  // the PC's own subnets (each at most a /24)
    QList<TSubnet> subnets;    // probed as well (or instead, with localSubnets off)
    bool multicastDns = true;  // browse for _e2stream._tcp and _http._tcp
    quint16 webPort = 80;      // the port the subnet probe asks
    int probeTimeoutMs = 1500; // one about request
    int parallelProbes = 64;   // requests in flight at once
    int mdnsBrowseMs = 3000;   // how long the browse may still bring candidates
    int graceMs = 3000;        // what the whole search may take beyond one probe round
    int searchLimitMs = 0;     // the whole search; 0: one probe round plus the grace

    // The default search: the PC's subnets and multicast DNS.
    TSearchScope() = default;
    // Only the given subnets, multicast DNS on or off (the demo: 127.0.0.0/24, no mDNS).
    TSearchScope(QList<TSubnet> onlySubnets, bool withMulticastDns);

    // The subnets probed: the given ones and, when asked, the PC's own, without repeats.
    QList<TSubnet> ProbedSubnets() const;
    // Their host addresses, the first kMaxSearchAddresses of them.
    QList<quint32> ProbedAddresses() const;
    // How long the whole search may take for this many addresses.
    int SearchLimitMs(qsizetype addressCount) const;
};
