// The small rules behind the transfer panels: the file masks of the local lists, the
// percentage of a transfer, and the places the drive chooser offers.

#include "features/FileMask.h"
#include "features/LocalRoots.h"
#include "features/TransferPercentage.h"

#include <QDir>
#include <QtTest>

class TestMediaPieces : public QObject {
    Q_OBJECT
private slots:
    void channelListMask_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("channel database, no extension") << "lamedb" << true;
        QTest::newRow("other name without extension") << "blacklist" << true;
        QTest::newRow("TV bouquet") << "userbouquet.favourites.tv" << true;
        QTest::newRow("radio bouquet") << "bouquets.radio" << true;
        QTest::newRow("satellite list") << "satellites.xml" << true;
        QTest::newRow("extension in capitals") << "SATELLITES.XML" << true;
        QTest::newRow("other extension") << "notes.txt" << false;
        QTest::newRow("extension only starts like one") << "bouquets.tvx" << false;
        QTest::newRow("extension inside the name") << "a.tv.bak" << false;
    }
    void channelListMask() {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QCOMPARE(MatchesFileMask(name, SplitFileMask("*.xml;*.tv;*.radio;*.")), listed);
    }

    void emptyMaskListsEverything() {
        QVERIFY(MatchesFileMask("any name.ts", SplitFileMask("")));
        QVERIFY(MatchesFileMask("noextension", {}));
    }

    // An unknown (-1) or zero total shows 0 and never divides by it; a count past the total
    // shows the maximum; counts beyond 32 bits keep their share.
    void percentage_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percentage");
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("start") << qint64(0) << qint64(1000) << 0;
        QTest::newRow("truncated toward zero") << qint64(999) << qint64(1000) << 99;
        QTest::newRow("complete") << qint64(1000) << qint64(1000) << 100;
        QTest::newRow("total unknown") << qint64(500) << qint64(-1) << 0;
        QTest::newRow("empty file") << qint64(300) << qint64(0) << 0;
        QTest::newRow("listing past a small file") << qint64(3000) << qint64(10) << 100;
        QTest::newRow("past 4 GiB of 5 GiB") << 4 * gib + 1 << 5 * gib << 80;
        QTest::newRow("end of 5 GiB") << 5 * gib << 5 * gib << 100;
        QTest::newRow("one byte short of 5 GiB") << 5 * gib - 1 << 5 * gib << 99;
    }
    void percentage() {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(int, percentage);
        QCOMPARE(TransferPercentage(count, total, 100), percentage);
    }

    void rootsStartAtHomeAndHoldTheRoot() {
        const QStringList roots = LocalRoots();
        QVERIFY(roots.size() >= 2);
        QCOMPARE(roots.first(), QDir::homePath());
        QVERIFY(roots.contains(QDir::rootPath()));
        QStringList unique = roots;
        QCOMPARE(unique.removeDuplicates(), 0);
        for (const QString& root : roots) {
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys"), qPrintable(root));
            QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
        }
    }
};

QTEST_GUILESS_MAIN(TestMediaPieces)
#include "tst_MediaPieces.moc"
