// The connection-field check: which message the first failing test gives, and which IP
// addresses count as dotted IPv4.

#include "app/FieldCheck.h"

#include <QtTest>

class TestFieldCheck : public QObject {
    Q_OBJECT
private slots:
    void check_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message"); // empty: the check passes
        // The rows together fix the order of the checks: IP empty, then user empty, then user
        // length, then IP shape.
        QTest::newRow("ip empty") << ""
                                  << "root"
                                  << "IP Address field is empty";
        // With both fields empty only the IP message appears, so the IP emptiness test runs before
        // the user test.
        QTest::newRow("ip empty comes first") << ""
                                              << ""
                                              << "IP Address field is empty";
        QTest::newRow("user empty") << "1.2.3.4"
                                    << ""
                                    << "Username field is empty";
        // The user check is on length alone: three characters fail here, while any four, as "adm!"
        // below, pass.
        QTest::newRow("user of 3") << "1.2.3.4"
                                   << "roo"
                                   << "Username should be root";
        // A malformed IP with a short user still reports the user, so the IP shape is checked
        // last.
        QTest::newRow("user before ip shape") << "1.2"
                                              << "ab"
                                              << "Username should be root";
        QTest::newRow("any 4 characters") << "192.168.1.10"
                                          << "adm!"
                                          << "";
        QTest::newRow("short valid ip") << "10.0.0.1"
                                        << "root"
                                        << "";
        QTest::newRow("loopback") << "127.0.0.1"
                                  << "root"
                                  << "";
        // At 15 characters, the longest dotted IPv4 address passes.
        QTest::newRow("longest") << "255.255.255.255"
                                 << "root"
                                 << "";
        QTest::newRow("three parts") << "192.168.100"
                                     << "root"
                                     << "IP Address is incorrect";
        QTest::newRow("five parts") << "1.2.3.4.5"
                                    << "root"
                                    << "IP Address is incorrect";
        QTest::newRow("trailing dot") << "10.0.0.1."
                                      << "root"
                                      << "IP Address is incorrect";
        QTest::newRow("empty part") << "10..0.1"
                                    << "root"
                                    << "IP Address is incorrect";
        QTest::newRow("above 255") << "192.168.1.256"
                                   << "root"
                                   << "IP Address is incorrect";
        // A part with a leading zero is refused even though its value, 1, is in range.
        QTest::newRow("leading zero") << "192.168.01.1"
                                      << "root"
                                      << "IP Address is incorrect";
        // Eleven characters but no digits: twelve empty parts, so the shape fails.
        QTest::newRow("eleven dots") << "..........."
                                     << "root"
                                     << "IP Address is incorrect";
        QTest::newRow("letters") << "receiver.lan"
                                 << "root"
                                 << "IP Address is incorrect";
        // A sign before the first part is refused, as letters are.
        QTest::newRow("signed") << "+1.2.3.4"
                                << "root"
                                << "IP Address is incorrect";
    }
    void check() {
        QFETCH(QString, ip);
        QFETCH(QString, user);
        QFETCH(QString, message);
        const std::optional<QString> failure = FieldCheck::CheckConnectionFields(ip, user);
        // value_or maps a passing check onto the empty message column, so one comparison covers
        // both outcomes.
        QCOMPARE(failure.value_or(QString()), message);
    }
};

QTEST_GUILESS_MAIN(TestFieldCheck)
#include "tst_FieldCheck.moc"
