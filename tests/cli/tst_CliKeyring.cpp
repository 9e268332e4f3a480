// vexo-cli against a real keyring (on Linux a Secret Service of the test's own, on Windows the
// Credential Manager): an added receiver's password goes into the keyring, not the settings
// file; a later run logs in with it; removing the receiver removes its entry.

#include "CliRig.h"
#include "receiver/passwords/SystemPasswordStore.h"
#include "support/PeerServer.h"

#include <QFile>
#include <QtTest>

class TestCliKeyring : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MakeSystemPasswordStore()->Remove("Peer"); }

    void addedPasswordGoesIntoTheKeyring() {
        if (!TCliRig::CanRunOnTerminal())
            QSKIP("no script(1) to make a terminal with");
        TPeerServer ftp(pkPyftpdlib);
        QVERIFY2(ftp.IsRunning(), qPrintable(ftp.ErrorString()));
        TCliRig rig;
        QVERIFY(rig.Ready());
        rig.WriteSettings({"10.0.0.5", "root", "", "21", "23", "80"});
        const TCliResult added = rig.RunOnTerminalAnswering(
            {"receivers", "add", "Peer", "--host", "127.0.0.1", "--ftp-port",
             QString::number(ftp.Port()), "--ask-password"},
            "Password for root on 127.0.0.1: ", ftp.Password().toUtf8() + "\n");
        QVERIFY2(added.exitCode == 0, qPrintable(added.out + added.err));
        QVERIFY2(added.out.contains("The password is kept in the keyring."), qPrintable(added.out));
        QFile settings(rig.Folder() + "VEXO.ini");
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains(ftp.Password().toUtf8()));
        QCOMPARE(MakeSystemPasswordStore()->Read("Peer").password, ftp.Password());

        const TCliResult info = rig.Run({"info", "--receiver", "Peer"});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains("(from the keyring)"), qPrintable(info.out));
        QVERIFY(info.out.contains("\nLogin:         230"));

        QCOMPARE(rig.Run({"receivers", "remove", "Peer"}).exitCode, 0);
        QVERIFY(!MakeSystemPasswordStore()->Read("Peer").Done());
    }
};

QTEST_GUILESS_MAIN(TestCliKeyring)
#include "tst_CliKeyring.moc"
