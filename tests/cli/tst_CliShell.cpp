// "vexo-cli disk" and "install" against the telnet peer (a real telnetd with the fake
// receiver tools) and pyftpdlib serving the same tree: the disks as the receiver's shell
// reports them, a package sent to /tmp and installed by opkg, opkg's failure and a refused
// telnet login with their exit statuses and messages.

#include "CliRig.h"
#include "support/PeerServer.h"

#include <QtTest>

class TestCliShell : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_ftp = std::make_unique<TPeerServer>(pkPyftpdlib);
        QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
        TPeerOptions options;
        options.Root = m_ftp->Root();
        m_telnet = std::make_unique<TPeerServer>(pkTelnet, options);
        QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
        m_rig = std::make_unique<TCliRig>();
        QVERIFY(m_rig->Ready());
        m_rig->WriteSettings(m_ftp->Port(), m_telnet->Port(), 80);
    }
    void cleanup() {
        m_rig.reset();
        m_telnet.reset();
        m_ftp.reset();
    }

    void disk_data() {
        QTest::addColumn<QByteArray>("mounted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both mounted") << QByteArray()
                                      << "/media/hdd  mounted, 107.4 GB free\n"
                                         "/media/usb  mounted, 107.4 GB free\n";
        QTest::newRow("no stick") << QByteArray("/media/hdd\n")
                                  << "/media/hdd  mounted, 107.4 GB free\n"
                                     "/media/usb  no disk mounted (the folder is on the "
                                     "receiver's flash)\n";
    }
    // One line a mount point; with --quiet nothing but the exit status.
    void disk() {
        QFETCH(QByteArray, mounted);
        QFETCH(QString, expected);
        if (!mounted.isEmpty())
            WriteBytes(m_telnet->StateDir() + "/mounted", mounted);
        const TCliResult result = m_rig->Run({"disk"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.out, expected);
        QCOMPARE(result.err, QString());
        const TCliResult quiet = m_rig->Run({"disk", "--quiet"});
        QCOMPARE(quiet.exitCode, 0);
        QCOMPARE(quiet.out + quiet.err, QString());
        QCOMPARE(m_telnet->LoginLog(), (QStringList{"login root ok", "login root ok"}));
    }

    void install_data() {
        QTest::addColumn<bool>("opkgFails");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("installed") << false << 0;
        QTest::newRow("opkg fails") << true << 1;
    }
    // The package goes to /tmp byte-exact and opkg is asked to install it; a failing opkg is
    // status 1 with its exit status.
    void install() {
        QFETCH(bool, opkgFails);
        QFETCH(int, exitCode);
        if (opkgFails)
            WriteBytes(m_telnet->StateDir() + "/opkg-fails", "");
        QTemporaryDir local;
        const QByteArray package("!<arch>\ndebian-binary\x00\x01\x02\xff", 25);
        WriteBytes(local.filePath("demo-plugin_1.0_all.ipk"), package);
        const TCliResult result =
            m_rig->Run({"install", local.filePath("demo-plugin_1.0_all.ipk")});
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(ReadBytes(m_ftp->Root() + "/tmp/demo-plugin_1.0_all.ipk"), package);
        QVERIFY(m_telnet->CommandLog().contains("opkg install demo-plugin_1.0_all.ipk"));
        if (opkgFails) {
            QVERIFY2(result.err.startsWith("vexo-cli: demo-plugin_1.0_all.ipk not installed: opkg "
                                           "ended with status 255"),
                     qPrintable(result.err));
            QCOMPARE(result.out, QString());
        } else {
            QCOMPARE(result.out, QString("demo-plugin_1.0_all.ipk installed\n"));
            QCOMPARE(result.err, QString());
        }
    }

    // The telnet login refused: status 3 before anything was sent.
    void shellLoginRefused() {
        TPeerOptions options;
        options.Root = m_ftp->Root();
        options.Password = "another";
        TPeerServer telnet(pkTelnet, options);
        QVERIFY2(telnet.IsRunning(), qPrintable(telnet.ErrorString()));
        m_rig->WriteSettings(m_ftp->Port(), telnet.Port(), 80);
        QTemporaryDir local;
        WriteBytes(local.filePath("x.ipk"), "x");
        const TCliResult result = m_rig->Run({"install", local.filePath("x.ipk")});
        QCOMPARE(result.exitCode, 3);
        QVERIFY2(result.err.startsWith("vexo-cli: cannot log in to the receiver's shell at "
                                       "127.0.0.1:" +
                                       QString::number(telnet.Port()) + " as root: "),
                 qPrintable(result.err));
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(!QFile::exists(m_ftp->Root() + "/tmp/x.ipk"));
    }

private:
    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TPeerServer> m_telnet;
    std::unique_ptr<TCliRig> m_rig;
};

QTEST_GUILESS_MAIN(TestCliShell)
#include "tst_CliShell.moc"
