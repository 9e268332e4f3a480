// The outside launchers: the exact program and address given to the shell for the FTP
// client, the WebControl address and its field tests, the web-site button before Connect.

#include "PanelTestSupport.h"
#include "app/Branding.h"
#include "features/launchers/Launchers.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using TRequest = TRecordingShellLauncher::TRequest;

namespace {

#ifdef Q_OS_WIN
const QString kClientFile = QStringLiteral("filezilla.exe");
#else
const QString kClientFile = QStringLiteral("filezilla");
#endif

// An executable stand-in for the outside client (on Windows its name makes it one).
void MakeProgram(const QString& path) {
    // Makes the parent folder first, since the app's "FileZilla" folder need not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // Owner read, write and execute bits, so the shell script counts as an executable where the
    // system uses file modes.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

class TestLaunchers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_ftp = std::make_unique<TPeerServer>(pkPyftpdlib);
        QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
        // Saved once, because ftpClient replaces PATH for each row and cleanup puts this value
        // back.
        m_path = qgetenv("PATH");
    }
    void cleanup() { qputenv("PATH", m_path); }

    void ftpClient_data();
    void ftpClient();
    void webControl_data();
    void webControl();
    void webSiteBeforeConnect();

private:
    std::unique_ptr<TAppFixture> Connected() {
        // "23" and "80" are the texts given for the telnet and web ports.
        auto app = ConnectedApp(m_ftp->Password(), m_ftp->Port(), "23", "80");
        // An enabled Button2 is taken as the sign that Connect worked. A failure is only logged
        // with the information lines, and the test's own comparisons fail afterwards.
        if (!app->Control<QPushButton>("Button2")->isEnabled())
            qWarning("Connect failed: %s", qPrintable(InformationLines(*app).join('|')));
        return app;
    }

    std::unique_ptr<TPeerServer> m_ftp;
    QByteArray m_path;
};

void TestLaunchers::ftpClient_data() {
    QTest::addColumn<QString>("where"); // "folder", "path" or "none"
    QTest::addColumn<QString>("password");
    QTest::newRow("shipped beside the program") << "folder"
                                                << "vexo";
    QTest::newRow("on the PATH") << "path"
                                 << "vexo";
    QTest::newRow("none: the desktop's ftp handler") << "none"
                                                     << "vexo";
    QTest::newRow("reserved characters in the password") << "folder"
                                                         << "a:b@c/d%e";
}

// The address leads to the receiver whatever the password holds; the keep-alive is all-idle.
void TestLaunchers::ftpClient() {
    QFETCH(QString, where);
    QFETCH(QString, password);
    QTemporaryDir pathDir;
    // PATH holds only the empty temporary folder, so the "none" row finds no client and the "path"
    // row finds only the one made there.
    qputenv("PATH", QFile::encodeName(pathDir.path()));
    auto app = Connected();
    const QString port = QString::number(m_ftp->Port());
    const QString shipped = app->Folder() + "FileZilla/" + kClientFile;
    if (where == "folder")
        MakeProgram(shipped);
    if (where == "path")
        MakeProgram(pathDir.filePath(kClientFile));
    app->Control<QLineEdit>("Edit3")->setText(password); // the field is locked, not its text
    // Set to busy before the click, so the check further down shows the launcher set the mode back
    // to all-idle.
    app->Form().SetKeepAliveMode(TKeepAliveMode::kamPackageBusy);
    app->Control<QPushButton>("Button2")->click();

    // Built from user root, the password, the loopback host and the peer's port. For the row
    // "a:b@c/d%e", the QUrl host check below shows the password did not spill into the host.
    const QString address = FtpClientAddress("root", password, "127.0.0.1", port);
    const QString program =
        QDir::toNativeSeparators(where == "folder" ? shipped : pathDir.filePath(kClientFile));
    // With no client found, the address alone goes to the shell with no arguments. Otherwise the
    // program's native path goes with the address as its single argument.
    const QList<TRequest> expected =
        where == "none" ? QList<TRequest>{{address, {}}} : QList<TRequest>{{program, {address}}};
    QCOMPARE(app->shell.Requests(), expected);
    QCOMPARE(app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    QCOMPARE(QUrl(address).host(), QString("127.0.0.1"));
}

void TestLaunchers::webControl_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("webPort");
    QTest::addColumn<QString>("message"); // empty: the browser opens
    QTest::newRow("short valid address") << "10.0.0.1"
                                         << "80"
                                         << "";
    QTest::newRow("loopback") << "127.0.0.1"
                              << "8080"
                              << "";
    QTest::newRow("longest") << "192.168.100.200"
                             << "80"
                             << "";
    QTest::newRow("empty address") << ""
                                   << "80"
                                   << "IP Address field is empty";
    QTest::newRow("octet past 255") << "10.0.0.256"
                                    << "80"
                                    << "IP Address is incorrect";
    QTest::newRow("three numbers") << "192.168.1"
                                   << "80"
                                   << "IP Address is incorrect";
    QTest::newRow("port empty") << "10.0.0.1"
                                << ""
                                << "WebControl Port Number is empty";
    QTest::newRow("port of one digit") << "10.0.0.1"
                                       << "8"
                                       << "WebControl Port Number has to be at least 2 digits";
}

// The tests read the fields; the address takes the port saved at Connect, which is the
// field's text as the test connected with it.
void TestLaunchers::webControl() {
    QFETCH(QString, ip);
    QFETCH(QString, webPort);
    QFETCH(QString, message);
    // The web port is set at Connect, while the address is changed only afterwards, so the address
    // tests see the new text.
    auto app = ConnectedApp(m_ftp->Password(), m_ftp->Port(), "23", webPort);
    app->Control<QLineEdit>("Edit1")->setText(ip);
    // Taken before the click, so only the lines the click adds are compared.
    const QStringList before = InformationLines(*app);
    app->Control<QPushButton>("Button15")->click();
    if (message.isEmpty()) {
        QCOMPARE(app->shell.Requests(), (QList<TRequest>{{"http://" + ip + ":" + webPort, {}}}));
        QCOMPARE(InformationLines(*app), before);
    } else {
        QVERIFY(app->shell.Requests().isEmpty());
        // A refused field adds exactly one line, its message, and sends nothing to the shell.
        QCOMPARE(InformationLines(*app), before + QStringList{message});
    }
}

void TestLaunchers::webSiteBeforeConnect() {
    TAppFixture app;
    app.WriteSettings("\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
    app.Open();
    // The app opens on saved settings without any Connect, and the web-site button is still
    // enabled.
    auto* button = app.Control<QPushButton>("Button28");
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(app.shell.Requests(), (QList<TRequest>{{Branding::WebSiteAddress(), {}}}));
    // Without a connection the keep-alive stays off and no dialog is shown.
    QCOMPARE(app.Form().KeepAliveMode(), TKeepAliveMode::kamOff);
    QVERIFY(app.dialogs.Records().isEmpty());
}

QTEST_MAIN(TestLaunchers)
#include "tst_Launchers.moc"
