#pragma once

// One question to a possible receiver's web interface: GET /api/about and, when asked for and
// that gives no receiver's answer, GET /web/about. Each request has a time limit and reads at
// most kMaxAboutBytes; it never follows a redirect (which could lead off the network searched).
// Ends with done(): the facts, or nothing for "not a receiver".

#include "receiver/discovery/ReceiverAbout.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class TAboutRequest : public QObject {
    Q_OBJECT
public:
    // The manager is shared by all requests of a search and must outlive this one.
    TAboutRequest(QNetworkAccessManager& manager, QString address, quint16 port, int timeoutMs,
                  bool tryWebAbout, QObject* parent = nullptr);
    ~TAboutRequest() override;

    void Start();
    void Abort(); // done() is not sent

    const QString& Address() const { return m_address; }
    quint16 Port() const { return m_port; }

signals:
    void done(const std::optional<TAboutFacts>& facts);

private:
    void Get(const QString& path);
    void OnReadyRead();
    void OnFinished();
    void Finish(const std::optional<TAboutFacts>& facts);

    QNetworkAccessManager& m_manager;
    QString m_address;
    quint16 m_port;
    int m_timeoutMs;
    bool m_tryWebAbout;
    bool m_askingWebAbout = false;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_tooLarge = false;
    QTimer m_limit;
};
