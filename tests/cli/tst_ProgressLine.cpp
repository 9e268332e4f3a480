// The progress line vexo-cli redraws on a terminal: the bar and percent of a known size, the
// bytes of an unknown one, the speed and time left once bytes moved, the file's name, and
// never wider than the terminal.

#include "cli/ProgressLine.h"

#include <QtTest>

class TestProgressLine : public QObject {
    Q_OBJECT
private slots:
    void text_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // The bar has 20 cells and the percent is right-aligned in three columns; with no time
        // elapsed there is no speed and no time left.
        QTest::newRow("nothing moved yet") << "lamedb" << 0LL << 1000LL << 0LL << 0LL << 80
                                           << "[--------------------]   0 %  lamedb";
        // 1,000,000 of 2,000,000 bytes fills 10 of the 20 cells, and 1,000,000 bytes in 1000 ms is
        // 1.0 MB/s, so the remaining 1,000,000 bytes take 0:01.
        QTest::newRow("half, with speed and time left")
            << "/etc/enigma2/lamedb" << 1000000LL << 2000000LL << 0LL << 1000LL << 80
            << "[##########----------]  50 %  1.0 MB/s, 0:01 left  /etc/enigma2/lamedb";
        QTest::newRow("whole") << "a" << 10LL << 10LL << 0LL << 5LL << 80
                               << "[####################] 100 %  0.0 MB/s, 0:00 left  a";
        // Only done minus offset, 1,000,000 bytes, counts toward the rate, which gives 1.0 MB/s
        // and not 3.0; the bar still shows 3 of 4 MB, 15 cells.
        QTest::newRow("resumed: the rate counts from the offset")
            << "rec.ts" << 3000000LL << 4000000LL << 2000000LL << 1000LL << 80
            << "[###############-----]  75 %  1.0 MB/s, 0:01 left  rec.ts";
        // A negative total drops the bar, the percent and the time left, leaving the bytes done
        // and the speed.
        QTest::newRow("size unknown")
            << "x" << 2500000LL << -1LL << 0LL << 1000LL << 80 << "2.5 MB  2.5 MB/s  x";
        // At width 20 the line is cut to 19 characters.
        QTest::newRow("cut to the terminal, last column free")
            << "name" << 5LL << 10LL << 0LL << 0LL << 20 << "[##########--------";
        // 30 of 10 bytes clamps to a full bar, and an empty name adds nothing after the percent.
        QTest::newRow("more than announced stays at 100 %")
            << "" << 30LL << 10LL << 0LL << 0LL << 80 << "[####################] 100 %";
    }
    void text() {
        QFETCH(QString, file);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(qint64, offset);
        QFETCH(qint64, elapsedMs);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(ProgressLineText({file, done, total, offset}, elapsedMs, width), expected);
    }
};

QTEST_GUILESS_MAIN(TestProgressLine)
#include "tst_ProgressLine.moc"
