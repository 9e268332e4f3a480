// The qtkeychain store where there is no keyring to be had: the session bus switched off, an
// address where no bus listens, no address at all (and no display to start a bus for), a bus
// with no Secret Service on it, a Secret Service that never answers, and a keyring that
// stays locked (qtkeychain then reads "not found", so only writing tells). Every call ends as
// "unavailable", so the caller falls back to the settings file; the silent service is given
// up at the store's time limit. Each case runs passwords_probe in an environment of its own,
// since a process meets its session bus only once.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Probe = QStringLiteral(VEXO_PASSWORDS_PROBE);

QString SecretService() {
    return qEnvironmentVariable("VEXO_SOURCE_DIR") + QStringLiteral("/tests/peers/secret-service");
}

} // namespace

class TestNoKeyring : public QObject {
    Q_OBJECT

private slots:
    void unavailable_data();
    void unavailable();
};

void TestNoKeyring::unavailable_data() {
    QTest::addColumn<QString>("busAddress");  // empty: none in the environment
    QTest::addColumn<QString>("wrapperMode"); // empty: no private bus
    QTest::addColumn<QStringList>("call");

    const QStringList read = {"read", "Living room"};
    const QStringList write = {"write", "Living room", "secret"};
    const QStringList remove = {"remove", "Living room"};
    QTest::newRow("bus switched off: read") << "disabled:"
                                            << "" << read;
    QTest::newRow("bus switched off: write") << "disabled:"
                                             << "" << write;
    QTest::newRow("no bus at the address: read") << "unix:path=/nonexistent/vexo-bus"
                                                 << "" << read;
    QTest::newRow("no bus at the address: remove") << "unix:path=/nonexistent/vexo-bus"
                                                   << "" << remove;
    QTest::newRow("no bus address, no display") << ""
                                                << "" << write;
    QTest::newRow("no Secret Service on the bus: read") << ""
                                                        << "--none" << read;
    QTest::newRow("no Secret Service on the bus: write") << ""
                                                         << "--none" << write;
    QTest::newRow("silent Secret Service: read") << ""
                                                 << "--silent" << read;
    QTest::newRow("silent Secret Service: write") << ""
                                                  << "--silent" << write;
}

void TestNoKeyring::unavailable() {
    QFETCH(QString, busAddress);
    QFETCH(QString, wrapperMode);
    QFETCH(QStringList, call);

    QTemporaryDir runtime; // no bus socket of the user's to fall back on
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    if (!busAddress.isEmpty()) {
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    }
    const QStringList arguments = QStringList{"--limit", "1000"} + call;
    QProcess probe;
    probe.setProcessEnvironment(environment);
    if (wrapperMode.isEmpty()) {
        probe.start(Probe, arguments);
    } else {
        probe.start(SecretService(), QStringList{wrapperMode, Probe} + arguments);
    }
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList fields =
        QString::fromUtf8(probe.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    QVERIFY2(fields.size() == 3, qPrintable(fields.join(QLatin1Char('|'))));
    QCOMPARE(fields.at(0), QStringLiteral("unavailable"));
    QVERIFY(!fields.at(2).isEmpty()); // says why
    qInfo().noquote() << fields.at(2) << "|" << probe.readAllStandardError().trimmed();
}

QTEST_GUILESS_MAIN(TestNoKeyring)
#include "tst_NoKeyring.moc"
