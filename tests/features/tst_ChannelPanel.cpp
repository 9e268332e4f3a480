// The Upload Channel List panel end to end against pyftpdlib and vsftpd: the lamedb gate of
// the upload button, the whole channel set to "/etc/enigma2/" in list order and
// "satellites.xml" also to "/etc/tuxbox/", a declined confirmation, and the receiver's web
// interface asked to reload the lists afterwards (a web peer answering True, False, 401 or
// nothing, and no web interface at all).

#include "FeatureRig.h"
#include "features/channels/ChannelPanel.h"
#include "features/common/LocalBrowser.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QLabel>
#include <QTcpServer>
#include <QTreeWidget>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

namespace {

// A channel list as a user keeps it: the database, two bouquets, the satellites, and files
// the mask leaves out.
const QList<std::pair<QString, QByteArray>> kChannelFolder = {
    {"lamedb", "eDVB services /4/\ntransponders\nend\nservices\nend\n"},
    {"userbouquet.favourites.tv", "#NAME Favoriten\n"},
    {"bouquets.tv", "#NAME Bouquets (TV)\n"},
    {"satellites.xml", "<?xml version=\"1.0\"?>\n<satellites/>\n"},
    {"notes.txt", "not a channel file\n"},
    {"picture.png", "\x89PNG"},
};

const QString kReloaded = "Channel List Uploaded! The receiver has reloaded its channel lists: "
                          "the new list is live, no reboot needed";

QString NotReloaded(const QString& reason) {
    return "Channel List Uploaded! The receiver did not reload it: " + reason +
           ".\nNow reboot receiver by powering off and on";
}

const QString kReloadCall = "GET /web/servicelistreload?mode=0";

// A loopback port nobody listens on: connects to it are refused.
QString RefusingPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? QString::number(probe.serverPort())
                                                    : QString();
}

} // namespace

