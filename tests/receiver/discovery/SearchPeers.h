#pragma once

// What the tests that search for receivers share: the check that the test runs where only
// loopback exists (tests/peers/in-private-network), and the peers it searches: fake receivers
// (the web peer answering /api/about on port 80 of 127.0.0.x), a private avahi-daemon and
// receivers announced over multicast DNS.

#include "receiver/discovery/ReceiverFinder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Succeeds only when every network interface is loopback; says which are not in `others`.
bool OnlyLoopback(QString* others);
// The check every searching test starts with: fails the test (in initTestCase: all of it)
// unless it runs where loopback is the only interface.
void VerifyOnlyLoopback();

// A peer started through one of the tests/peers scripts, stopped by its pid when destroyed.
class TScriptPeer {
public:
    TScriptPeer(const QString& script, const QStringList& arguments);
    ~TScriptPeer();
    TScriptPeer(const TScriptPeer&) = delete;
    TScriptPeer& operator=(const TScriptPeer&) = delete;

    bool IsRunning() const { return !m_pid.isEmpty(); }
    QString ErrorString() const { return m_error; }
    QString Value(const QString& key) const; // a KEY=value line of the start's output

private:
    QString m_script;
    QString m_pid;
    QString m_output;
    QString m_error;
};

// /api/about bodies.
QByteArray OpenWebifAbout(const QString& brand, const QString& model, const QString& distro,
                          const QString& version, const QString& hostName = {});

// Web peers on the given loopback addresses and ports (80 unless said), each answering its body to
// /api/about (an empty body: no /api/about, 404).
class TFakeWebInterfaces {
public:
    struct TSite {
        QString address;
        QByteArray about;
        quint16 port = 80;
    };
    explicit TFakeWebInterfaces(const QList<TSite>& sites);

    bool IsRunning() const;
    QString ErrorString() const;

private:
    QTemporaryDir m_files;
    std::vector<std::unique_ptr<TScriptPeer>> m_peers;
};

// The two receivers the search tests look for: 127.0.0.2 (a Vu+ without a host name in its
// answer) and 127.0.0.3 (a Dreambox that names itself "dm920").
QList<TFakeWebInterfaces::TSite> TwoReceivers();

// What a search finds of them (by the sweep: no mDNS names).
QList<TFoundReceiver> TwoReceiversFound();

// Runs a search to its end (or a minute, for a search that never ends); the receivers found,
// ordered by address.
QList<TFoundReceiver> RunSearch(TReceiverFinder& finder, const TSearchScope& scope);
