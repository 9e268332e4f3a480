/*
 * Builds the reload URL from the saved host and port, sends one GET through a private
 * QNetworkAccessManager with no proxy and a one-time credential answer, and waits for the reply
 * through the input-blocking wait. The wait ends when the reply finishes or holds more than
 * kMaxAnswerBytes. A timeout or an oversized answer aborts the reply. A finished reply is then
 * sorted into an outcome: network and HTTP errors go through FromNetworkError, and a body goes
 * through FromAnswer over ParseSimpleXmlResult, where e2state decides between reloaded and
 * refused.
 */
#include "receiver/ServiceListReload.h"

#include "receiver/InputBlockingWait.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <memory>

namespace {

// An answer larger than this is no reload result; the rest is not read.
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

std::optional<QUrl> ReloadUrl(const TWebInterfaceAddress& address) {
    bool isNumber = false;
    // The port is the text as typed, so toUInt fails on letters or an empty field and gives no
    // URL; 0 and values such as 70000 are outside the TCP range and are refused too.
    const uint port = address.port.toUInt(&isNumber);
    if (!isNumber || port == 0 || port > 65535)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(address.host);
    url.setPort(static_cast<int>(port));
    url.setPath(QStringLiteral("/web/servicelistreload"));
    url.setQuery(QStringLiteral("mode=0"));
    return url;
}

QString Where(const QUrl& url) {
    return url.host() + u':' + QString::number(url.port());
}

// Credentials go out once; asked again, the receiver refused them and the request ends
// with an authentication error instead of asking forever.
void AnswerAuthentication(QNetworkAccessManager& manager, const TWebInterfaceAddress& address) {
    // The counter is shared by every copy of the lambda, so its value lasts from one signal to the
    // next; each reload has its own manager, so the count starts at 0 each time.
    auto asked = std::make_shared<int>(0);
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, &manager,
                     [address, asked](QNetworkReply*, QAuthenticator* authenticator) {
                         // On the first call the counter reads 0, becomes 1, and the credentials
                         // are set. A second call reads 1 and leaves the authenticator untouched,
                         // so Qt ends the reply with AuthenticationRequiredError.
                         if ((*asked)++ > 0)
                             return;
                         authenticator->setUser(address.user);
                         authenticator->setPassword(address.password);
                     });
}

TReloadResult Failure(TReloadOutcome outcome, const QString& reason) {
    return {outcome, reason};
}

TReloadResult FromNetworkError(const QNetworkReply& reply, const QUrl& url) {
    // Refused connections and unknown hosts are sorted out before the HTTP status is read, since
    // nothing answered at that address; a 401 is also handled here and never reaches the status
    // check below.
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return Failure(TReloadOutcome::roNotReached,
                       QStringLiteral("no web interface answers at ") + Where(url) +
                           QStringLiteral(" (") + reply.errorString() + u')');
    case QNetworkReply::AuthenticationRequiredError:
        return Failure(TReloadOutcome::roNotAuthorised,
                       QStringLiteral("the web interface refused the user name and password"));
    default:
        break;
    }
    // Any other error that still carries an HTTP status, such as 404, means a server answered, so
    // it counts as a failure rather than as not reached; without a status, the interface counts as
    // unreached.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return Failure(TReloadOutcome::roFailed,
                       QStringLiteral("the web interface answered HTTP ") +
                           QString::number(status.toInt()) + u' ' +
                           reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    return Failure(TReloadOutcome::roNotReached, QStringLiteral("the web interface at ") +
                                                     Where(url) + QStringLiteral(" failed: ") +
                                                     reply.errorString());
}

TReloadResult FromAnswer(const QByteArray& body) {
    // Only e2state decides the outcome; e2statetext only adds detail to the reason given for a
    // refusal.
    const std::optional<TSimpleXmlResult> result = ParseSimpleXmlResult(body);
    if (!result)
        return Failure(TReloadOutcome::roFailed,
                       QStringLiteral("the web interface gave no reload result"));
    if (result->state)
        return {TReloadOutcome::roReloaded, {}};
    QString reason = QStringLiteral("the receiver answered False");
    if (!result->text.isEmpty())
        reason += QStringLiteral(" (") + result->text + u')';
    return Failure(TReloadOutcome::roRefused, reason);
}

} // namespace

std::optional<TSimpleXmlResult> ParseSimpleXmlResult(const QByteArray& body) {
    QXmlStreamReader xml(body);
    std::optional<bool> state;
    QString text;
    // Every start element in the body is visited, and a later e2state or e2statetext overwrites an
    // earlier one. An e2state other than True or False (in any letter case) keeps the previous
    // value. On malformed XML, atEnd turns true at the error, so whatever was read before it still
    // counts.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("e2state")) {
            const QString value = xml.readElementText().trimmed();
            if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                state = true;
            else if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                state = false;
        } else if (xml.name() == QLatin1String("e2statetext")) {
            text = xml.readElementText().trimmed();
        }
    }
    if (!state)
        return std::nullopt;
    return TSimpleXmlResult{*state, text};
}

TReloadResult ReloadServiceLists(const TWebInterfaceAddress& address, int timeLimitMs) {
    const std::optional<QUrl> url = ReloadUrl(address);
    if (!url)
        return Failure(TReloadOutcome::roNotReached, QStringLiteral("the WebControl port \"") +
                                                         address.port +
                                                         QStringLiteral("\" is not a port number"));
    QNetworkAccessManager manager;
    // The receiver is on the local network: a proxy set for the internet has no business here.
    manager.setProxy(QNetworkProxy::NoProxy);
    AnswerAuthentication(manager, address);
    // The reply is declared after the manager, so it is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(*url)));
    const auto answered = [&] {
        // bytesAvailable counts data that has arrived but not been read; past 64 KiB the wait
        // stops early instead of buffering a large answer to its end.
        return reply->isFinished() || reply->bytesAvailable() > kMaxAnswerBytes;
    };
    if (!WaitBlockingInputUntil(timeLimitMs, answered)) {
        reply->abort();
        return Failure(TReloadOutcome::roTimedOut,
                       QStringLiteral("the web interface at ") + Where(*url) +
                           QStringLiteral(" did not answer within ") +
                           QString::number(timeLimitMs / 1000) + QStringLiteral(" seconds"));
    }
    // Here the wait ended on size rather than on completion, so the answer is already over the
    // cap.
    if (!reply->isFinished()) {
        reply->abort();
        return Failure(
            TReloadOutcome::roFailed,
            QStringLiteral("the web interface's answer is too long for a reload result"));
    }
    if (reply->error() != QNetworkReply::NoError)
        return FromNetworkError(*reply, *url);
    // A reply that finished in the same moment it passed the cap still has only its first
    // kMaxAnswerBytes read.
    return FromAnswer(reply->read(kMaxAnswerBytes));
}
