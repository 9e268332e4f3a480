#pragma once

// Turns the socket's Proto, Port and Addr texts into numbers, the way the asynchronous socket
// resolves them at connect. Each function raises ESocketException with the user-facing text on
// failure. Name lookup is synchronous.

#include <QString>
#include <cstdint>

struct TResolvedProto {
    int number = 6;   // IPPROTO_TCP
    int sockType = 0; // SOCK_STREAM, SOCK_DGRAM or SOCK_RAW
};

// "tcp" (6), "udp" (17), "raw" (255), a decimal number, or a name from the protocol database.
TResolvedProto ResolveProto(const QString& proto);

// A decimal port (a leading digit means a number) or a service name looked up for the
// protocol. Returns the port in host byte order.
std::uint16_t ResolvePort(const QString& port, const QString& proto, int protoNumber);

// A dotted IPv4 address, or a host name looked up by name (IPv4 only). Returns the address in
// network byte order.
std::uint32_t ResolveAddr(const QString& host);
