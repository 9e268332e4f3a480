#pragma once

// The sweep over subnet addresses: /api/about asked on the web port of each address, many at
// once, each with its time limit. Addresses whose answer is a receiver's come out through
// found(); finished() follows when every address was asked (or Stop() was called, which
// sends nothing more).

#include "receiver/discovery/ReceiverAbout.h"

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class TAboutRequest;

class TSubnetProbe : public QObject {
    Q_OBJECT
public:
    TSubnetProbe(QNetworkAccessManager& manager, QList<quint32> addresses, quint16 port,
                 int timeoutMs, int parallel, QObject* parent = nullptr);
    ~TSubnetProbe() override;

    void Start();
    void Stop();
    bool IsRunning() const { return m_running; }

signals:
    void found(const QString& address, quint16 port, const TAboutFacts& facts);
    void finished();

private:
    void StartNext();
    void OnDone(TAboutRequest* request, const std::optional<TAboutFacts>& facts);

    QNetworkAccessManager& m_manager;
    QList<quint32> m_addresses;
    qsizetype m_next = 0;
    quint16 m_port;
    int m_timeoutMs;
    int m_parallel;
    bool m_running = false;
    std::vector<std::unique_ptr<TAboutRequest>> m_inFlight;
};
