// The small rules behind the transfer panels: the file masks of the local lists, the
// percentage, speed and time left of a transfer, the places the drive chooser offers, and
// which files make up one recording, and the receiver's answer about its disk.

#include "features/common/FileMask.h"
#include "features/common/LocalRoots.h"
#include "features/common/TransferPercentage.h"
#include "receiver/DiskProbe.h"
#include "receiver/TransferRate.h"
#include "receiver/jobs/RecordingSets.h"

#include <QDir>
#include <QtTest>

// Each check calls one free function with the values from its _data table and compares the result,
// so no window, server or receiver is involved.
class TestMediaPieces : public QObject {
    Q_OBJECT
private slots:
    // The last mask entry "*." is what lets names without an extension through, such as lamedb and
    // blacklist. The capitals row shows that matching ignores case. The tvx and tv.bak rows show
    // that only the whole last extension is compared.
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
        // SplitFileMask breaks the semicolon list into its entries, and MatchesFileMask accepts a
        // name if any entry fits it.
        QCOMPARE(MatchesFileMask(name, SplitFileMask("*.xml;*.tv;*.radio;*.")), listed);
    }

    // An empty mask string and an empty entry list both accept every name, with or without an
    // extension.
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
        // gib is 2^30, so 5 * gib = 5368709120, which does not fit in 32 bits.
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("start") << qint64(0) << qint64(1000) << 0;
        QTest::newRow("truncated toward zero") << qint64(999) << qint64(1000) << 99;
        QTest::newRow("complete") << qint64(1000) << qint64(1000) << 100;
        QTest::newRow("total unknown") << qint64(500) << qint64(-1) << 0;
        QTest::newRow("empty file") << qint64(300) << qint64(0) << 0;
        QTest::newRow("listing past a small file") << qint64(3000) << qint64(10) << 100;
        // (4 * 2^30 + 1) / (5 * 2^30) is just over 0.8, which gives 80. The rows above and below
        // show that fractions are cut toward zero rather than rounded.
        QTest::newRow("past 4 GiB of 5 GiB") << 4 * gib + 1 << 5 * gib << 80;
        QTest::newRow("end of 5 GiB") << 5 * gib << 5 * gib << 100;
        QTest::newRow("one byte short of 5 GiB") << 5 * gib - 1 << 5 * gib << 99;
    }
    void percentage() {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(int, percentage);
        // The third argument is the value a complete transfer shows; every expected result here
        // lies between 0 and 100.
        QCOMPARE(TransferPercentage(count, total, 100), percentage);
    }

    // Rows of a folder: each recording with its side files, files of no recording alone. The
    // expected rows read "row: member, member" with the recording first.
    void recordingSets_data() {
        // In the rows below, a recording's other members come in name order rather than in listing
        // order: a.ts.x.eit comes before a.ts.x.ts although the listing has them the other way
        // round.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a full recording")
            << QStringList{"news.eit",     "news.ts",      "news.ts.ap",
                           "news.ts.cuts", "news.ts.meta", "news.ts.sc"}
            << QStringList{"news.ts: news.ts, news.eit, news.ts.ap, news.ts.cuts, news.ts.meta, "
                           "news.ts.sc"};
        QTest::newRow("any other NAME.ts.* belongs to it")
            << QStringList{"a.ts", "a.ts.ap.bak", "a.ts.del"}
            << QStringList{"a.ts: a.ts, a.ts.ap.bak, a.ts.del"};
        QTest::newRow("side files without their recording stay single")
            << QStringList{"gone.ts.meta", "gone.eit"}
            << QStringList{"gone.ts.meta: gone.ts.meta", "gone.eit: gone.eit"};
        // The .part suffix is the one exception to the NAME.ts.* rule above.
        QTest::newRow("a partial download is no side file")
            << QStringList{"a.ts", "a.ts.part", "a.ts.meta"}
            << QStringList{"a.ts: a.ts, a.ts.meta", "a.ts.part: a.ts.part"};
        QTest::newRow("a name that only starts alike is not part of it")
            << QStringList{"a.ts", "a.tsx", "ab.ts.meta", "a.eit2"}
            << QStringList{"a.ts: a.ts", "a.tsx: a.tsx", "ab.ts.meta: ab.ts.meta",
                           "a.eit2: a.eit2"};
        QTest::newRow("a recording of a recording's name is its side file")
            << QStringList{"a.ts.ts", "a.ts"} << QStringList{"a.ts: a.ts, a.ts.ts"};
        // Both a.ts.x.ts and a.ts.x.eit start with "a.ts.", so a.ts claims them before a.ts.x.ts
        // can form a row. b.ts.eit stays alone because no b.ts is listed.
        QTest::newRow("the shortest recording takes the files of the longer one")
            << QStringList{"a.ts.x.ts", "a.ts.x.eit", "a.ts", "a.ts.x.ts.meta", "b.ts.eit"}
            << QStringList{"a.ts: a.ts, a.ts.x.eit, a.ts.x.ts, a.ts.x.ts.meta",
                           "b.ts.eit: b.ts.eit"};
        // Repeated names collapse: a.ts gives one row, a.ts.ap gives one member, and z.txt gives
        // one row.
        QTest::newRow("a name listed twice is one row or one member")
            << QStringList{"a.ts", "a.ts.ap", "z.txt", "a.ts.ap", "a.ts", "z.txt"}
            << QStringList{"a.ts: a.ts, a.ts.ap", "z.txt: z.txt"};
        // Rows follow each name's first appearance (zz.txt, Börse.ts, aa.ts), and Börse.eit joins
        // the Börse.ts row instead of standing on its own.
        QTest::newRow("rows keep the listing's order; names in any language")
            << QStringList{"zz.txt", "Börse.ts", "Börse.eit", "aa.ts"}
            << QStringList{"zz.txt: zz.txt", "Börse.ts: Börse.ts, Börse.eit", "aa.ts: aa.ts"};
        // With an empty base, ".ts" is not a recording, so ".ts.ap" has nothing to join.
        QTest::newRow("the bare suffix is no recording")
            << QStringList{".ts", ".ts.ap"} << QStringList{".ts: .ts", ".ts.ap: .ts.ap"};
    }
    void recordingSets() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const TRecordingSet& set : GroupRecordings(names))
            got << set.name + ": " + set.members.join(", ");
        QCOMPARE(got, rows);
    }

    // Into the other side the recording goes last, so a broken-off set never looks whole.
    void recordingGoesLastOnTheWayIn() {
        // IncomingOrder moves the set's name to the end and keeps the other members in their given
        // order. A set that holds only its own name comes back unchanged.
        const TRecordingSet set{"a.ts", {"a.ts", "a.eit", "a.ts.meta"}};
        QCOMPARE(IncomingOrder(set), (QStringList{"a.eit", "a.ts.meta", "a.ts"}));
        QCOMPARE(IncomingOrder({"b.txt", {"b.txt"}}), QStringList{"b.txt"});
    }

    // The rates use decimal megabytes. For example, 10,000,000 bytes in 1000 ms is 10.0 MB/s, and
    // 50,000,000 bytes left at that rate is 5 s, shown as 0:05. 2.5 MB/s over 1,000,000,000 bytes
    // is 400 s, shown as 6:40. 4,000,000,000 bytes at 1.0 MB/s is 4000 s, which gains an hour
    // field: 1:06:40.
    void rateText_data() {
        QTest::addColumn<qint64>("moved");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing moved yet") << qint64(0) << qint64(500) << qint64(100) << "";
        // If nothing has moved or no time has passed, there is no rate to show, so the text is
        // empty rather than a division by zero.
        QTest::newRow("no time passed") << qint64(10) << qint64(0) << qint64(100) << "";
        QTest::newRow("seconds left")
            << qint64(10'000'000) << qint64(1000) << qint64(50'000'000) << "10.0 MB/s, 0:05 left";
        QTest::newRow("minutes left")
            << qint64(2'500'000) << qint64(1000) << qint64(1'000'000'000) << "2.5 MB/s, 6:40 left";
        QTest::newRow("hours left") << qint64(1'000'000) << qint64(1000) << qint64(4'000'000'000)
                                    << "1.0 MB/s, 1:06:40 left";
        // 3,000,000 bytes in 2000 ms is 1.5 MB/s. An unknown amount left (-1) drops the time part.
        QTest::newRow("total unknown")
            << qint64(3'000'000) << qint64(2000) << qint64(-1) << "1.5 MB/s";
        QTest::newRow("done") << qint64(1'000'000) << qint64(1000) << qint64(0)
                              << "1.0 MB/s, 0:00 left";
    }
    void rateText() {
        QFETCH(qint64, moved);
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, left);
        QFETCH(QString, text);
        QCOMPARE(TransferRateText(moved, elapsedMs, left), text);
    }

    // The answer is taken only once its line has ended; the echo of the typed command (which
    // reads VEXO""DISK) is never taken for it.
    void diskProbeAnswer_data() {
        // A freeBytes of -1 means the amount of free space is not known.
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("mounted"); // -1: no answer yet
        QTest::addColumn<qint64>("freeBytes");
        const QString echo = DiskProbeCommand("/media/hdd") + "\r\n";
        QTest::newRow("only the echo") << echo << -1 << qint64(-1);
        // The reported number is multiplied by 1024 to give bytes: 104857600 * 1024 =
        // 107374182400. The "# " after the line ending does not stop the answer from being taken.
        QTest::newRow("mounted") << echo + "VEXODISK=1:104857600\r\n# " << 1
                                 << qint64(104857600) * 1024;
        QTest::newRow("number not ended yet") << echo + "VEXODISK=1:1048" << -1 << qint64(-1);
        // An unmounted disk reports its free space as unknown (-1), even though the line carries
        // 0.
        QTest::newRow("not mounted") << "VEXODISK=0:0\r\n" << 0 << qint64(-1);
        QTest::newRow("mounted, df said nothing") << "VEXODISK=1:\r\n" << 1 << qint64(-1);
    }
    void diskProbeAnswer() {
        QFETCH(QString, output);
        QFETCH(int, mounted);
        QFETCH(qint64, freeBytes);
        const std::optional<TDiskState> state = ParseDiskProbe(output);
        QCOMPARE(state.has_value(), mounted >= 0);
        if (state) {
            QCOMPARE(int(state->mounted), mounted);
            QCOMPARE(state->freeBytes, freeBytes);
        }
    }

    // The sizes use decimal units with at most one decimal. 107374182400 bytes, the free space
    // from the mounted row above, shows as 107.4 GB. 850,000,000 bytes shows as 850 MB without a
    // decimal. 12,345 bytes shows as 12 KB.
    void diskSizeText() {
        QCOMPARE(DiskSizeText(107374182400), QString("107.4 GB"));
        QCOMPARE(DiskSizeText(850'000'000), QString("850 MB"));
        QCOMPARE(DiskSizeText(12'345), QString("12 KB"));
    }

    // The list of local roots must start at home, hold the file system root, contain each place
    // once, leave out /proc and /sys, and name only existing folders.
    void rootsStartAtHomeAndHoldTheRoot() {
        const QStringList roots = LocalRoots();
        QVERIFY(roots.size() >= 2);
        QCOMPARE(roots.first(), QDir::homePath());
        QVERIFY(roots.contains(QDir::rootPath()));
        QStringList unique = roots;
        // removeDuplicates returns the number of entries it removed, so 0 means every root is
        // distinct.
        QCOMPARE(unique.removeDuplicates(), 0);
        for (const QString& root : roots) {
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys"), qPrintable(root));
            QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no windowing system.
QTEST_GUILESS_MAIN(TestMediaPieces)
#include "tst_MediaPieces.moc"
