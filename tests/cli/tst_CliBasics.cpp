// vexo-cli as a whole, run as a program against real peers: the help of the program and of
// each subcommand, bad usage, the settings file and data folder it reads (beside the program
// when portable, else the user's data folder, as the window), the password sources, "info",
// and the exit status and one-line message of each way of not reaching the receiver. Without
// a terminal a successful run prints nothing on standard error.

#include "CliRig.h"
#include "support/FtpServerRows.h"
#include "support/PeerServer.h"
#include "support/SilentPort.h"

#include <QTcpServer>
#include <QtTest>

namespace {

// A loopback port nobody listens on: connects to it are refused.
quint16 RefusingPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

class TestCliBasics : public QObject {
    Q_OBJECT
private slots:
    void help_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program") << QStringList{"--help"} << "Commands:";
        QTest::newRow("program, -h") << QStringList{"-h"} << "channels";
        for (const char* command : {"info", "backup", "restore", "channels", "install", "disk",
                                    "recordings", "receivers", "find"})
            QTest::newRow(command) << QStringList{command, "--help"} << QString(command);
    }
    // Every subcommand explains itself and its exit statuses, without settings or a receiver.
    void help() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        TCliRig rig;
        QVERIFY(rig.Ready());
        const TCliResult result = rig.Run(arguments);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains("Usage:") && result.out.contains(expected),
                 qPrintable(result.out));
        QVERIFY(result.out.contains("Exit status:"));
        QCOMPARE(result.err, QString());
    }

    void badUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << "Commands:";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << "vexo-cli: unknown command \"frobnicate\"";
        QTest::newRow("unknown option")
            << QStringList{"info", "--frob"} << "vexo-cli: Unknown option";
        QTest::newRow("port no number") << QStringList{"--ftp-port", "2x", "info"}
                                        << "vexo-cli: --ftp-port \"2x\" is not a port number";
        QTest::newRow("port too large") << QStringList{"info", "--web-port", "65536"}
                                        << "--web-port \"65536\" is not a port number";
        QTest::newRow("no address") << QStringList{"info"} << "vexo-cli: no receiver address";
        QTest::newRow("channels without verb") << QStringList{"channels", "--host", "127.0.0.1"}
                                               << "usage: vexo-cli channels upload FOLDER";
        QTest::newRow("channels, no folder")
            << QStringList{"channels", "upload", "/nonexistent/list", "--host", "127.0.0.1"}
            << "/nonexistent/list is no folder";
    }
    // Status 2 and one line that says what is wrong; nothing is reached.
    void badUsage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        TCliRig rig;
        QVERIFY(rig.Ready());
        const TCliResult result = rig.Run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }

    // The receiver named in the settings file, with what its server said, and no password.
    void info_data() { AddFtpServerRows(); }
    void info() {
        QFETCH(TPeerKind, kind);
        TPeerServer ftp(kind);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ftp.Port(), 2323, 8080);
        const TCliResult result = rig.Run({"info"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString());
        const QStringList expected = {
            "Name:          127.0.0.1",
            "Receiver:      127.0.0.1",
            "User:          root",
            "Password:      given (from the settings file)",
            "FTP port:      " + QString::number(ftp.Port()),
            "Telnet port:   2323",
            "Web port:      8080",
            "Settings:      " + QDir::toNativeSeparators(rig.Folder() + "VEXO.ini"),
            "Data folder:   " + QDir::toNativeSeparators(rig.Folder()),
            "Backups:       " + QDir::toNativeSeparators(rig.Folder() + "receivers/127.0.0.1/"),
        };
        const QStringList lines = result.out.split('\n');
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QVERIFY2(result.out.contains("\nLogin:         230"), qPrintable(result.out));
        QVERIFY(result.out.contains("\nGreeting:      220"));
        QVERIFY(!result.out.contains(ftp.Password()));
        QCOMPARE(ftp.FtpCommandCount("PASS"), 1);
    }

    // Beside the program only while a VEXO.ini is there; otherwise the user's data folder
    // ($XDG_DATA_HOME/VEXO), as the window reads it. The options take the place of its lines
    // and VEXO_PASSWORD that of its password.
    void settingsSources() {
#ifdef Q_OS_WIN
        QSKIP("the user's data folder is the system's known folder here, not one the "
              "environment names");
#endif
        TPeerOptions options;
        options.Password = "other-secret";
        TPeerServer ftp(pkPyftpdlib, options);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.RemoveSettings();
        QTemporaryDir home;
        rig.Environment().insert("XDG_DATA_HOME", home.path());
        WriteBytes(home.filePath("VEXO/VEXO.ini"), "127.0.0.2\r\nnobody\r\nwrong\r\n1\r\n");
        rig.Environment().insert("VEXO_PASSWORD", "other-secret");
        const TCliResult result = rig.Run({"--host", "127.0.0.1", "info", "--user", "root",
                                           "--ftp-port", QString::number(ftp.Port())});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains("Data folder:   " +
                                     QDir::toNativeSeparators(home.filePath("VEXO") + "/")),
                 qPrintable(result.out));
        QVERIFY(result.out.contains("Password:      given (from VEXO_PASSWORD)"));
        QVERIFY(!result.out.contains("other-secret"));
    }

    void notConnected_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused login") << 0 << "refused the login of root: 530";
        QTest::newRow("refused connection") << 1 << "cannot connect to the receiver at 127.0.0.1:";
        QTest::newRow("no answer") << 2 << "cannot connect to the receiver at 127.0.0.1:";
    }
    // A wrong password, a port nobody listens on, an address where nothing answers: status 3
    // and one line naming the receiver.
    void notConnected() {
        QFETCH(int, failure);
        QFETCH(QString, message);
        TPeerServer ftp(pkPyftpdlib);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        TSilentPort silent;
        QVERIFY(silent.IsReady());
        const quint16 ports[] = {ftp.Port(), RefusingPort(), silent.Port()};
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ports[failure], 23, 80, failure == 0 ? "wrong" : "vexo-test");
        const TCliResult result = rig.Run({"info", "--quiet"});
        QCOMPARE(result.exitCode, 3);
        QVERIFY2(result.err.startsWith("vexo-cli: ") && result.err.contains(message),
                 qPrintable(result.err));
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(!result.err.contains("vexo-test") && !result.err.contains("wrong"));
        QCOMPARE(result.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliBasics)
#include "tst_CliBasics.moc"
