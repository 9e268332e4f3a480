// The scope's derived values: the addresses probed and the search's overall time limit.

#include "receiver/discovery/SearchScope.h"

#include <QSet>

TSearchScope::TSearchScope(QList<TSubnet> onlySubnets, bool withMulticastDns)
    : localSubnets(false)
    , subnets(std::move(onlySubnets))
    , multicastDns(withMulticastDns) {}

QList<TSubnet> TSearchScope::ProbedSubnets() const {
    QList<TSubnet> all = subnets;
    if (localSubnets) {
        for (const TSubnet& subnet : LocalSubnets()) {
            if (!all.contains(subnet))
                all.append(subnet);
        }
    }
    return all;
}

QList<quint32> TSearchScope::ProbedAddresses() const {
    QList<quint32> addresses;
    QSet<quint32> seen;
    for (const TSubnet& subnet : ProbedSubnets()) {
        const quint64 room = kMaxSearchAddresses - quint64(addresses.size());
        for (const quint32 address : subnet.Hosts(room)) {
            if (!seen.contains(address)) {
                seen.insert(address);
                addresses.append(address);
            }
        }
        if (quint64(addresses.size()) >= kMaxSearchAddresses)
            break;
    }
    return addresses;
}

int TSearchScope::SearchLimitMs(qsizetype addressCount) const {
    if (searchLimitMs > 0)
        return searchLimitMs;
    const int parallel = qMax(1, parallelProbes);
    const qsizetype rounds = qMax<qsizetype>(1, (addressCount + parallel - 1) / parallel);
    // An mDNS candidate is asked after the browse found it: one more round for it.
    return int(qMin<qsizetype>(rounds + 1, 1000)) * probeTimeoutMs + graceMs;
}
