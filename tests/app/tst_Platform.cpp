// The platform layer: handlers that throw become the error report, scripted dialogs answer
// from their queues, and the input-blocking wait keeps the event loop running.

#include "app/platform/Guarded.h"
#include "app/platform/PeriodicTimer.h"
#include "app/platform/QtDialogs.h"
#include "app/platform/ScriptedDialogs.h"
#include "receiver/InputBlockingWait.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

using TKind = TScriptedDialogs::TKind;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetWaitScale(1.0); }

    void exceptionBecomesErrorReport_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("report");
        QTest::newRow("std::exception") << 0 << "Socket Error # 10061\r\nConnection refused.";
        QTest::newRow("anything else") << 1 << "Unknown error.";
    }
    void exceptionBecomesErrorReport() {
        QFETCH(int, kind);
        QFETCH(QString, report);
        TScriptedDialogs dialogs;
        QPushButton button;
        QStringList steps;
        QObject::connect(&button, &QPushButton::clicked, &button, Guarded(dialogs, [&] {
            steps << "disabled";
            button.setEnabled(false);
            if (kind == 0)
                throw std::runtime_error(report.toStdString());
            throw 42;
            steps << "never";
        }));
        button.click();
        QCOMPARE(steps, QStringList{"disabled"});
        QVERIFY(!button.isEnabled()); // what the handler changed stays changed
        QCOMPARE(dialogs.Texts(TKind::Error), QStringList{report});
    }

    void guardedSlotTakesSignalArguments() {
        TScriptedDialogs dialogs;
        QLineEdit edit;
        QString seen;
        QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                         Guarded(dialogs, [&](const QString& text) { seen = text; }));
        edit.setText("abc");
        QCOMPARE(seen, QString("abc"));
        QVERIFY(dialogs.Records().isEmpty());
    }

    void scriptedDialogsAnswerFromQueues() {
        TScriptedDialogs dialogs;
        dialogs.QueueAnswer(true);
        dialogs.QueueFile("/tmp/a.ipk");
        dialogs.QueueFile(QString()); // cancel
        QVERIFY(dialogs.AskYesNo("first?"));
        QVERIFY(!dialogs.AskYesNo("unexpected?")); // empty queue answers No
        QCOMPARE(dialogs.OpenFile({"", "*.ipk", ""}), std::optional<QString>("/tmp/a.ipk"));
        QCOMPARE(dialogs.OpenFile({"", "*.ipk", ""}), std::nullopt);
        dialogs.ShowInformation("done");
        QCOMPARE(dialogs.Records().size(), 5);
        QCOMPARE(dialogs.Texts(TKind::YesNo), QStringList({"first?", "unexpected?"}));
        QCOMPARE(dialogs.Texts(TKind::Information), QStringList{"done"});
    }

    // A question with lines takes its answer from the Yes/No queue; a choice its index, -1
    // or an index outside the items cancelling, and an empty queue cancelling too.
    void scriptedChoicesAndListedQuestions() {
        TScriptedDialogs dialogs;
        dialogs.QueueAnswer(true);
        dialogs.QueueChoice(1);
        dialogs.QueueChoice(-1);
        dialogs.QueueChoice(7);
        QVERIFY(dialogs.AskYesNoAbout("2 files differ", {"a", "b"}));
        const TChoiceOptions options{"Title", "Which one?", {"latest", "older"}, 0, "Chooser"};
        QCOMPARE(dialogs.Choose(options), std::optional<int>(1));
        QCOMPARE(dialogs.Choose(options), std::nullopt);
        QCOMPARE(dialogs.Choose(options), std::nullopt);
        QCOMPARE(dialogs.Choose(options), std::nullopt); // nothing queued
        QCOMPARE(dialogs.Texts(TKind::YesNo), QStringList{"2 files differ"});
        QCOMPARE(dialogs.LastLines(TKind::YesNo), (QStringList{"a", "b"}));
        QCOMPARE(dialogs.Texts(TKind::Choice).size(), 4);
        QCOMPARE(dialogs.LastLines(TKind::Choice), (QStringList{"latest", "older"}));
        QCOMPARE(dialogs.LastLines(TKind::Information), QStringList{});
    }

    // The real choice: a dialog with the given object name offering the items with the
    // initial one chosen; OK gives its index, Cancel nothing.
    void qtChoiceOffersTheItems_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("OK") << true << std::optional<int>(2);
        QTest::newRow("Cancel") << false << std::optional<int>();
    }
    void qtChoiceOffersTheItems() {
        QFETCH(bool, accept);
        QFETCH(std::optional<int>, expected);
        TQtDialogs dialogs;
        QString shownItem;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "BackupChooser")
                return;
            if (auto* view = dialog->findChild<QListView*>())
                shownItem = view->currentIndex().data().toString();
            accept ? dialog->accept() : dialog->reject();
        });
        const std::optional<int> chosen = dialogs.Choose(
            {"Restore", "Which backup?", {"latest", "older", "oldest"}, 2, "BackupChooser"});
        QCOMPARE(shownItem, QString("oldest"));
        QCOMPARE(chosen, expected);
    }

    // The real question shows the lines below its text, and its answer counts.
    void qtQuestionShowsTheLines() {
        TQtDialogs dialogs;
        QString shownLines;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownLines = box->informativeText();
            box->button(QMessageBox::Yes)->click();
        });
        QVERIFY(dialogs.AskYesNoAbout("2 files differ", {"/etc/enigma2/lamedb", "/etc/x"}));
        QCOMPARE(shownLines, QString("/etc/enigma2/lamedb\n/etc/x"));
    }

    // The question asked for each of several files takes its own queue; an empty one answers No.
    void scriptedEachQuestion() {
        TScriptedDialogs dialogs;
        dialogs.QueueEachAnswer(TEachAnswer::YesToAll);
        dialogs.QueueAnswer(true); // the Yes/No queue is apart
        QCOMPARE(dialogs.AskEach("replace a?"), TEachAnswer::YesToAll);
        QCOMPARE(dialogs.AskEach("replace b?"), TEachAnswer::No);
        QVERIFY(dialogs.AskYesNo("other?"));
        QCOMPARE(dialogs.Texts(TKind::Each), QStringList({"replace a?", "replace b?"}));
    }

    // Timers and socket-style notifications run inside the wait: the window stays alive.
    void waitRunsTimersAndPostedEvents() {
        SetWaitScale(0.01);
        QStringList events;
        QObject receiver;
        QTimer::singleShot(0, &receiver, [&] {
            events << "timer";
            QMetaObject::invokeMethod(
                &receiver, [&] { events << "posted"; }, Qt::QueuedConnection);
        });
        WaitBlockingInput(2000);
        events << "wait over";
        QCOMPARE(events, QStringList({"timer", "posted", "wait over"}));
    }

    // Scaled waits keep their order and relative spacing.
    // The step between the two pauses lies mid-way, 75 ms from either end, so that a loaded
    // machine does not reorder them.
    void scaledWaitsKeepTheirOrder() {
        SetWaitScale(0.05);
        QStringList order;
        QObject receiver;
        // A sequence of waits as the terminal features make them: each step after its pause.
        QTimer::singleShot(0, &receiver, [&] {
            WaitBlockingInput(3000);
            order << "user name";
            WaitBlockingInput(3000);
            order << "password";
        });
        QTimer::singleShot(225, &receiver, [&] { order << "meanwhile"; });
        WaitBlockingInput(9000);
        order << "outer";
        QCOMPARE(order, QStringList({"user name", "meanwhile", "password", "outer"}));
    }

    // A conditional wait ends as soon as its condition holds (a long limit never runs out
    // here), or at the limit with the condition still false; the observer sees the fixed
    // waits only, unscaled.
    void conditionalWaitEndsOnItsCondition() {
        SetWaitScale(0.01);
        QList<int> observed;
        SetWaitObserver([&](int ms) { observed << ms; });
        bool answered = false;
        QObject receiver;
        QTimer::singleShot(0, &receiver, [&] { answered = true; });
        QVERIFY(WaitBlockingInputUntil(24 * 60 * 60 * 1000, [&] { return answered; }));
        QVERIFY(!WaitBlockingInputUntil(100, [] { return false; }));
        QVERIFY(WaitBlockingInputUntil(0, [] { return true; }));
        WaitBlockingInput(3000);
        WaitBlockingInput(5000);
        SetWaitObserver({});
        WaitBlockingInput(3000);
        QCOMPARE(observed, (QList<int>{3000, 5000}));
    }

    void periodicTimerFiresOnDemand() {
        QObject owner;
        TPeriodicTimer timer(180000, &owner);
        int ticks = 0;
        QObject::connect(&timer, &TPeriodicTimer::Tick, &owner, [&] { ++ticks; });
        timer.Start();
        QVERIFY(timer.IsActive());
        QCOMPARE(timer.Interval(), 180000);
        timer.Fire();
        timer.Fire();
        QCOMPARE(ticks, 2);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_Platform.moc"
