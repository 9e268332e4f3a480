// The about request: the body is collected as it arrives so that an oversized one is cut off
// at the cap instead of being held whole, and the time limit is our own timer so that a host
// that never answers the connect ends on time as well.

#include "receiver/discovery/AboutRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

TAboutRequest::TAboutRequest(QNetworkAccessManager& manager, QString address, quint16 port,
                             int timeoutMs, bool tryWebAbout, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_address(std::move(address))
    , m_port(port)
    , m_timeoutMs(timeoutMs)
    , m_tryWebAbout(tryWebAbout) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort(); // finished() follows with an error
    });
}

TAboutRequest::~TAboutRequest() {
    Abort();
}

void TAboutRequest::Start() {
    Get(QStringLiteral("/api/about"));
}

void TAboutRequest::Abort() {
    m_limit.stop();
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TAboutRequest::Get(const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address);
    url.setPort(m_port);
    url.setPath(path);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json, text/xml;q=0.9, */*;q=0.1");
    m_body.clear();
    m_tooLarge = false;
    m_reply = m_manager.get(request);
    m_reply->setReadBufferSize(64 * 1024);
    connect(m_reply, &QNetworkReply::readyRead, this, &TAboutRequest::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TAboutRequest::OnFinished);
    m_limit.start(m_timeoutMs);
}

void TAboutRequest::OnReadyRead() {
    if (!m_reply)
        return;
    if (!m_reply->isOpen())
        return;
    m_body += m_reply->read(kMaxAboutBytes + 1 - m_body.size());
    if (m_body.size() > kMaxAboutBytes) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void TAboutRequest::OnFinished() {
    if (!m_reply)
        return;
    OnReadyRead();
    const bool ok = m_reply->error() == QNetworkReply::NoError && !m_tooLarge &&
                    m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    const bool answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    m_reply->deleteLater();
    m_reply = nullptr;
    m_limit.stop();
    std::optional<TAboutFacts> facts;
    if (ok)
        facts = m_askingWebAbout ? ParseWebAbout(m_body) : ParseApiAbout(m_body);
    // A web server that answered /api/about without a receiver's answer may still be an older
    // receiver's web interface; a host that did not answer at all is asked nothing more.
    if (!facts && answered && !m_tooLarge && m_tryWebAbout && !m_askingWebAbout) {
        m_askingWebAbout = true;
        Get(QStringLiteral("/web/about"));
        return;
    }
    Finish(facts);
}

void TAboutRequest::Finish(const std::optional<TAboutFacts>& facts) {
    emit done(facts);
}