class TestChannelPanel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_rig.reset(); }

    // The button follows the list: only a file named exactly "lamedb" opens it.
    void uploadNeedsLamedb() {
        Start(pkPyftpdlib);
        auto* button = m_rig->Control<QPushButton>("Button18");
        QVERIFY(!button->isEnabled()); // an empty folder
        WriteBytes(m_rig->LocalFile("LAMEDB"), "capitals");
        WriteBytes(m_rig->LocalFile("bouquets.tv"), "tv");
        Panel().LocalFiles().RereadFiles();
        QCOMPARE(Lines(Rows("FileListBox2")), (QStringList{"bouquets.tv", "LAMEDB"}));
        QVERIFY(!button->isEnabled());
        // Where the file system ignores case (Windows), "lamedb" would only write "LAMEDB".
        if (QFileInfo::exists(m_rig->LocalFile("lamedb")))
            QVERIFY(QFile::remove(m_rig->LocalFile("LAMEDB")));
        WriteBytes(m_rig->LocalFile("lamedb"), "database");
        Panel().LocalFiles().RereadFiles();
        QVERIFY(button->isEnabled());
        QVERIFY(QFile::remove(m_rig->LocalFile("lamedb")));
        Panel().LocalFiles().SetFolder(m_rig->local.path()); // chosen again in the tree
        QVERIFY(!button->isEnabled());
    }

    // Four files to /etc/enigma2/ in list order, whether selected or not, then the satellites
    // to /etc/tuxbox/: five lines in the uploaded-files list, the last the tuxbox one.
    void uploadsTheChannelSet_data() { AddFtpServerRows(); }
    void uploadsTheChannelSet() {
        QFETCH(TPeerKind, kind);
        TPeerServer web(pkWeb);
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        Start(kind, QString::number(web.Port()));
        for (const auto& [name, bytes] : kChannelFolder)
            WriteBytes(m_rig->LocalFile(name), bytes);
        Panel().LocalFiles().RereadFiles();
        const QStringList listed = Lines(Rows("FileListBox2"));
        QCOMPARE(listed, (QStringList{"bouquets.tv", "lamedb", "satellites.xml",
                                      "userbouquet.favourites.tv"}));
        SelectLines(Rows("FileListBox2"), {"lamedb"}); // selection does not matter
        m_rig->app.dialogs.QueueAnswer(true);
        m_rig->Control<QPushButton>("Button18")->click();

        QCOMPARE(m_rig->app.dialogs.Texts(TKind::YesNo),
                 QStringList{"This will overwrite your current Channel List! Do you want to "
                             "continue?"});
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information), QStringList{kReloaded});
        QCOMPARE(web.WebRequests(), QStringList{kReloadCall + " user=-"});
        QStringList written;
        QStringList log;
        for (const QString& name : listed) {
            written << "/etc/enigma2/" + name;
            log << "/etc/enigma2/" + name + " upload complete";
            QCOMPARE(ReadBytes(m_rig->RemoteFile("/etc/enigma2/" + name)),
                     ReadBytes(m_rig->LocalFile(name)));
        }
        written << "/etc/tuxbox/satellites.xml";
        log << "/etc/tuxbox/satellites.xml upload complete"
            << "Channel lists reloaded by the receiver";
        QCOMPARE(Lines(Box("ListBox6")), written);
        QCOMPARE(m_rig->Log().mid(1), log);
        QCOMPARE(ReadBytes(m_rig->RemoteFile("/etc/tuxbox/satellites.xml")),
                 ReadBytes(m_rig->LocalFile("satellites.xml")));
        QVERIFY(!QFile::exists(m_rig->RemoteFile("/etc/enigma2/notes.txt")));
        QVERIFY(m_rig->Control<QLabel>("Label12")->text().isEmpty());
        QVERIFY(m_rig->Control<QPushButton>("Button18")->isEnabled());
        QVERIFY(m_rig->Control<QPushButton>("Button17")->isEnabled());
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // Declining sends nothing and keeps the last upload's lines; the browsing session is idle
    // again.
    void declinedUploadSendsNothing() {
        Start(pkPyftpdlib);
        WriteBytes(m_rig->LocalFile("lamedb"), "database");
        Panel().LocalFiles().RereadFiles();
        Box("ListBox6")->addItem("/etc/enigma2/earlier");
        const QByteArray before = ReadBytes(m_rig->RemoteFile("/etc/enigma2/lamedb"));
        m_rig->app.dialogs.QueueAnswer(false);
        m_rig->Control<QPushButton>("Button18")->click();
        QCOMPARE(ReadBytes(m_rig->RemoteFile("/etc/enigma2/lamedb")), before);
        QCOMPARE(Lines(Box("ListBox6")), QStringList{"/etc/enigma2/earlier"});
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // "/etc/tuxbox/" cannot be entered: the error is shown, what went up stays up, and the
    // panel and the Control Panel are usable again.
    void failureGivesThePanelBack() {
        Start(pkPyftpdlib);
        QVERIFY(QDir(m_rig->RemoteFile("/etc/tuxbox")).removeRecursively());
        WriteBytes(m_rig->RemoteFile("/etc/tuxbox"), "not a folder");
        for (const char* name : {"lamedb", "satellites.xml"})
            WriteBytes(m_rig->LocalFile(name), name);
        Panel().LocalFiles().RereadFiles();
        m_rig->app.dialogs.QueueAnswer(true);
        m_rig->Control<QPushButton>("Button18")->click();

        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error).size(), 1);
        QVERIFY(m_rig->app.dialogs.Texts(TKind::Information).isEmpty());
        QCOMPARE(Lines(Box("ListBox6")),
                 (QStringList{"/etc/enigma2/lamedb", "/etc/enigma2/satellites.xml"}));
        QCOMPARE(ReadBytes(m_rig->RemoteFile("/etc/enigma2/lamedb")), QByteArray("lamedb"));
        QVERIFY(m_rig->Control<QLabel>("Label12")->text().isEmpty());
        for (const char* name : {"Button18", "Button17", "Button4", "Button7"})
            QVERIFY2(m_rig->Control<QPushButton>(name)->isEnabled(), name);
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // After the upload the web interface is asked to reload the lists; the closing box says
    // whether the list is live or why not (then with the reboot advice). The upload itself
    // counts in every case, and the panel is usable again.
    void reloadAfterUpload_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("authentication");
        QTest::addColumn<QString>("webPassword");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QStringList>("requests");
        const QString call = kReloadCall;
        QTest::newRow("True") << "true" << false << "" << kReloaded
                              << QStringList{call + " user=-"};
        QTest::newRow("False") << "false" << false << ""
                               << NotReloaded("the receiver answered False (servicelist "
                                              "reload failed)")
                               << QStringList{call + " user=-"};
        QTest::newRow("401, the saved password")
            << "true" << true << "vexo-test" << kReloaded
            << QStringList{call + " user=-", call + " user=root"};
        QTest::newRow("401, another password")
            << "true" << true << "other"
            << NotReloaded("the web interface refused the user name and password")
            << QStringList{call + " user=-", call + " user=?"};
    }
    void reloadAfterUpload() {
        QFETCH(QString, answer);
        QFETCH(bool, authentication);
        QFETCH(QString, webPassword);
        TPeerOptions options;
        options.WebAnswer = answer;
        options.WebAuthentication = authentication;
        options.Password = webPassword;
        TPeerServer web(pkWeb, options);
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        UploadLamedb(QString::number(web.Port()));

        QFETCH(QString, closing);
        QFETCH(QStringList, requests);
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information), QStringList{closing});
        QCOMPARE(web.WebRequests(), requests);
        ExpectUploadedAndUsable();
    }

    // No web interface (nothing listens on the port), one that never answers, and a port
    // that is no number: the reason, and the reboot advice.
    void reloadNotReached_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("refused connection") << RefusingPort() << "no web interface answers at ";
        QTest::newRow("not a port") << "8o"
                                    << "the WebControl port \"8o\" is not a port number";
    }
    void reloadNotReached() {
        QFETCH(QString, port);
        QFETCH(QString, reasonStart);
        QVERIFY(!port.isEmpty());
        UploadLamedb(port);
        const QStringList boxes = m_rig->app.dialogs.Texts(TKind::Information);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith("Channel List Uploaded! The receiver did not reload it: " +
                                     reasonStart),
                 qPrintable(boxes[0]));
        QVERIFY(boxes[0].endsWith(".\nNow reboot receiver by powering off and on"));
        ExpectUploadedAndUsable();
    }

    // A web interface that takes the request and never answers: the time limit ends the
    // wait, and the program is usable again.
    void reloadSilentServer() {
        TPeerOptions options;
        options.WebAnswer = "silent";
        TPeerServer web(pkWeb, options);
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        UploadLamedb(QString::number(web.Port()));
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Information),
                 QStringList{
                     NotReloaded("the web interface at 127.0.0.1:" + QString::number(web.Port()) +
                                 " did not answer within 5 seconds")});
        QCOMPARE(web.WebRequests(), QStringList{kReloadCall + " user=-"});
        ExpectUploadedAndUsable();
    }

