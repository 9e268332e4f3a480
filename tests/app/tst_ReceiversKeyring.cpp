// The window against a real keyring (on Linux a Secret Service of the test's own, on Windows
// the Credential Manager): an old settings file with a password opens as a list of one, the
// password moves into the keyring and out of the file, and the next start finds it there.

#include "AppFixture.h"
#include "receiver/passwords/SystemPasswordStore.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

class TestReceiversKeyring : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MakeSystemPasswordStore()->Remove("192.168.1.20"); }

    void oldPasswordMovesIntoTheKeyring() {
        TAppFixture app;
        app.passwordStore = [] { return MakeSystemPasswordStore(); };
        app.WriteSettings("192.168.1.20\r\nroot\r\nsecret word\r\n21\r\n23\r\n80\r\nline 7\r\n");
        app.Open();
        QCOMPARE(app.Control<QLineEdit>("Edit3")->text(), QString("secret word"));
        QCOMPARE(app.Control<QListWidget>("ListBox1")->count(), 0); // nothing to complain of
        app.Close();

        QCOMPARE(app.ReadSettingsAboveReceivers(),
                 QByteArray("192.168.1.20\r\nroot\r\n\r\n21\r\n23\r\n80\r\nline 7\r\n"));
        QVERIFY(!app.ReadSettings().contains("secret"));
        const TPasswordResult kept = MakeSystemPasswordStore()->Read("192.168.1.20");
        QVERIFY2(kept.Done(), qPrintable(kept.error));
        QCOMPARE(kept.password, QString("secret word"));

        app.Open();
        QCOMPARE(app.Control<QLineEdit>("Edit3")->text(), QString("secret word"));
        app.Control<QLineEdit>("Edit3")->setText("changed");
        app.Close();
        QCOMPARE(MakeSystemPasswordStore()->Read("192.168.1.20").password, QString("changed"));
        QVERIFY(!app.ReadSettings().contains("changed"));
    }
};

QTEST_MAIN(TestReceiversKeyring)
#include "tst_ReceiversKeyring.moc"
