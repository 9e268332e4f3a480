#pragma once

// IPv4 subnets to search: "192.168.1.0/24" parsed, the PC's own subnets (each at most a /24:
// for a wider one, the /24 around the PC's address), and the host addresses a subnet holds.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

struct TSubnet {
    quint32 network = 0; // the address with the host bits cleared
    int prefixLength = 32;

    // The host addresses: the network and broadcast addresses left out, except in a /31 and a
    // /32, whose every address is a host. At most the first `limit` of them.
    QList<quint32> Hosts(quint64 limit = 1u << 16) const;
    quint64 HostCount() const;
    QString ToString() const; // "192.168.1.0/24"

    friend bool operator==(const TSubnet&, const TSubnet&) = default;
};

// "192.168.1.0/24", "10.0.0.7/16" (the host bits are cleared) or a single address ("/32").
// Nothing for anything else: an IPv6 address, a prefix over 32, stray characters.
std::optional<TSubnet> ParseSubnet(const QString& text);

// The subnet of an address with its prefix, narrowed to the /24 around the address when wider.
TSubnet CappedSubnet(quint32 address, int prefixLength);

// The IPv4 subnets of the PC's interfaces that are up, loopback left out, each capped as
// above, without repeats.
QList<TSubnet> LocalSubnets();

QString Ipv4Text(quint32 address);

// An address a receiver in a home can have: private (10/8, 172.16/12, 192.168/16), link-local
// (169.254/16) or loopback. A multicast DNS answer naming any other address is not followed,
// so that no announcement on the network can send the search's requests elsewhere.
bool IsLocalNetworkAddress(quint32 address);
