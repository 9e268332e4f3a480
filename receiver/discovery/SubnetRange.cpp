// Subnet arithmetic on host-order IPv4 addresses, and the PC's own subnets from Qt's list of
// network interfaces.

#include "receiver/discovery/SubnetRange.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace {

// Local subnets wider than this are narrowed to it, so an interface on a /16 adds 254 addresses to
// the sweep rather than 65534.
constexpr int kWidestLocalPrefix = 24;

quint32 Mask(int prefixLength) {
    // Shifting a 32-bit value by 32 is undefined in C++, so a /0 gets its all-zero mask directly;
    // a /24 gives 0xFFFFFF00.
    return prefixLength == 0 ? 0 : ~quint32(0) << (32 - prefixLength);
}

std::optional<quint32> ParseIpv4(const QString& text) {
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    quint32 address = 0;
    for (int part = 1; part <= 4; ++part) {
        const uint value = match.captured(part).toUInt();
        if (value > 255)
            return std::nullopt;
        address = (address << 8) | value;
    }
    return address;
}

} // namespace

quint64 TSubnet::HostCount() const {
    const quint64 all = quint64(1) << (32 - prefixLength);
    // A /24 has 256 addresses less the network and broadcast ones, 254; a /31 keeps both of its 2
    // and a /32 its 1. The 64-bit shift keeps a /0 at 2^32 without overflow.
    return prefixLength >= 31 ? all : all - 2;
}

QList<quint32> TSubnet::Hosts(quint64 limit) const {
    QList<quint32> hosts;
    const quint64 count = qMin(HostCount(), limit);
    hosts.reserve(qsizetype(count));
    const quint32 first = prefixLength >= 31 ? network : network + 1;
    for (quint64 i = 0; i < count; ++i)
        hosts.append(first + quint32(i));
    return hosts;
}

QString TSubnet::ToString() const {
    return Ipv4Text(network) + QLatin1Char('/') + QString::number(prefixLength);
}

std::optional<TSubnet> ParseSubnet(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    const std::optional<quint32> address = ParseIpv4(slash < 0 ? trimmed : trimmed.left(slash));
    if (!address)
        return std::nullopt;
    int prefixLength = 32;
    if (slash >= 0) {
        static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
        const QString prefix = trimmed.mid(slash + 1);
        // The prefix must be one or two digits and at most 32, so "/", "/033" and "/40" all fail.
        if (!digits.match(prefix).hasMatch() || prefix.toInt() > 32)
            return std::nullopt;
        prefixLength = prefix.toInt();
    }
    return TSubnet{*address & Mask(prefixLength), prefixLength};
}

TSubnet CappedSubnet(quint32 address, int prefixLength) {
    const int length = qBound(kWidestLocalPrefix, prefixLength, 32);
    return TSubnet{address & Mask(length), length};
}

QList<TSubnet> LocalSubnets() {
    QList<TSubnet> subnets;
    const auto flagsNeeded = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        // An interface must be both up and running; loopback interfaces are skipped, and so are
        // loopback addresses on other interfaces.
        if ((interface.flags() & flagsNeeded) != flagsNeeded ||
            interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.ip().isLoopback())
                continue;
            const TSubnet subnet = CappedSubnet(entry.ip().toIPv4Address(), entry.prefixLength());
            if (!subnets.contains(subnet))
                subnets.append(subnet);
        }
    }
    return subnets;
}

bool IsLocalNetworkAddress(quint32 address) {
    const auto within = [address](quint32 network, int prefixLength) {
        return (address & Mask(prefixLength)) == network;
    };
    // The constants are the header's ranges as host-order network addresses, each compared under
    // its own mask.
    return within(0x0A000000, 8) || within(0xAC100000, 12) || within(0xC0A80000, 16) ||
           within(0xA9FE0000, 16) || within(0x7F000000, 8);
}

QString Ipv4Text(quint32 address) {
    return QHostAddress(address).toString();
}
