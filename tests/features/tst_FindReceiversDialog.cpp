// The "Find receivers" dialog, driven as a user would, inside a network namespace of its own
// (the test refuses to run anywhere else): the two fake receivers of 127.0.0.0/24 listed,
// Add enabled once a row is chosen and giving that receiver, an empty network's status line
// with its hint, "Search again", and Cancel giving nothing.

#include "SearchPeers.h"
#include "features/finder/FindReceiversDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {

constexpr int kWaitMs = 60000; // only against a search that never ends

TSearchScope DemoScope() {
    return TSearchScope({*ParseSubnet(QStringLiteral("127.0.0.0/24"))}, false);
}

// Looks a child up by object name and gives null when none has it, which the tests catch with
// QVERIFY.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QLatin1String(name));
}

// The spy exists before the search starts, so a searchFinished emitted inside Search or the click
// is still counted. In that case isEmpty is false and no wait happens; otherwise it waits up to
// kWaitMs and gives false on a timeout.
bool SearchToEnd(TFindReceiversDialog& dialog, bool again = false) {
    QSignalSpy finished(&dialog, &TFindReceiversDialog::searchFinished);
    if (again)
        Child<QPushButton>(dialog, "FindReceiversAgain")->click();
    else
        dialog.Search();
    return !finished.isEmpty() || finished.wait(kWaitMs);
}

} // namespace

class TestFindReceiversDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        VerifyOnlyLoopback();
    }

    void chooseAReceiver() {
        TFakeWebInterfaces web(TwoReceivers());
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        TFindReceiversDialog dialog(DemoScope());
        QCOMPARE(dialog.objectName(), QStringLiteral("FindReceiversDialog"));
        dialog.show();
        auto* add = Child<QPushButton>(dialog, "FindReceiversAdd");
        auto* list = Child<QTreeWidget>(dialog, "FoundReceiversList");
        auto* status = Child<QLabel>(dialog, "FindReceiversStatus");
        QVERIFY(add && list && status);
        QVERIFY(!dialog.IsSearching()); // nothing before the user asks
        QVERIFY(SearchToEnd(dialog));
        QCOMPARE(status->text(), QStringLiteral("2 receivers found"));
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("Image"));
        // Add stays disabled after a search until a row is made current.
        QVERIFY(!add->isEnabled());
        // Column 1 holds the address; value(0) gives null when no row matches, and the next check
        // catches it.
        QTreeWidgetItem* dreambox = list->findItems("127.0.0.3", Qt::MatchExactly, 1).value(0);
        QVERIFY(dreambox);
        QCOMPARE(dreambox->text(0), QStringLiteral("dm920"));
        QCOMPARE(dreambox->text(2), QStringLiteral("Dreambox DM920"));
        QCOMPARE(dreambox->text(3), QStringLiteral("openpli 9.0"));
        list->setCurrentItem(dreambox);
        QVERIFY(add->isEnabled());
        add->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Chosen must equal the found receiver of the row picked above, the one at 127.0.0.3.
        QCOMPARE(dialog.Chosen(), std::optional<TFoundReceiver>(TwoReceiversFound()[1]));
    }

    void emptyNetworkThenAgain() {
        TFindReceiversDialog dialog(DemoScope());
        dialog.show();
        auto* status = Child<QLabel>(dialog, "FindReceiversStatus");
        QVERIFY(SearchToEnd(dialog));
        QVERIFY2(status->text().startsWith("No receiver found.") &&
                     status->text().contains("IP address"),
                 qPrintable(status->text()));
        // The fake receivers start only now, so the second search, run by "Search again", finds
        // both.
        TFakeWebInterfaces web(TwoReceivers());
        QVERIFY2(web.IsRunning(), qPrintable(web.ErrorString()));
        QVERIFY(SearchToEnd(dialog, true));
        QCOMPARE(status->text(), QStringLiteral("2 receivers found"));
        Child<QPushButton>(dialog, "FindReceiversCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.Chosen(), std::nullopt);
    }

    void cancelWhileSearching() {
        TFindReceiversDialog dialog(DemoScope());
        dialog.show();
        dialog.Search();
        // Search returns while the search still runs, so Cancel meets a search in progress.
        QVERIFY(dialog.IsSearching());
        Child<QPushButton>(dialog, "FindReceiversCancel")->click();
        // Cancel stops the search as well as rejecting the dialog.
        QVERIFY(!dialog.IsSearching());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void statusTexts_data() {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << qsizetype(1) << "1 receiver found";
        QTest::newRow("three") << qsizetype(3) << "3 receivers found";
    }
    void statusTexts() {
        QFETCH(qsizetype, count);
        QTEST(FoundStatusText(count), "text");
    }
};

QTEST_MAIN(TestFindReceiversDialog)
#include "tst_FindReceiversDialog.moc"
