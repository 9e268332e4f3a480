#pragma once

// Multicast DNS browsing for receivers, behind one small interface: the stream server
// (_e2stream._tcp, the instance named after the box) and web interfaces (_http._tcp). Each
// resolved IPv4 instance comes out through candidate() on the Qt thread; a browse that cannot
// run (no avahi-daemon, no DNS-SD in the system) says why through unavailable() and finds
// nothing. MakeMdnsBrowser() picks the system's implementation at build time: Avahi's client
// library on Linux, the DNS-SD functions of dnsapi on Windows.

#include <QObject>
#include <QString>
#include <memory>

struct TMdnsCandidate {
    enum TKind { ckStreamServer, ckWebInterface };
    TKind kind = ckStreamServer;
    QString name;    // the instance name
    QString address; // dotted IPv4
    quint16 port = 0;

    friend bool operator==(const TMdnsCandidate&, const TMdnsCandidate&) = default;
};

class TMdnsBrowser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TMdnsBrowser() override = default;

    // Starts browsing; goes on until the browser is destroyed.
    virtual void Start() = 0;

signals:
    void candidate(const TMdnsCandidate& candidate);
    void unavailable(const QString& reason);
};

std::unique_ptr<TMdnsBrowser> MakeMdnsBrowser();

// The service types browsed for.
inline const char* const kStreamServiceType = "_e2stream._tcp";
inline const char* const kWebServiceType = "_http._tcp";
