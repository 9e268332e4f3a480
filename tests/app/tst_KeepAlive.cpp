// Which sessions one keep-alive tick sends NOOP on, and in which order, for every mode.

#include "app/KeepAlive.h"

#include <QtTest>

Q_DECLARE_METATYPE(TKeepAliveMode)

class TestKeepAlive : public QObject {
    Q_OBJECT
private slots:
    void sessionsInOrder_data() {
        QTest::addColumn<TKeepAliveMode>("mode");
        QTest::addColumn<QList<int>>("sessions"); // 0 = FTP ... 3 = FTP4
        using enum TKeepAliveMode;
        QTest::newRow("off: none") << kamOff << QList<int>{};
        QTest::newRow("all idle") << kamAllIdle << QList<int>{0, 1, 2, 3};
        QTest::newRow("FTP busy") << kamSettingsBusy << QList<int>{1, 2, 3};
        QTest::newRow("FTP2 busy") << kamBrowsingBusy << QList<int>{0, 2, 3};
        QTest::newRow("FTP3 busy: FTP, FTP2, FTP4") << kamMediaTransferBusy << QList<int>{0, 1, 3};
        QTest::newRow("FTP4 busy") << kamPackageBusy << QList<int>{0, 1, 2};
    }
    void sessionsInOrder() {
        QFETCH(TKeepAliveMode, mode);
        QFETCH(QList<int>, sessions);
        QCOMPARE(KeepAliveSessions(mode), sessions);
    }
};

QTEST_GUILESS_MAIN(TestKeepAlive)
#include "tst_KeepAlive.moc"
