// Which sessions one keep-alive tick sends NOOP on, and in which order, for every mode.

#include "app/KeepAlive.h"

#include <QtTest>

// Needed so the enum can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TKeepAliveMode)

class TestKeepAlive : public QObject {
    Q_OBJECT
private slots:
    void sessionsInOrder_data() {
        QTest::addColumn<TKeepAliveMode>("mode");
        // Session numbers are listed in the order the tick sends NOOP.
        QTest::addColumn<QList<int>>(
            "sessions"); // 0 settings, 1 browsing, 2 media transfers, 3 packages
        using enum TKeepAliveMode;
        // Off sends nothing at all; each busy mode drops only its own session and keeps the others
        // in ascending order, so all idle gives 0 to 3.
        QTest::newRow("off: none") << kamOff << QList<int>{};
        QTest::newRow("all idle") << kamAllIdle << QList<int>{0, 1, 2, 3};
        QTest::newRow("settings busy") << kamSettingsBusy << QList<int>{1, 2, 3};
        QTest::newRow("browsing busy") << kamBrowsingBusy << QList<int>{0, 2, 3};
        QTest::newRow("media transfers busy: the other three")
            << kamMediaTransferBusy << QList<int>{0, 1, 3};
        QTest::newRow("packages busy") << kamPackageBusy << QList<int>{0, 1, 2};
    }
    void sessionsInOrder() {
        QFETCH(TKeepAliveMode, mode);
        QFETCH(QList<int>, sessions);
        // Compares the exact list, so both the order of the sessions and any extra or missing
        // session fail the row.
        QCOMPARE(KeepAliveSessions(mode), sessions);
    }
};

QTEST_GUILESS_MAIN(TestKeepAlive)
#include "tst_KeepAlive.moc"
