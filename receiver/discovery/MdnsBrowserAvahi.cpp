// The browse through Avahi's client library, which asks the system's avahi-daemon over D-Bus.
// Avahi runs its own poll loop in a thread of its own (avahi_threaded_poll): its callbacks
// only copy what they were given and queue it to the browser's thread, so nothing of Avahi
// is touched from Qt's side except under the poll's lock. This is shorter and less error-prone
// than an AvahiPoll adapter over QSocketNotifier and QTimer, and a slow daemon never blocks
// the window.

#include "receiver/discovery/MdnsBrowser.h"

#include <QMetaObject>
#include <QPointer>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

namespace {

class TAvahiBrowser : public TMdnsBrowser {
public:
    using TMdnsBrowser::TMdnsBrowser;
    ~TAvahiBrowser() override;

    void Start() override;

private:
    static void OnClient(AvahiClient*, AvahiClientState state, void* self);
    static void OnBrowse(AvahiServiceBrowser* browser, AvahiIfIndex interface,
                         AvahiProtocol protocol, AvahiBrowserEvent event, const char* name,
                         const char* type, const char* domain, AvahiLookupResultFlags, void* self);
    static void OnResolve(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                          AvahiResolverEvent event, const char* name, const char* type, const char*,
                          const char*, const AvahiAddress* address, uint16_t port, AvahiStringList*,
                          AvahiLookupResultFlags, void* self);
    void Post(const TMdnsCandidate& found);
    void PostUnavailable(const QString& reason);
    void Browse(const char* type);

    AvahiThreadedPoll* m_poll = nullptr;
    AvahiClient* m_client = nullptr;
};

TAvahiBrowser::~TAvahiBrowser() {
    if (m_poll)
        avahi_threaded_poll_stop(m_poll); // joins the thread: no callback runs after this
    if (m_client)
        avahi_client_free(m_client); // frees its browsers and resolvers
    if (m_poll)
        avahi_threaded_poll_free(m_poll);
}

void TAvahiBrowser::Start() {
    m_poll = avahi_threaded_poll_new();
    if (!m_poll) {
        emit unavailable(QStringLiteral("mDNS: the Avahi poll could not be made"));
        return;
    }
    int error = 0;
    // Without AVAHI_CLIENT_NO_FAIL a missing daemon fails here at once instead of waiting.
    m_client = avahi_client_new(avahi_threaded_poll_get(m_poll), AvahiClientFlags(0),
                                &TAvahiBrowser::OnClient, this, &error);
    if (!m_client) {
        emit unavailable(QStringLiteral("mDNS: no avahi-daemon to ask (%1); only the subnet "
                                        "is searched")
                             .arg(QString::fromUtf8(avahi_strerror(error))));
        return;
    }
    Browse(kStreamServiceType);
    Browse(kWebServiceType);
    avahi_threaded_poll_start(m_poll);
}

void TAvahiBrowser::Browse(const char* type) {
    if (!avahi_service_browser_new(m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type, nullptr,
                                   AvahiLookupFlags(0), &TAvahiBrowser::OnBrowse, this))
        emit unavailable(QStringLiteral("mDNS: browsing for %1 failed (%2)")
                             .arg(QLatin1String(type),
                                  QString::fromUtf8(avahi_strerror(avahi_client_errno(m_client)))));
}

void TAvahiBrowser::OnClient(AvahiClient*, AvahiClientState state, void* self) {
    if (state == AVAHI_CLIENT_FAILURE)
        static_cast<TAvahiBrowser*>(self)->PostUnavailable(
            QStringLiteral("mDNS: the connection to avahi-daemon was lost"));
}

void TAvahiBrowser::OnBrowse(AvahiServiceBrowser* browser, AvahiIfIndex interface,
                             AvahiProtocol protocol, AvahiBrowserEvent event, const char* name,
                             const char* type, const char* domain, AvahiLookupResultFlags,
                             void* self) {
    if (event == AVAHI_BROWSER_FAILURE) { // the event names no type then
        AvahiClient* client = avahi_service_browser_get_client(browser);
        static_cast<TAvahiBrowser*>(self)->PostUnavailable(
            QStringLiteral("mDNS: the browse failed (%1)")
                .arg(QString::fromUtf8(avahi_strerror(avahi_client_errno(client)))));
        return;
    }
    if (event != AVAHI_BROWSER_NEW)
        return;
    // The resolver is freed in OnResolve, or with the client.
    avahi_service_resolver_new(avahi_service_browser_get_client(browser), interface, protocol, name,
                               type, domain, AVAHI_PROTO_INET, AvahiLookupFlags(0),
                               &TAvahiBrowser::OnResolve, self);
}

void TAvahiBrowser::OnResolve(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                              AvahiResolverEvent event, const char* name, const char* type,
                              const char*, const char*, const AvahiAddress* address, uint16_t port,
                              AvahiStringList*, AvahiLookupResultFlags, void* self) {
    if (event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        const bool stream = qstrcmp(type, kStreamServiceType) == 0;
        static_cast<TAvahiBrowser*>(self)->Post(
            {stream ? TMdnsCandidate::ckStreamServer : TMdnsCandidate::ckWebInterface,
             QString::fromUtf8(name), QString::fromLatin1(text), port});
    }
    avahi_service_resolver_free(resolver);
}

// Called on Avahi's thread: the copy travels to the browser's thread in a queued call, which
// is dropped when the browser is gone by then.
void TAvahiBrowser::Post(const TMdnsCandidate& found) {
    QMetaObject::invokeMethod(
        this, [this, found] { emit candidate(found); }, Qt::QueuedConnection);
}

void TAvahiBrowser::PostUnavailable(const QString& reason) {
    QMetaObject::invokeMethod(
        this, [this, reason] { emit unavailable(reason); }, Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<TMdnsBrowser> MakeMdnsBrowser() {
    return std::make_unique<TAvahiBrowser>();
}
