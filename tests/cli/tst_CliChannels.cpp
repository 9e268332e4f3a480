// "vexo-cli channels upload" against pyftpdlib or vsftpd and the web peer: the channel list
// files of a folder in the panel's order to /etc/enigma2/ (satellites.xml also to
// /etc/tuxbox/), byte-exact, the reload asked of the web interface; a reload refused is a
// partial result (status 5), an upload that fails a failed transfer (status 4).

#include "CliRig.h"
#include "support/FtpServerRows.h"
#include "support/PeerServer.h"

#include <QDir>
#include <QtTest>

namespace {

const QList<std::pair<QString, QByteArray>> kChannelFolder = {
    {"lamedb", "eDVB services /4/\ntransponders\nend\nservices\nend\n"},
    {"userbouquet.favourites.tv", "#NAME Favoriten\n"},
    {"bouquets.tv", "#NAME Bouquets (TV)\n"},
    {"satellites.xml", "<?xml version=\"1.0\"?>\n<satellites/>\n"},
    {"notes.txt", "not a channel file\n"},
};

const QString kReloadCall = "GET /web/servicelistreload?mode=0 user=-";

} // namespace

class TestCliChannels : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_list.isValid());
        for (const auto& [name, bytes] : kChannelFolder)
            WriteBytes(m_list.filePath(name), bytes);
    }

    void upload_data() { AddFtpServerRows(); }
    void upload() {
        QFETCH(TPeerKind, kind);
        TPeerServer ftp(kind);
        TPeerServer web(pkWeb);
        QVERIFY2(ftp.IsRunning() && web.IsRunning(),
                 qPrintable(ftp.ErrorString() + web.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ftp.Port(), 23, web.Port());
        const TCliResult result = rig.Run({"channels", "upload", m_list.path()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString()); // no terminal: no progress, no log lines
        const QStringList expected = {
            "/etc/enigma2/bouquets.tv", "/etc/enigma2/lamedb", "/etc/enigma2/satellites.xml",
            "/etc/enigma2/userbouquet.favourites.tv", "/etc/tuxbox/satellites.xml"};
        QCOMPARE(result.out.split('\n', Qt::SkipEmptyParts), expected);
        for (const QString& path : expected)
            QCOMPARE(ReadBytes(ftp.Root() + path),
                     ReadBytes(m_list.filePath(path.section('/', -1))));
        QVERIFY(!QFile::exists(ftp.Root() + "/etc/enigma2/notes.txt"));
        QCOMPARE(web.WebRequests(), QStringList{kReloadCall});
        const QStringList stores = ftp.FtpCommands().filter(QRegularExpression("^STOR "));
        QCOMPARE(stores.size(), expected.size());
    }

    // Uploaded, but the receiver did not take the list: status 5, and the reason.
    void reloadRefused() {
        TPeerServer ftp(pkPyftpdlib);
        TPeerOptions options;
        options.WebAnswer = "false";
        TPeerServer web(pkWeb, options);
        QVERIFY2(ftp.IsRunning() && web.IsRunning(),
                 qPrintable(ftp.ErrorString() + web.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ftp.Port(), 23, web.Port());
        const TCliResult result = rig.Run({"channels", "upload", m_list.path(), "--quiet"});
        QCOMPARE(result.exitCode, 5);
        QCOMPARE(result.err, QString("vexo-cli: channel list uploaded (5 files), but the receiver "
                                     "did not reload it: the receiver answered False (servicelist "
                                     "reload failed); it takes the new list at its next start\n"));
        QCOMPARE(result.out, QString());
        QCOMPARE(ReadBytes(ftp.Root() + "/etc/enigma2/lamedb"), kChannelFolder[0].second);
    }

    // The receiver refuses a file (its /etc/tuxbox is a file, not a folder): status 4 and the
    // receiver's words; nothing is reloaded.
    void failedTransfer() {
        TPeerServer ftp(pkPyftpdlib);
        TPeerServer web(pkWeb);
        QVERIFY2(ftp.IsRunning() && web.IsRunning(),
                 qPrintable(ftp.ErrorString() + web.ErrorString()));
        QVERIFY(QDir(ftp.Root() + "/etc/tuxbox").removeRecursively());
        WriteBytes(ftp.Root() + "/etc/tuxbox", "not a folder");
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ftp.Port(), 23, web.Port());
        const TCliResult result = rig.Run({"channels", "upload", m_list.path()});
        QCOMPARE(result.exitCode, 4);
        QVERIFY2(result.err.startsWith("vexo-cli: transfer failed: 5"), qPrintable(result.err));
        QCOMPARE(result.err.count('\n'), 1);
        QCOMPARE(web.WebRequests(), QStringList());
        QCOMPARE(ReadBytes(ftp.Root() + "/etc/tuxbox"), QByteArray("not a folder"));
    }

    // On a terminal: each step and file on one redrawn line, the bar at 100 % once a file is
    // up, the log lines above it, the written paths last.
    void onATerminal() {
        if (!TCliRig::CanRunOnTerminal())
            QSKIP("no script(1) to make a terminal with");
        TPeerServer ftp(pkPyftpdlib);
        TPeerServer web(pkWeb);
        QVERIFY2(ftp.IsRunning() && web.IsRunning(),
                 qPrintable(ftp.ErrorString() + web.ErrorString()));
        WriteBytes(m_list.filePath("lamedb"), QByteArray(300000, 'x'));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings(ftp.Port(), 23, web.Port());
        const TCliResult result = rig.RunOnTerminal({"channels", "upload", m_list.path()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
        const QString redraw = "\r\x1b[K";
        for (const QString& expected :
             QStringList{redraw + "Please Wait Uploading lamedb to /etc/enigma2/",
                         redraw + "[####################] 100 %",
                         redraw + "/etc/enigma2/lamedb upload complete\r\n",
                         redraw + "Channel lists reloaded by the receiver\r\n",
                         "\r\n/etc/tuxbox/satellites.xml\r\n"})
            QVERIFY2(result.out.contains(expected), qPrintable(expected + " in " + result.out));
    }

private:
    QTemporaryDir m_list;
};

QTEST_GUILESS_MAIN(TestCliChannels)
#include "tst_CliChannels.moc"
