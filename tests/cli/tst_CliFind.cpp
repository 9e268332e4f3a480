// "vexo-cli find" run as a program, inside a network namespace of its own (the test refuses
// to run anywhere else): the two fake receivers of 127.0.0.0/24 listed one line each, a
// receiver on another web port found with --web-port, an empty network's "No receiver
// found." with its hint and exit status 6, and the ranges and time limits refused as bad
// usage before anything is sent.

#include "CliRig.h"
#include "SearchPeers.h"

#include <QtTest>

class TestCliFind : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        VerifyOnlyLoopback();
    }

    void listsTheReceivers() {
        TFakeWebInterfaces web(TwoReceivers());
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        const TCliResult result = rig.Run({"find", "--subnet", "127.0.0.0/24"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
        lines.sort(); // in the order they answered
        QCOMPARE(lines, (QStringList{"127.0.0.2\t127.0.0.2\tVu+ Uno 4K SE\topenatv 7.3",
                                     "dm920\t127.0.0.3\tDreambox DM920\topenpli 9.0"}));
        QCOMPARE(result.err, QString()); // no terminal: no log lines
    }

    // --web-port asks another port than 80 of each address.
    void otherWebPort() {
        TFakeWebInterfaces web({{QStringLiteral("127.0.0.2"), TwoReceivers()[0].about, 8080}});
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        const TCliResult result =
            rig.Run({"find", "--subnet", "127.0.0.0/29", "--web-port", "8080"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.out, QStringLiteral("127.0.0.2\t127.0.0.2\tVu+ Uno 4K SE\topenatv 7.3\n"));
        QCOMPARE(rig.Run({"find", "--subnet", "127.0.0.0/29"}).exitCode, 6);
    }

    void emptyNetwork() {
        TCliRig rig;
        QVERIFY(rig.Ready());
        const TCliResult result = rig.Run({"find", "--subnet", "127.0.0.0/24"});
        QCOMPARE(result.exitCode, 6);
        const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("No receiver found."));
        QVERIFY2(lines[1].contains("IP address") && lines[1].contains("--subnet"),
                 qPrintable(lines[1]));
        const TCliResult quiet = rig.Run({"find", "--subnet", "127.0.0.0/24", "--quiet"});
        QCOMPARE(quiet.exitCode, 6);
        QCOMPARE(quiet.out, QString());
    }

    void badUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("more than 4096 addresses")
            << QStringList{"find", "--subnet", "10.0.0.0/19"} << "at most 4096";
        QTest::newRow("no subnet") << QStringList{"find", "--subnet", "10.0.0"} << "no IPv4 subnet";
        QTest::newRow("IPv6") << QStringList{"find", "--subnet", "fe80::/64"} << "no IPv4 subnet";
        QTest::newRow("timeout 0") << QStringList{"find", "--timeout", "0"} << "--timeout";
        QTest::newRow("timeout no number")
            << QStringList{"find", "--timeout", "soon"} << "--timeout";
    }
    void badUsage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        TCliRig rig;
        QVERIFY(rig.Ready());
        const TCliResult result = rig.Run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith("vexo-cli: ") && result.err.contains(message),
                 qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliFind)
#include "tst_CliFind.moc"
