// The search tests' peers, started through the scripts of tests/peers.

#include "SearchPeers.h"

#include "support/PeerProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

// QVERIFY2 returns only from this helper, so a caller that must stop on failure checks
// QTest::currentTestFailed() afterwards; the message names the interfaces that are not loopback.
void VerifyOnlyLoopback() {
    QString others;
    QVERIFY2(OnlyLoopback(&others),
             qPrintable(QStringLiteral("run through tests/peers/in-private-network; this "
                                       "network has more than loopback: ") +
                        others));
}

// Collects the name of each interface without the IsLoopBack flag; where lo is the only interface
// the list stays empty and the answer is true. A null others is allowed.
bool OnlyLoopback(QString* others) {
    QStringList names;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            names.append(interface.name());
    }
    if (others)
        *others = names.join(QStringLiteral(", "));
    return names.isEmpty();
}

// The script gets start, the caller's arguments, then --owner with this test process's pid. When
// the script fails, the pid stays empty, so IsRunning is false and ErrorString holds the script
// name and its error text.
TScriptPeer::TScriptPeer(const QString& script, const QStringList& arguments)
    : m_script(script) {
    const TPeerScriptResult result =
        RunPeerScript(script, QStringList{QStringLiteral("start")} + arguments +
                                  QStringList{QStringLiteral("--owner"),
                                              QString::number(QCoreApplication::applicationPid())});
    m_output = result.Output;
    if (result.Ok)
        m_pid = OutputValue(m_output, QStringLiteral("PID"));
    else
        m_error = script + QStringLiteral(": ") + result.ErrorText;
}

// Only a peer that reported a PID is stopped; the stop's result is not looked at.
TScriptPeer::~TScriptPeer() {
    if (!m_pid.isEmpty())
        RunPeerScript(m_script, {QStringLiteral("stop"), m_pid});
}

// Reads the output saved at start, not the peer's present state.
QString TScriptPeer::Value(const QString& key) const {
    return OutputValue(m_output, key);
}

// boxtype is derived from the model: "Uno 4K SE" gives "uno4kse". Chipset, kernel and uptime are
// fixed, and service is an empty object.
QByteArray OpenWebifAbout(const QString& brand, const QString& model, const QString& distro,
                          const QString& version, const QString& hostName) {
    QJsonObject info{{"brand", brand},
                     {"model", model},
                     {"boxtype", model.toLower().remove(QLatin1Char(' '))},
                     {"imagedistro", distro},
                     {"imagever", version},
                     {"friendlychipsettext", "Broadcom 7252S"},
                     {"kernelver", "4.1.20"},
                     {"uptime", "1d 02:03"}};
    // Without a host name the key is left out, as for the Vu+ of TwoReceivers.
    if (!hostName.isEmpty())
        info.insert(QStringLiteral("hostname"), hostName);
    return QJsonDocument(QJsonObject{{"info", info}, {"service", QJsonObject{}}}).toJson();
}

// m_files is declared before m_peers, so the peers are destroyed, and thereby stopped, before the
// directory holding their bodies is removed.
TFakeWebInterfaces::TFakeWebInterfaces(const QList<TSite>& sites) {
    for (const TSite& site : sites) {
        QStringList arguments{QStringLiteral("--bind"), site.address, QStringLiteral("--port"),
                              QString::number(site.port)};
        // A body is written to <address>.json and handed over with --about; an empty body passes
        // no --about.
        if (!site.about.isEmpty()) {
            const QString path = m_files.filePath(site.address + QStringLiteral(".json"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(site.about);
            arguments << QStringLiteral("--about") << path;
        }
        // A peer is kept even when its start failed, so IsRunning and ErrorString can report it.
        m_peers.push_back(std::make_unique<TScriptPeer>(QStringLiteral("web-server"), arguments));
    }
}

bool TFakeWebInterfaces::IsRunning() const {
    for (const auto& peer : m_peers) {
        if (!peer->IsRunning())
            return false;
    }
    return true;
}

// One line per peer that is not running; empty when all run.
QString TFakeWebInterfaces::ErrorString() const {
    QStringList errors;
    for (const auto& peer : m_peers)
        if (!peer->IsRunning())
            errors.append(peer->ErrorString());
    return errors.join(QLatin1Char('\n'));
}

QList<TFakeWebInterfaces::TSite> TwoReceivers() {
    return {{QStringLiteral("127.0.0.2"),
             OpenWebifAbout(QStringLiteral("Vu+"), QStringLiteral("Uno 4K SE"),
                            QStringLiteral("openatv"), QStringLiteral("7.3"))},
            {QStringLiteral("127.0.0.3"),
             OpenWebifAbout(QStringLiteral("Dreambox"), QStringLiteral("DM920"),
                            QStringLiteral("openpli"), QStringLiteral("9.0"),
                            QStringLiteral("dm920"))}};
}

// The Vu+ sends no host name and is listed under its address, the Dreambox under dm920; the other
// texts join brand with model and distribution with version.
QList<TFoundReceiver> TwoReceiversFound() {
    return {{"127.0.0.2", "127.0.0.2", 80, "Vu+ Uno 4K SE", "openatv 7.3"},
            {"dm920", "127.0.0.3", 80, "Dreambox DM920", "openpli 9.0"}};
}

QList<TFoundReceiver> RunSearch(TReceiverFinder& finder, const TSearchScope& scope) {
    // Generous: the search ends by its own limit long before; this only keeps a broken search
    // from hanging the test.
    constexpr int kWaitMs = 60000;
    // The spy exists before Start, and the isEmpty test skips the wait when finished was already
    // emitted inside Start, which a fresh wait would not see.
    QSignalSpy finished(&finder, &TReceiverFinder::finished);
    finder.Start(scope);
    if (finished.isEmpty() && !finished.wait(kWaitMs))
        return {};
    QList<TFoundReceiver> found = finder.Found();
    // Sorted so a comparison does not depend on the order in which answers arrived.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.address < b.address; });
    return found;
}
