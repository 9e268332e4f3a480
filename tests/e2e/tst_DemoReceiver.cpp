// What scripts/run gives a newcomer: the demo receiver started, its VEXO.ini written beside
// the program, the window connecting to it with the first press of Connect, and the terminal
// panels working on it.

#include "../app/AppFixture.h"
#include "app/platform/InputBlockingWait.h"
#include "ftp/client/FtpClient.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString DemoScript() {
    return qEnvironmentVariable("VEXO_SOURCE_DIR") + QStringLiteral("/scripts/demo-receiver");
}

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

class TestDemoReceiver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_state.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEXO_DEMO_DIR", m_state.filePath("demo"));
        env.insert("VEXO_DEMO_FTP", "pyftpdlib");
        env.insert("VEXO_DEMO_FTP_PORT", QString::number(FreePort()));
        env.insert("VEXO_DEMO_TELNET_PORT", QString::number(FreePort()));
        env.insert("VEXO_DEMO_WEB_PORT", QString::number(FreePort()));
        m_env = env;
        const QString output = Demo({"start"});
        QVERIFY2(output.contains("FTP_PORT="), qPrintable(output));
        m_started = true;
    }
    void cleanupTestCase() {
        if (m_started)
            Demo({"stop"});
    }

    void connectsWithTheWrittenSettings() {
        TAppFixture app;
        Demo({"ini", app.SettingsPath()});
        TForm1& form = app.Open();
        QCOMPARE(app.Control<QLineEdit>("Edit1")->text(), QString("127.0.0.1"));
        app.Control<QPushButton>("Button12")->click();

        auto* log = app.Control<QListWidget>("ListBox1");
        QCOMPARE(log->count(), 1);
        QVERIFY2(log->item(0)->text().startsWith("230"), qPrintable(log->item(0)->text()));
        for (TFtpClient* ftp : {&form.FTP(), &form.FTP2(), &form.FTP3(), &form.FTP4()})
            QVERIFY(ftp->Connected());
        QVERIFY(app.dialogs.Records().isEmpty());
    }

    // The console takes typed commands, and a package goes up and is installed; the demo's
    // fake tools log what would have run.
    void terminalPanelsOnTheDemo() {
        SetWaitScale(0.05);
        TAppFixture app;
        Demo({"ini", app.SettingsPath()});
        app.Open();
        app.Control<QPushButton>("Button12")->click();
        const QString log = Setting("TELNET_LOG");
        const auto logged = [&log](const QString& line) {
            return QTest::qWaitFor(
                [&] {
                    QFile file(log);
                    return file.open(QIODevice::ReadOnly) &&
                           QString::fromUtf8(file.readAll()).split('\n').contains(line);
                },
                30000);
        };
        app.Control<QPushButton>("Button1")->click();
        QVERIFY(logged("cd /"));
        auto* console = app.Control<QWidget>("TelnetTerminal1");
        QTest::keyClicks(console, "mkdir /tmp/newcomer");
        QTest::keyClick(console, Qt::Key_Return);
        QVERIFY(logged("mkdir /tmp/newcomer"));

        QTemporaryDir local;
        QFile package(local.filePath("demo-plugin_1.0_all.ipk"));
        QVERIFY(package.open(QIODevice::WriteOnly) && package.write("ipk") == 3);
        package.close();
        app.Control<QPushButton>("Button19")->click();
        app.dialogs.QueueFile(package.fileName());
        app.Control<QPushButton>("Button20")->click();
        app.Control<QPushButton>("Button21")->click();
        auto* list = app.Control<QListWidget>("ListBox1");
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QString last = list->item(list->count() - 1)->text();
                return last.startsWith("Installed") || last.contains("failed");
            },
            30000));
        QCOMPARE(list->item(list->count() - 1)->text(),
                 QString("Installed demo-plugin_1.0_all.ipk"));
        QVERIFY(logged("opkg install demo-plugin_1.0_all.ipk"));
        SetWaitScale(1.0);
    }

private:
    QString Setting(const QString& name) {
        for (const QString& line : Demo({"status"}).split('\n')) {
            if (line.startsWith(name + '='))
                return line.mid(name.size() + 1);
        }
        return {};
    }

    QString Demo(const QStringList& args) {
        QProcess demo;
        demo.setProcessEnvironment(m_env);
        demo.start(DemoScript(), args);
        if (!demo.waitForFinished(60000) || demo.exitCode() != 0)
            qWarning("demo-receiver %s: %s", qPrintable(args.join(' ')),
                     demo.readAllStandardError().constData());
        return QString::fromUtf8(demo.readAllStandardOutput());
    }

    QTemporaryDir m_state;
    QProcessEnvironment m_env;
    bool m_started = false;
};

QTEST_MAIN(TestDemoReceiver)
#include "tst_DemoReceiver.moc"
