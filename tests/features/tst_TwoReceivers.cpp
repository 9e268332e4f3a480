// Two receivers in one window, one after the other: each is connected to, backed up into its
// own folder, and restored from its own backups only, against two real FTP servers.

#include "SettingsFixture.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using TKind = TScriptedDialogs::TKind;

} // namespace

class TestTwoReceivers : public QObject {
    Q_OBJECT
private slots:
    void backupsKeptApartAndRestoredToTheRightOne() {
        TSettingsFixture living(pkPyftpdlib);
        TPeerServer bedroom(pkVsftpd);
        QVERIFY2(living.Ready() && bedroom.IsRunning(), qPrintable(bedroom.ErrorString()));
        TAppFixture& app = living.App();
        const QString lamedb = "/etc/enigma2/lamedb";
        WriteBytes(living.RemotePath(lamedb), "living room channels");
        WriteBytes(bedroom.Root() + lamedb, "bedroom channels");

        app.dialogs.QueueText("Living room");
        Trigger(app, "RenameReceiverAction");
        living.ConnectAndShowPanel();
        living.Backup();
        QCOMPARE(ReadBytes(living.LocalPath("enigma2/lamedb")), "living room channels");
        const QString livingFolder = app.ReceiverFolder();

        // The next receiver: the connection to the first one closes, Connect works again.
        app.dialogs.QueueText("Bedroom");
        Trigger(app, "AddReceiverAction");
        QVERIFY(app.Control<QPushButton>("Button12")->isEnabled());
        QVERIFY(!app.Control<QPushButton>("Button3")->isEnabled());
        Fill(app, bedroom);
        living.ConnectAndShowPanel();
        living.Backup();
        QVERIFY(app.ReceiverFolder() != livingFolder);
        QCOMPARE(ReadBytes(living.LocalPath("enigma2/lamedb")), "bedroom channels");
        QCOMPARE(ReadBytes(livingFolder + "enigma2/lamedb"), "living room channels");

        // Restoring the bedroom's latest backup writes to the bedroom's receiver only, and
        // offers none of the living room's backups.
        WriteBytes(bedroom.Root() + lamedb, "changed");
        WriteBytes(living.RemotePath(lamedb), "changed too");
        app.dialogs.Clear();
        living.Restore();
        for (const QString& label : app.dialogs.LastLines(TKind::Choice))
            QVERIFY2(!label.contains(livingFolder), qPrintable(label));
        QCOMPARE(ReadBytes(bedroom.Root() + lamedb), "bedroom channels");
        QCOMPARE(ReadBytes(living.RemotePath(lamedb)), "changed too");
    }

private:
    static void Trigger(TAppFixture& app, const char* action) {
        app.Form().findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    static void Fill(TAppFixture& app, const TPeerServer& peer) {
        app.Control<QLineEdit>("Edit1")->setText("127.0.0.1");
        app.Control<QLineEdit>("Edit2")->setText(peer.User());
        app.Control<QLineEdit>("Edit3")->setText(peer.Password());
        app.Control<QLineEdit>("Edit5")->setText(QString::number(peer.Port()));
    }
};

QTEST_MAIN(TestTwoReceivers)
#include "tst_TwoReceivers.moc"
