// What scripts/run gives a newcomer: the demo receiver started, its VEXO.ini written beside
// the program, the window connecting to it with the first press of Connect, and a backup,
// a change on the receiver and a restore that puts the receiver's file back.

#include "../app/AppFixture.h"
#include "ftp/client/FtpClient.h"

#include <QDir>
#include <QFile>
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

    // The newcomer's first round: back up, change a channel file on the receiver, restore,
    // and the receiver has its file back.
    void backupChangeRestore() {
        TAppFixture app;
        Demo({"ini", app.SettingsPath()});
        app.Open();
        app.Control<QPushButton>("Button12")->click();
        app.Control<QPushButton>("Button3")->click();
        const QString lamedb = Setting("ROOT") + "/etc/enigma2/lamedb";
        const QByteArray original = ReadAll(lamedb);
        QVERIFY(original.startsWith("eDVB services"));

        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button8")->click();
        QFile changed(lamedb);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write("eDVB services /4/\nend\n");
        changed.close();
        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button9")->click();

        QCOMPARE(ReadAll(lamedb), original);
        QCOMPARE(app.dialogs.Texts(TScriptedDialogs::TKind::Information),
                 (QStringList{"Settings Saved to enigma2 tuxbox and cfg folders in " + app.Folder(),
                              "Settings restored now reboot receiver by powering off and on"}));
        QCOMPARE(app.dialogs.Texts(TScriptedDialogs::TKind::Error), QStringList{});
    }

private:
    QString Setting(const QString& key) {
        for (const QString& line : Demo({"status"}).split('\n')) {
            if (line.startsWith(key + "="))
                return line.mid(key.size() + 1);
        }
        return {};
    }

    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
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