private:
    // A channel list of one lamedb uploaded to pyftpdlib, with the web interface on webPort.
    void UploadLamedb(const QString& webPort) {
        Start(pkPyftpdlib, webPort);
        WriteBytes(m_rig->LocalFile("lamedb"), "eDVB services /4/\nend\n");
        Panel().LocalFiles().RereadFiles();
        m_rig->app.dialogs.QueueAnswer(true);
        m_rig->Control<QPushButton>("Button18")->click();
    }

    void ExpectUploadedAndUsable() const {
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error), QStringList{});
        QCOMPARE(ReadBytes(m_rig->RemoteFile("/etc/enigma2/lamedb")),
                 QByteArray("eDVB services /4/\nend\n"));
        QVERIFY(m_rig->Control<QLabel>("Label12")->text().isEmpty());
        for (const char* name : {"Button18", "Button17", "Button4", "Button7"})
            QVERIFY2(m_rig->Control<QPushButton>(name)->isEnabled(), name);
        QCOMPARE(m_rig->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    void Start(TPeerKind kind, const QString& webPort = QStringLiteral("80")) {
        TPeerOptions options;
        options.AnnounceUtf8 = kind != pkVsftpd;
        m_rig = std::make_unique<TFeatureRig>(kind, options, webPort);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->Ready());
        m_rig->Control<QPushButton>("Button17")->click();
        QCOMPARE(m_rig->Form().VisiblePanel(), m_rig->Control<QWidget>("ChannelPanel"));
        Panel().LocalFiles().SetFolder(m_rig->local.path());
    }

    TChannelPanel& Panel() const { return *m_rig->Form().findChild<TChannelPanel*>(); }
    QListWidget* Box(const QString& name) const { return m_rig->Control<QListWidget>(name); }
    QTreeWidget* Rows(const QString& name) const { return m_rig->Control<QTreeWidget>(name); }

    std::unique_ptr<TFeatureRig> m_rig;
};

QTEST_MAIN(TestChannelPanel)
#include "tst_ChannelPanel.moc"
