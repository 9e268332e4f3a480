// The browse through Windows' DNS-SD functions (DnsServiceBrowse, DnsServiceResolve; Windows
// 10 and later). They are looked up in dnsapi.dll at run time, not imported: a system without
// them (older Windows, Wine) must still start the program, and the browse then only says it
// is unavailable. Their callbacks arrive on threads of the system; they go through a small
// shared context that forwards to the browser's thread while the browser lives, and that is
// freed when the last outstanding operation has called back after the browser was gone.

#include "receiver/discovery/MdnsBrowser.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QtEndian>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// windns.h needs the types of windows.h first.
// clang-format off
#include <windows.h>
#include <windns.h>
// clang-format on

namespace {

// DNS_REQUEST_PENDING of the Windows SDK (winerror.h), which mingw-w64 lacks: the request was
// taken and its callback will follow.
constexpr DNS_STATUS kRequestPending = 9506;

using TBrowse = DNS_STATUS(WINAPI*)(PDNS_SERVICE_BROWSE_REQUEST, PDNS_SERVICE_CANCEL);
using TResolve = DNS_STATUS(WINAPI*)(PDNS_SERVICE_RESOLVE_REQUEST, PDNS_SERVICE_CANCEL);
using TCancel = DNS_STATUS(WINAPI*)(PDNS_SERVICE_CANCEL);
using TFreeInstance = VOID(WINAPI*)(PDNS_SERVICE_INSTANCE);

struct TDnsSd {
    TBrowse browse = nullptr;
    TCancel browseCancel = nullptr;
    TResolve resolve = nullptr;
    TFreeInstance freeInstance = nullptr;

    bool Complete() const { return browse && browseCancel && resolve && freeInstance; }
};

template <typename T> T Function(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

TDnsSd LoadDnsSd() {
    TDnsSd functions;
    const HMODULE module = LoadLibraryW(L"dnsapi.dll");
    if (!module)
        return functions;
    functions.browse = Function<TBrowse>(module, "DnsServiceBrowse");
    functions.browseCancel = Function<TCancel>(module, "DnsServiceBrowseCancel");
    functions.resolve = Function<TResolve>(module, "DnsServiceResolve");
    functions.freeInstance = Function<TFreeInstance>(module, "DnsServiceFreeInstance");
    return functions;
}

class TWindowsBrowser;

// What the system's callbacks reach: the browser while it lives, and the count of operations
// that may still call back.
struct TContext {
    std::mutex lock;
    TWindowsBrowser* browser = nullptr;
    int outstanding = 0;
    TDnsSd dnsSd;
    QString type;
};

void Release(TContext* context) {
    bool last = false;
    {
        std::lock_guard<std::mutex> guard(context->lock);
        last = --context->outstanding == 0 && !context->browser;
    }
    if (last)
        delete context;
}

class TWindowsBrowser : public TMdnsBrowser {
public:
    TWindowsBrowser() = default;
    ~TWindowsBrowser() override;

    void Start() override;
    void Post(const TMdnsCandidate& found) {
        QMetaObject::invokeMethod(
            this, [this, found] { emit candidate(found); }, Qt::QueuedConnection);
    }

private:
    void Browse(const char* type);

    TDnsSd m_dnsSd;
    std::vector<std::pair<TContext*, DNS_SERVICE_CANCEL>> m_browses;
};

void WINAPI OnResolved(DWORD status, PVOID pointer, PDNS_SERVICE_INSTANCE instance) {
    auto* context = static_cast<TContext*>(pointer);
    if (status == ERROR_SUCCESS && instance && instance->ip4Address) {
        // The address is in network byte order.
        const QHostAddress address(qFromBigEndian<quint32>(*instance->ip4Address));
        QString name = QString::fromWCharArray(instance->pszInstanceName);
        name = name.left(name.indexOf(QLatin1Char('.')));
        const bool stream = context->type == QLatin1String(kStreamServiceType);
        std::lock_guard<std::mutex> guard(context->lock);
        if (context->browser)
            context->browser->Post(
                {stream ? TMdnsCandidate::ckStreamServer : TMdnsCandidate::ckWebInterface, name,
                 address.toString(), instance->wPort});
    }
    if (instance)
        context->dnsSd.freeInstance(instance);
    Release(context);
}

void ResolveEach(TContext* context, PDNS_RECORD records) {
    for (PDNS_RECORD record = records; record; record = record->pNext) {
        if (record->wType != DNS_TYPE_PTR || !record->Data.PTR.pNameHost)
            continue;
        DNS_SERVICE_RESOLVE_REQUEST request{};
        request.Version = DNS_QUERY_REQUEST_VERSION1;
        request.QueryName = record->Data.PTR.pNameHost;
        request.pResolveCompletionCallback = &OnResolved;
        request.pQueryContext = context;
        DNS_SERVICE_CANCEL cancel{};
        {
            std::lock_guard<std::mutex> guard(context->lock);
            ++context->outstanding;
        }
        if (context->dnsSd.resolve(&request, &cancel) != kRequestPending)
            Release(context);
    }
}

void WINAPI OnBrowsed(DWORD status, PVOID pointer, PDNS_RECORD records) {
    auto* context = static_cast<TContext*>(pointer);
    if (status == ERROR_SUCCESS)
        ResolveEach(context, records);
    if (records)
        DnsRecordListFree(records, DnsFreeRecordList);
    if (status != ERROR_SUCCESS)
        Release(context); // the browse has ended (cancelled or failed)
}

TWindowsBrowser::~TWindowsBrowser() {
    for (auto& [context, cancel] : m_browses) {
        {
            std::lock_guard<std::mutex> guard(context->lock);
            context->browser = nullptr;
        }
        m_dnsSd.browseCancel(&cancel);
        Release(context); // the browser's own hold
    }
}

void TWindowsBrowser::Start() {
    m_dnsSd = LoadDnsSd();
    if (!m_dnsSd.Complete()) {
        emit unavailable(QStringLiteral("mDNS: this system has no DNS-SD browse (dnsapi); "
                                        "only the subnet is searched"));
        return;
    }
    Browse(kStreamServiceType);
    Browse(kWebServiceType);
}

void TWindowsBrowser::Browse(const char* type) {
    auto* context = new TContext;
    context->browser = this;
    context->outstanding = 2; // the browser's hold and the browse's
    context->dnsSd = m_dnsSd;
    context->type = QLatin1String(type);
    const std::wstring query = (QLatin1String(type) + QStringLiteral(".local")).toStdWString();
    DNS_SERVICE_BROWSE_REQUEST request{};
    request.Version = DNS_QUERY_REQUEST_VERSION1;
    request.QueryName = query.c_str();
    request.pBrowseCallback = &OnBrowsed;
    request.pQueryContext = context;
    DNS_SERVICE_CANCEL cancel{};
    const DNS_STATUS status = m_dnsSd.browse(&request, &cancel);
    if (status != kRequestPending) {
        delete context;
        emit unavailable(QStringLiteral("mDNS: browsing for %1 failed (error %2)")
                             .arg(QLatin1String(type))
                             .arg(status));
        return;
    }
    m_browses.emplace_back(context, cancel);
}

} // namespace

std::unique_ptr<TMdnsBrowser> MakeMdnsBrowser() {
    return std::make_unique<TWindowsBrowser>();
}
