// From "Find receivers" to a restore, as a household with two receivers does it, inside a
// network namespace of its own (the test refuses to run anywhere else): both fake receivers of
// 127.0.0.0/24 are found and added one after the other, connected to, backed up into folders
// of their own, and the second one's backup restored to the second one only.

#include "../app/AppFixture.h"
#include "../app/WidgetProbes.h"
#include "SearchPeers.h"
#include "features/finder/FindReceiversDialog.h"
#include "support/PeerServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

using TKind = TScriptedDialogs::TKind;

// Picks the row of the address in the "Find receivers" dialog once its search has ended.
class TDialogPicker : public QObject {
public:
    explicit TDialogPicker(QString address)
        : m_address(std::move(address)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
        m_timer.start(100);
    }
    bool Picked() const { return m_picked; }

private:
    void Look() {
        auto* dialog = qobject_cast<TFindReceiversDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->IsSearching())
            return;
        auto* list = dialog->findChild<QTreeWidget*>("FoundReceiversList");
        const QList<QTreeWidgetItem*> rows = list->findItems(m_address, Qt::MatchExactly, 1);
        if (rows.isEmpty()) {
            dialog->reject(); // not found: the test fails on the list that stays as it was
        } else {
            list->setCurrentItem(rows.front());
            dialog->findChild<QPushButton*>("FindReceiversAdd")->click();
            m_picked = true;
        }
        m_timer.stop();
    }

    QString m_address;
    QTimer m_timer;
    bool m_picked = false;
};

TPeerOptions On(const QString& address) {
    TPeerOptions options;
    options.Address = address;
    return options;
}

} // namespace

class TestFindConnectBackUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        VerifyOnlyLoopback();
        qputenv("VEXO_FIND_SUBNET", "127.0.0.0/24");
    }

    void findAddConnectBackUpRestore() {
        TFakeWebInterfaces web(TwoReceivers());
        TPeerServer vu(pkPyftpdlib, On("127.0.0.2")), dreambox(pkPyftpdlib, On("127.0.0.3"));
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        QVERIFY2(vu.IsRunning() && dreambox.IsRunning(),
                 qPrintable(vu.ErrorString() + dreambox.ErrorString()));
        const QString lamedb = "/etc/enigma2/lamedb";
        WriteBytes(vu.Root() + lamedb, "vu channels");
        WriteBytes(dreambox.Root() + lamedb, "dreambox channels");
        TAppFixture app;
        app.Open();

        const QString vuFolder = AddFoundAndBackUp(app, vu);
        const QString dreamboxFolder = AddFoundAndBackUp(app, dreambox);
        QCOMPARE(app.Control<QComboBox>("ReceiverChooser")->count(), 3); // and the first start's
        QVERIFY(vuFolder != dreamboxFolder);
        QCOMPARE(ReadBytes(vuFolder + "enigma2/lamedb"), "vu channels");
        QCOMPARE(ReadBytes(dreamboxFolder + "enigma2/lamedb"), "dreambox channels");

        WriteBytes(vu.Root() + lamedb, "changed");
        WriteBytes(dreambox.Root() + lamedb, "changed too");
        app.dialogs.QueueAnswer(true); // restore?
        app.dialogs.QueueChoice(0);    // its latest backup
        app.dialogs.QueueAnswer(true); // write what differs?
        app.Control<QPushButton>("Button9")->click();
        const QStringList offered = app.dialogs.LastLines(TKind::Choice);
        QCOMPARE(offered.size(), 2); // the dreambox's latest and its one dated backup
        QVERIFY(offered.front().contains(dreamboxFolder));
        QCOMPARE(ReadBytes(dreambox.Root() + lamedb), "dreambox channels");
        QCOMPARE(ReadBytes(vu.Root() + lamedb), "changed");
    }

private:
    // Finds the peer's receiver, adds it, connects and backs it up; its backup folder.
    static QString AddFoundAndBackUp(TAppFixture& app, const TPeerServer& peer) {
        const TDialogPicker picker(peer.Host());
        app.Form().ShowPanel(app.Control<QWidget>("NetworkPanel"));
        app.Control<QPushButton>("FindReceiversButton")->click();
        if (!picker.Picked())
            return {};
        if (app.Control<QLineEdit>("Edit1")->text() != peer.Host())
            return {};
        app.Control<QLineEdit>("Edit2")->setText(peer.User());
        app.Control<QLineEdit>("Edit3")->setText(peer.Password());
        app.Control<QLineEdit>("Edit5")->setText(QString::number(peer.Port()));
        app.Control<QPushButton>("Button12")->click();
        app.Control<QPushButton>("Button3")->click();
        app.dialogs.QueueAnswer(true);
        app.Control<QPushButton>("Button8")->click();
        return app.ReceiverFolder();
    }
};

QTEST_MAIN(TestFindConnectBackUp)
#include "tst_FindConnectBackUp.moc"
