/*
 * Turns the Proto, Port and Addr texts into a protocol number and socket type, a host-order port
 * and a network-order IPv4 address. Numeric forms are parsed locally; only names go to the system
 * databases (getprotobyname, getservbyname, getaddrinfo), after StartSocketsOnce. Every failure
 * leaves through Fail as an ESocketException carrying the message text and a Windows Sockets error
 * number.
 */
#include "terminal/socket/SocketResolver.h"

#include "net/SocketErrors.h"
#include "net/SocketStartup.h"
#include "terminal/socket/SocketException.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif
#include <cstring>

namespace {

[[noreturn]] void Fail(const QString& text, int code) {
    throw ESocketException(text, code);
}

// Only the first character is checked, so "80abc" is taken as a number and its trailing text is
// ignored.
bool StartsWithDigit(const QString& s) {
    return !s.isEmpty() && s.front().isDigit();
}

// The leading decimal digits of a text, as a number capped just above `limit`.
long LeadingNumber(const QString& s, long limit) {
    long value = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Capping stops long digit runs from overflowing. For example, "70000" with limit 65535
        // goes 7, 70, 700, 7000, then 70000, which exceeds the limit and returns 65536.
        if (value > limit)
            return limit + 1;
    }
    return value;
}

bool IsDottedForm(const QString& s) {
    // This accepts only digits and dots. Malformed text such as "1.2.3" passes here and is
    // rejected later by inet_pton.
    for (const QChar c : s) {
        if (!(c.isDigit() || c == u'.'))
            return false;
    }
    return true;
}

// The result is the error's description followed by the number in brackets, as in "text (#code)".
QString Described(int code) {
    return SocketErrorDesc(code) + QStringLiteral(" (#") + QString::number(code) + u')';
}

// Any protocol other than TCP and UDP gets a raw socket, including protocols found in the
// database.
int SockTypeFor(int protoNumber) {
    if (protoNumber == IPPROTO_TCP)
        return SOCK_STREAM;
    if (protoNumber == IPPROTO_UDP)
        return SOCK_DGRAM;
    return SOCK_RAW;
}

} // namespace

TResolvedProto ResolveProto(const QString& proto) {
    if (proto.isEmpty())
        Fail(QStringLiteral("Winsock Resolve Proto: Invalid Protocol."), wsa::InvalidArgument);
    int number = 0;
    const QString name = proto.toLower();
    if (StartsWithDigit(proto)) {
        // There is no range error here: "300" goes 3, 30, 300 past the limit of 255 and yields
        // 256.
        number = static_cast<int>(LeadingNumber(proto, 255));
    } else if (name == u"tcp") {
        number = IPPROTO_TCP;
    } else if (name == u"udp") {
        number = IPPROTO_UDP;
    } else if (name == u"raw") {
        number = IPPROTO_RAW;
    } else {
        StartSocketsOnce(); // a failed start shows as the lookup's own error
        // The lookup uses the lower-cased name, while the error message shows the text as given.
        const protoent* entry = getprotobyname(name.toLocal8Bit().constData());
        if (!entry) {
            Fail(QStringLiteral("Winsock Resolve Proto: Cannot convert protocol '") + proto +
                     QStringLiteral("' - ") + Described(wsa::NoData),
                 wsa::NoData);
        }
        number = entry->p_proto;
    }
    return {number, SockTypeFor(number)};
}

std::uint16_t ResolvePort(const QString& port, const QString& proto, int protoNumber) {
    if (port.isEmpty())
        Fail(QStringLiteral("Winsock Resolve Port: Invalid Port."), wsa::InvalidArgument);
    if (proto.isEmpty())
        Fail(QStringLiteral("Winsock Resolve Port: Invalid Proto."), wsa::InvalidArgument);
    if (StartsWithDigit(port)) {
        // "70000" comes back as 65536 and fails, while "0" is accepted.
        const long number = LeadingNumber(port, 65535);
        if (number > 65535)
            Fail(QStringLiteral("Winsock Resolve Port: Invalid Port."), wsa::InvalidArgument);
        return static_cast<std::uint16_t>(number);
    }
    // Only UDP looks up a UDP service; every other protocol number looks up the TCP one.
    const char* protoName = protoNumber == IPPROTO_UDP ? "udp" : "tcp";
    StartSocketsOnce();
    const servent* entry = getservbyname(port.toLocal8Bit().constData(), protoName);
    if (!entry) {
        Fail(QStringLiteral("Winsock Resolve Port: Cannot convert port '") + port +
                 QStringLiteral("' - ") + Described(wsa::NoData),
             wsa::NoData);
    }
    // s_port holds the port in network order, so ntohs turns it into host order.
    return ntohs(static_cast<std::uint16_t>(entry->s_port));
}

std::uint32_t ResolveAddr(const QString& host) {
    const QByteArray text = host.toLocal8Bit();
    if (host.isEmpty()) {
        Fail(QStringLiteral("Winsock Resolve Host: '") + host +
                 QStringLiteral("' Invalid Hostname."),
             wsa::InvalidArgument);
    }
    if (IsDottedForm(host)) {
        in_addr address{};
        if (inet_pton(AF_INET, text.constData(), &address) != 1) {
            Fail(QStringLiteral("Winsock Resolve Host: '") + host +
                     QStringLiteral("' Invalid IP address."),
                 wsa::InvalidArgument);
        }
        return address.s_addr;
    }
    StartSocketsOnce();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Fixing the socket type keeps getaddrinfo from returning one entry per socket type for each
    // address.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(text.constData(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        // getaddrinfo reports its own codes, not errno, so they get a separate mapping.
        const int code = WinsockErrorFromResolver(rc);
        Fail(QStringLiteral("Winsock Resolve Host: Cannot convert host address '") + host +
                 QStringLiteral("' - ") + Described(code),
             code);
    }
    // Only the first result is used, and the AF_INET hint makes it a sockaddr_in. The address is
    // copied out before freeaddrinfo releases the list.
    const std::uint32_t address =
        reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}
