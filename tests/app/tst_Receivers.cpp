// The receivers of the Network panel: the list of one an old settings file opens as, adding,
// choosing, renaming, duplicating and removing, and the passwords moving into the keyring
// (a store in memory here; the real keyring has tests of its own).

#include "AppFixture.h"
#include "WidgetProbes.h"
#include "receiver/passwords/MemoryPasswordStore.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

using TKind = TScriptedDialogs::TKind;

// The window owns its store; the test keeps the entries across two runs.
class TSharedStore : public TPasswordStore {
public:
    explicit TSharedStore(TMemoryPasswordStore& store)
        : m_store(store) {}
    TPasswordResult Read(const QString& account) override { return m_store.Read(account); }
    TPasswordResult Write(const QString& account, const QString& password) override {
        return m_store.Write(account, password);
    }
    TPasswordResult Remove(const QString& account) override { return m_store.Remove(account); }

private:
    TMemoryPasswordStore& m_store;
};

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestReceivers : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_store = std::make_unique<TMemoryPasswordStore>();
        m_app = std::make_unique<TAppFixture>();
        m_app->passwordStore = [this] { return std::make_unique<TSharedStore>(*m_store); };
    }
    void cleanup() { m_app.reset(); }

    // The password of an old file goes into the keyring and leaves the file; the next start
    // shows it in the field all the same.
    void passwordMovesIntoTheKeyring() {
        m_app->WriteSettings("192.168.1.20\r\nroot\r\npass word\r\n21\r\n23\r\n80\r\n");
        m_app->Open();
        QCOMPARE(Items(Chooser()), QStringList{"192.168.1.20"});
        QCOMPARE(Field("Edit3"), QString("pass word"));
        m_app->Close();
        QCOMPARE(m_store->Entries(), (QMap<QString, QString>{{"192.168.1.20", "pass word"}}));
        QVERIFY(!m_app->ReadSettings().contains("pass word"));
        QVERIFY(m_app->ReadSettings().startsWith("192.168.1.20\r\nroot\r\n\r\n21\r\n"));
        m_app->Open();
        QCOMPARE(Field("Edit3"), QString("pass word"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // Without a keyring the password stays in the file, and the user is told.
    void withoutKeyringThePasswordStays() {
        m_store->SetAvailable(false);
        const QByteArray six = "192.168.1.20\r\nroot\r\npass word\r\n21\r\n23\r\n80\r\n";
        m_app->WriteSettings(six);
        m_app->Open();
        const QListWidget* information = m_app->Control<QListWidget>("ListBox1");
        QCOMPARE(information->count(), 1);
        QVERIFY(information->item(0)->text().startsWith("No keyring on this system"));
        m_app->Close();
        QCOMPARE(m_app->ReadSettingsAboveReceivers(), six);
    }

    void addChooseRenameRemove() {
        m_app->WriteSettings("192.168.1.20\r\nroot\r\n\r\n21\r\n23\r\n80\r\n");
        m_app->Open();
        m_app->dialogs.QueueText("Bedroom");
        Trigger("AddReceiverAction");
        QCOMPARE(Items(Chooser()), (QStringList{"192.168.1.20", "Bedroom"}));
        QCOMPARE(Field("Edit1"), QString());
        QCOMPARE(Field("Edit2"), QString("root"));
        m_app->Control<QLineEdit>("Edit1")->setText("192.168.1.21");
        m_app->Control<QLineEdit>("Edit3")->setText("bed");

        m_app->Form().OnReceiverChosen(0);
        QCOMPARE(Field("Edit1"), QString("192.168.1.20"));
        QCOMPARE(Field("Edit3"), QString());
        m_app->dialogs.QueueText("bedroom");
        Trigger("RenameReceiverAction");
        QCOMPARE(m_app->dialogs.Texts(TKind::Information),
                 QStringList{"There is a receiver named \"bedroom\" already."});
        // Its backups follow the new name.
        QVERIFY(QDir().mkpath(m_app->ReceiverFolder() + "enigma2"));
        WriteBytes(m_app->ReceiverFolder() + "enigma2/lamedb", "channels");
        m_app->dialogs.QueueText("Living room");
        Trigger("RenameReceiverAction");
        QCOMPARE(Items(Chooser()), (QStringList{"Living room", "Bedroom"}));
        QCOMPARE(m_app->ReceiverFolder(),
                 m_app->Folder() + QDir::toNativeSeparators("receivers/Living room/"));
        QCOMPARE(ReadBytes(m_app->ReceiverFolder() + "enigma2/lamedb"), "channels");
        m_app->Close();

        // Both come back, the current one in the six lines, each with its own backups.
        QVERIFY(m_app->ReadSettings().startsWith("192.168.1.20\r\n"));
        QCOMPARE(m_store->Entries(), (QMap<QString, QString>{{"Bedroom", "bed"}}));
        m_app->Open();
        QCOMPARE(Items(Chooser()), (QStringList{"Living room", "Bedroom"}));
        QCOMPARE(m_app->ReceiverFolder(),
                 m_app->Folder() + QDir::toNativeSeparators("receivers/Living room/"));
        m_app->Form().OnReceiverChosen(1);
        QCOMPARE(Field("Edit1"), QString("192.168.1.21"));
        QCOMPARE(Field("Edit3"), QString("bed"));
        QCOMPARE(m_app->ReceiverFolder(),
                 m_app->Folder() + QDir::toNativeSeparators("receivers/Bedroom/"));
        QVERIFY(!QFileInfo::exists(m_app->ReceiverFolder())); // made by its first backup
        QVERIFY(QDir().mkpath(m_app->ReceiverFolder() + "enigma2"));

        Trigger("DuplicateReceiverAction");
        QCOMPARE(Chooser()->currentText(), QString("Bedroom (2)"));
        QCOMPARE(Field("Edit3"), QString("bed"));
        m_app->dialogs.QueueAnswer(true);
        Trigger("RemoveReceiverAction");
        m_app->dialogs.QueueAnswer(true);
        Trigger("RemoveReceiverAction");
        QCOMPARE(Items(Chooser()), QStringList{"Living room"});
        QVERIFY(!m_store->Entries().contains("Bedroom"));
        m_app->dialogs.Clear();
        Trigger("RemoveReceiverAction"); // the last one stays
        QCOMPARE(m_app->dialogs.Texts(TKind::Information).size(), 1);
        QCOMPARE(Items(Chooser()), QStringList{"Living room"});
        // Removing leaves the backups where they are.
        QVERIFY(QFileInfo(m_app->Folder() + "receivers/Bedroom/enigma2").isDir());
    }

private:
    QComboBox* Chooser() const { return m_app->Control<QComboBox>("ReceiverChooser"); }
    QString Field(const char* name) const {
        return m_app->Control<QLineEdit>(QString::fromLatin1(name))->text();
    }
    void Trigger(const char* action) const {
        m_app->Form().findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    std::unique_ptr<TMemoryPasswordStore> m_store;
    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestReceivers)
#include "tst_Receivers.moc"
