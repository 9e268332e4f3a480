// Connect and the keep-alive against real FTP servers on 127.0.0.1 (pyftpdlib and vsftpd).

#include "AppFixture.h"
#include "WidgetProbes.h"
#include "app/platform/PeriodicTimer.h"
#include "ftp/client/FtpClient.h"
#include "support/FtpServerRows.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

using TKind = TScriptedDialogs::TKind;

// Registering the type lets the keep-alive rows pass a TKeepAliveMode column.
Q_DECLARE_METATYPE(TKeepAliveMode)

class TestConnect : public QObject {
    Q_OBJECT
private slots:
    // This runs after every test row. The window is closed before the server is stopped, so its
    // sessions can still send QUIT.
    void cleanup() {
        m_app.reset();
        m_peer.reset();
    }

    // These rows provide the "kind" column read below.
    void connects_data() { AddFtpServerRows(); }
    void connects() {
        QFETCH(TPeerKind, kind);
        StartPeer(kind);
        TMainWindow& form = OpenFor(m_peer->Password(), QString::number(m_peer->Port()));
        // The log is expected to hold only one line afterwards, which shows that connecting clears
        // earlier lines.
        form.Log("earlier line");
        m_app->Control<QPushButton>("Button12")->click();

        const QStringList log = Lines(m_app->Control<QListWidget>("ListBox1"));
        QCOMPARE(log.size(), 1);
        // The only line left is the login reply, kept with its CRLF.
        QVERIFY2(log[0].startsWith("230") && log[0].endsWith("\r\n"), qPrintable(log[0]));
        for (TFtpClient* ftp : {&form.SettingsSession(), &form.BrowsingSession(),
                                &form.MediaTransferSession(), &form.PackageSession()}) {
            QVERIFY(ftp->Connected());
            QVERIFY(ftp->Passive);
            QCOMPARE(ftp->Host, QString("127.0.0.1"));
            QCOMPARE(ftp->Username, QString("root"));
            QCOMPARE(ftp->Port, m_peer->Port());
        }
        // Each of the four sessions logs in once and changes directory once.
        QCOMPARE(m_peer->FtpCommandCount("PASS"), 4);
        QCOMPARE(m_peer->FtpCommandCount("CWD"), 4);
        // The settings session uses ASCII transfers and the media transfer session uses binary.
        QCOMPARE(form.SettingsSession().TransferType(), ftASCII);
        QCOMPARE(form.MediaTransferSession().TransferType(), ftBinary);

        // When connected, the connect button and the six fields Edit1 to Edit6 are locked, while
        // the buttons listed below are enabled.
        QVERIFY(!m_app->Control<QPushButton>("Button12")->isEnabled());
        for (int i = 1; i <= 6; ++i)
            QVERIFY(!m_app->Control<QLineEdit>(QString("Edit%1").arg(i))->isEnabled());
        for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button7",
                                 "Button15", "Button17", "Button19"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), name);
        // A successful connect turns the keep-alive on for all four sessions.
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        QCOMPARE(form.SavedFtpPort(), QString::number(m_peer->Port()));
        QCOMPARE(form.SavedTelnetPort(), QString("23"));
        QCOMPARE(form.SavedWebControlPort(), QString("80"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
        // The data tag names the file, so each server kind gets its own screenshot.
        SaveScreenshot(form, QTest::currentDataTag());

        m_app->Close(); // every session says QUIT
        // QTRY is needed because the server writes its log after the commands arrive.
        QTRY_COMPARE(m_peer->FtpCommandCount("QUIT"), 4);
    }

    // A refused attempt leaves only "Unable to connect to IP". A port text that is no port
    // (empty, or past 65535 where a 16-bit cut would reach the receiver's real port) goes
    // nowhere at all.
    void refusedAttempts_data() {
        QTest::addColumn<TPeerKind>("kind");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("port"); // "peer": the server's port
        QTest::newRow("pyftpdlib, wrong password") << pkPyftpdlib << "wrong"
                                                   << "peer";
        QTest::newRow("vsftpd, wrong password") << pkVsftpd << "wrong"
                                                << "peer";
        QTest::newRow("empty port") << pkPyftpdlib << ""
                                    << "";
        QTest::newRow("port past 65535") << pkPyftpdlib << ""
                                         << "peer + 65536";
    }
    void refusedAttempts() {
        QFETCH(TPeerKind, kind);
        QFETCH(QString, password);
        QFETCH(QString, port);
        StartPeer(kind);
        // Only the rows marked "peer" use a port that reaches the server; the other rows must
        // leave it untouched.
        const bool reachesPeer = port == "peer";
        if (reachesPeer)
            port = QString::number(m_peer->Port());
        else if (port == "peer + 65536")
            port = QString::number(m_peer->Port() + 65536);
        // An empty password in a row means that the server's real password is used.
        TMainWindow& form = OpenFor(password.isEmpty() ? m_peer->Password() : password, port);
        m_app->Control<QPushButton>("Button12")->click();

        QCOMPARE(Lines(m_app->Control<QListWidget>("ListBox1")),
                 QStringList{"Unable to connect to IP"});
        QVERIFY(m_app->Control<QPushButton>("Button12")->isEnabled());
        for (int i = 1; i <= 6; ++i)
            QVERIFY(m_app->Control<QLineEdit>(QString("Edit%1").arg(i))->isEnabled());
        QVERIFY(!m_app->Control<QPushButton>("Button3")->isEnabled());
        // A failed connect leaves the keep-alive off.
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamOff);
        QVERIFY(m_app->dialogs.Records().isEmpty()); // the error itself is not shown
        QCOMPARE(form.SavedFtpPort(), port);         // copied before the attempt
        QCOMPARE(form.SavedTelnetPort(), QString("23"));
        if (reachesPeer)
            QCOMPARE(m_peer->FtpCommandCount("PASS"), 1);
        else
            QVERIFY(m_peer->FtpCommands().isEmpty());
    }

    // The NOOPs of one tick, per mode: the busy session is left out, the rest in order.
    void keepAliveTick_data() {
        QTest::addColumn<TPeerKind>("kind");
        QTest::addColumn<TKeepAliveMode>("mode");
        QTest::addColumn<QList<bool>>("pinged"); // settings, browsing, media transfers, packages
        using enum TKeepAliveMode;
        QTest::newRow("off") << pkPyftpdlib << kamOff << QList<bool>{0, 0, 0, 0};
        QTest::newRow("all idle") << pkPyftpdlib << kamAllIdle << QList<bool>{1, 1, 1, 1};
        QTest::newRow("settings busy") << pkPyftpdlib << kamSettingsBusy << QList<bool>{0, 1, 1, 1};
        QTest::newRow("browsing busy") << pkPyftpdlib << kamBrowsingBusy << QList<bool>{1, 0, 1, 1};
        QTest::newRow("media transfers busy")
            << pkVsftpd << kamMediaTransferBusy << QList<bool>{1, 1, 0, 1};
        QTest::newRow("packages busy") << pkVsftpd << kamPackageBusy << QList<bool>{1, 1, 1, 0};
    }
    void keepAliveTick() {
        QFETCH(TPeerKind, kind);
        QFETCH(TKeepAliveMode, mode);
        QFETCH(QList<bool>, pinged);
        StartPeer(kind);
        TMainWindow& form = OpenFor(m_peer->Password(), QString::number(m_peer->Port()));
        m_app->Control<QPushButton>("Button12")->click();
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);

        // The mode is set directly after connecting, so each row checks one kind of tick.
        form.SetKeepAliveMode(mode);
        // Firing the timer by hand runs exactly one tick, with no waiting.
        form.findChild<TPeriodicTimer*>("Timer")->Fire();

        const TFtpClient* sessions[] = {&form.SettingsSession(), &form.BrowsingSession(),
                                        &form.MediaTransferSession(), &form.PackageSession()};
        int expected = 0;
        for (int i = 0; i < 4; ++i) {
            // A session that got the NOOP last heard its 200; the others their CWD's 250.
            QCOMPARE(sessions[i]->LastReply().NumericCode(), pinged[i] ? 200 : 250);
            expected += pinged[i] ? 1 : 0;
        }
        // Again this waits, because the server logs its commands asynchronously.
        QTRY_COMPARE(m_peer->FtpCommandCount("NOOP"), expected);
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // The second session fails (the receiver went away, or refused it): the first one's login
    // stays on show, the failure is the error report, and the window stays unconnected. A
    // second press fails at the first step, gone receiver or still-open FTP alike.
    void secondSessionFails_data() {
        QTest::addColumn<bool>("receiverGone");
        QTest::addColumn<QString>("error");
        QTest::newRow("receiver gone") << true << "Socket Error # 10061";
        QTest::newRow("receiver still there") << false << "second session refused";
    }
    void secondSessionFails() {
        QFETCH(bool, receiverGone);
        QFETCH(QString, error);
        StartPeer(pkPyftpdlib);
        TMainWindow& form = OpenFor(m_peer->Password(), QString::number(m_peer->Port()));
        // This hook acts only when the browsing session, the second one, starts connecting. It
        // either stops the server under it or throws, and the thrown text becomes the error shown.
        form.BrowsingSession().OnStatus = [this, receiverGone](TFtpClient*, TFtpStatus status,
                                                               const QString&) {
            if (status != hsConnecting)
                return;
            if (receiverGone)
                m_peer->Stop();
            else
                throw std::runtime_error("second session refused");
        };
        auto* connect = m_app->Control<QPushButton>("Button12");
        connect->click();

        const QStringList log = Lines(m_app->Control<QListWidget>("ListBox1"));
        QCOMPARE(log.size(), 1);
        QVERIFY(log[0].startsWith("230"));
        // Exactly one error box is shown, and its text starts with the failure of the second
        // session.
        const QStringList errors = m_app->dialogs.Texts(TKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(error), qPrintable(errors[0]));
        // When the server is gone, the settings session's state is not checked.
        if (!receiverGone)
            QVERIFY(form.SettingsSession().Connected()); // open, so the next press fails on it
        QVERIFY(!form.BrowsingSession().Connected());
        QVERIFY(connect->isEnabled());
        QVERIFY(m_app->Control<QLineEdit>("Edit1")->isEnabled());
        QVERIFY(!m_app->Control<QPushButton>("Button3")->isEnabled());
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamOff);

        // The second press fails at the first step, so only the refusal line remains in the log.
        connect->click();
        QCOMPARE(Lines(m_app->Control<QListWidget>("ListBox1")),
                 QStringList{"Unable to connect to IP"});
        // The second failure adds no error box; the count stays at one from the first press.
        QCOMPARE(m_app->dialogs.Texts(TKind::Error).size(), 1);
        QCOMPARE(m_app->Control<QPushButton>("Button3")->isEnabled(), false);
    }

    // A dropped connection ends the tick with the error report; the program goes on.
    void keepAliveOnDroppedConnection() {
        StartPeer(pkPyftpdlib);
        TMainWindow& form = OpenFor(m_peer->Password(), QString::number(m_peer->Port()));
        m_app->Control<QPushButton>("Button12")->click();
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        // With the server stopped, the next tick's NOOP has no connection to reach.
        m_peer->Stop();
        form.findChild<TPeriodicTimer*>("Timer")->Fire();
        QCOMPARE(m_app->dialogs.Texts(TKind::Error).size(), 1);
        // The failed tick shows one error but leaves the keep-alive mode as it was.
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

private:
    // The connected window, for a look by eye (build folder, screenshots/).
    static void SaveScreenshot(TMainWindow& form, const QString& tag) {
        // Screenshots go under VEXO_BINARY_DIR when it is set, and otherwise under the current
        // folder.
        const QString folder = qEnvironmentVariable("VEXO_BINARY_DIR", QDir::currentPath()) +
                               QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        form.show();
        // Grabbing before the window is exposed could save an unpainted image.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(folder + QStringLiteral("/main-connected-%1.png").arg(tag)));
    }

    void StartPeer(TPeerKind kind) {
        m_peer = std::make_unique<TPeerServer>(kind);
        QVERIFY2(m_peer->IsRunning(), qPrintable(m_peer->ErrorString()));
    }

    TMainWindow& OpenFor(const QString& password, const QString& ftpPort) {
        m_app = std::make_unique<TAppFixture>();
        // The settings file has one CRLF line each for host, user, password, FTP port, telnet port
        // (23) and web control port (80).
        m_app->WriteSettings(QString("127.0.0.1\r\nroot\r\n%1\r\n%2\r\n23\r\n80\r\n")
                                 .arg(password, ftpPort)
                                 .toUtf8());
        return m_app->Open();
    }

    std::unique_ptr<TPeerServer> m_peer;
    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestConnect)
#include "tst_Connect.moc"
