// Reading single Unix listing lines: columns, kinds, names, links, dates and the year of a
// date given with a time; hostile lines; and the whole-listing walk with its skipped lines
// and subfolder banners.

#include "ListingTestSupport.h"
#include "ftp/listing/FtpListParseUnix.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ListingTest;

namespace {

TFtpUnixListItem ParseAt(const QString& line, const QDateTime& now, const QString& path = {}) {
    TFtpUnixListItem item;
    item.RawLine = line;
    TFtpListParserUnix().ParseLine(item, path, now);
    return item;
}

// Fixed reference time for the rows that give a time but no year. Against mid-June 2026, "Jan 1
// 12:34" falls in 2026, while "Sep 09 09:09" comes after June 15 and so falls in 2025.
const QDateTime kMidJune = LocalTime(QStringLiteral("2026-06-15 10:00:00"));

} // namespace

class TestFtpListUnixLine : public QObject {
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void nodeAndBlocks_data();
    void nodeAndBlocks();
    void dates_data();
    void dates();
    void yearOfTime_data();
    void yearOfTime();
    void hostileLines_data();
    void hostileLines();
    void randomLines();
    void wholeListing();
    void subfolderBanners();
    void plainEntryClass();
};

// Each row gives a line and what the parser must split out of it: name, kind (stored as int so it
// fits a test column), size, owner and group fields, hard links and link target. The owner field
// keeps the text exactly as the parser gives it, leading space included, as in the rows with a
// spaced group or a Unitree disk column.
void TestFtpListUnixLine::fields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("links");
    QTest::addColumn<QString>("target");

    QTest::newRow("directory") << "drwxr-xr-x   2 root     root         4096 Jan  1 12:34 movie"
                               << "movie" << int(kindDirectory) << qint64(4096) << "root"
                               << "root" << 2 << "";
    QTest::newRow("file with a year")
        << "-rw-r--r--   1 root     root      1048576 Mar 15  2011 clip.ts"
        << "clip.ts" << int(kindFile) << qint64(1048576) << "root"
        << "root" << 1 << "";
    QTest::newRow("inner spaces kept") << "-rw-r--r--   1 root root 10 Jan  1 12:34 my  file.ts"
                                       << "my  file.ts" << int(kindFile) << qint64(10) << "root"
                                       << "root" << 1 << "";
    QTest::newRow("leading and trailing spaces kept")
        << "-rw-r--r-- 1 root root 3 Sep  9 09:09  lead space "
        << " lead space " << int(kindFile) << qint64(3) << "root"
        << "root" << 1 << "";
    // The trailing slash of the target makes the kind a link to a directory, and the slash is not
    // kept in the target.
    QTest::newRow("link to a directory")
        << "lrwxrwxrwx   1 root root 4 Jan  1 12:34 hdd -> /media/hdd/"
        << "hdd" << int(kindSymbolicLinkDirectory) << qint64(4) << "root"
        << "root" << 1 << "/media/hdd";
    QTest::newRow("link") << "lrwxrwxrwx 1 root root 5 Jan 1 12:34 movielink -> movie"
                          << "movielink" << int(kindSymbolicLink) << qint64(5) << "root"
                          << "root" << 1 << "movie";
    QTest::newRow("link without an arrow keeps its name")
        << "lrwxrwxrwx 1 root root 5 Jan 1 12:34 dangling"
        << "dangling" << int(kindSymbolicLink) << qint64(5) << "root"
        << "root" << 1 << "";
    QTest::newRow("arrow in a file's name")
        << "-rw-r--r-- 1 root root 1 Sep  9 09:09 arrow -> name"
        << "arrow -> name" << int(kindFile) << qint64(1) << "root"
        << "root" << 1 << "";
    // A device line has "major, minor" numbers where a size would be, so the size stays 0 while
    // the name and columns after them are still found.
    QTest::newRow("character device") << "crw-rw----   1 root root   4,  64 Jan  1 12:34 ttyS0"
                                      << "ttyS0" << int(kindCharDevice) << qint64(0) << "root"
                                      << "root" << 1 << "";
    QTest::newRow("block device") << "brw-rw---- 1 root disk 259, 0 Dec 11 14:11 nvme0n1"
                                  << "nvme0n1" << int(kindBlockDevice) << qint64(0) << "root"
                                  << "disk" << 1 << "";
    QTest::newRow("fifo") << "prw-r--r-- 1 root root 0 Dec  1 00:00 fifo1"
                          << "fifo1" << int(kindFifo) << qint64(0) << "root"
                          << "root" << 1 << "";
    QTest::newRow("socket") << "srwxr-xr-x 1 root root 0 Dec 10 08:09 sock1"
                            << "sock1" << int(kindSocket) << qint64(0) << "root"
                            << "root" << 1 << "";
    // With one word between the link count and the size, that word goes to the group field and the
    // owner field stays empty.
    QTest::newRow("only one of owner and group") << "-rw-r--r--   1 ftp      123 Jan  1 12:34 a.txt"
                                                 << "a.txt" << int(kindFile) << qint64(123) << ""
                                                 << "ftp" << 1 << "";
    QTest::newRow("neither owner nor group") << "-rw-r--r-- 1 123 Jan  1 12:34 a.txt"
                                             << "a.txt" << int(kindFile) << qint64(123) << ""
                                             << "" << 1 << "";
    QTest::newRow("group name with a space")
        << "-rw-r--r-- 1 john Domain Users 123 Jan 1 12:34 x"
        << "x" << int(kindFile) << qint64(123) << " Domain Users"
        << "Domain Users" << 1 << "";
    // No size and no date: the name is empty, the size is 0, and the trailing words still fill
    // owner and group.
    QTest::newRow("words to the end, no size") << "-rw-r--r-- 1 a b c d "
                                               << "" << int(kindFile) << qint64(0) << " b c d"
                                               << "b c d" << 1 << "";
    QTest::newRow("numeric owners")
        << "-rw-r--r--    1 0        0      5368709120 Dec 31  2025 big.ts"
        << "big.ts" << int(kindFile) << qint64(5368709120) << "0"
        << "0" << 1 << "";
    // The link count is read off the front of "0root", giving 0 links and owner "root".
    QTest::newRow("zero link count run into the owner")
        << "drwxr-xr-x 0root root 4096 Jan 1 12:34 x"
        << "x" << int(kindDirectory) << qint64(4096) << "root"
        << "root" << 0 << "";
    // The word "folder" in place of links, owner and group leaves all three empty or zero.
    QTest::newRow("folder instead of links and owners")
        << "drwxr-xr-x folder 0 Jan 1 12:34 Stuff"
        << "Stuff" << int(kindDirectory) << qint64(0) << ""
        << "" << 0 << "";
    // Type marks added by a listing with classify marks ("/" here, "*" in the next row) are cut
    // from the name.
    QTest::newRow("type mark of a directory")
        << "drwxr-xr-x 2 root root 4096 Jan 1 12:34 etc/"
        << "etc" << int(kindDirectory) << qint64(4096) << "root"
        << "root" << 2 << "";
    QTest::newRow("type mark of a program") << "-rwsr-xr-x 1 root root 10 Aug  8 08:08 run.sh*"
                                            << "run.sh" << int(kindFile) << qint64(10) << "root"
                                            << "root" << 1 << "";
    QTest::newRow("non-ASCII name")
        << QString::fromUtf8("-rw-r--r-- 1 root root 1 Jul  1 21:15 B\u00f6rse vor acht.ts")
        << QString::fromUtf8("B\u00f6rse vor acht.ts") << int(kindFile) << qint64(1) << "root"
        << "root" << 1 << "";
    QTest::newRow("Unitree disk column") << "-rw-r--r--  1 user  group  DK  1234 Jan  1 12:34 name"
                                         << "name" << int(kindFile) << qint64(1234) << " group DK"
                                         << "group DK" << 1 << "";
    // A size that does not parse as a whole number gives 0, but the entry and its name are kept.
    QTest::newRow("size that is no number") << "-rw-r--r-- 1 root root 1x2 Jan 1 12:34 a"
                                            << "a" << int(kindFile) << qint64(0) << "root"
                                            << "root" << 1 << "";
}

// QTEST compares each value with the current row's column of the given name. The last two checks
// hold for every row because each line starts with the ten-character permission block. The three
// rights fields, joined in order, must give back characters 1 to 9 of that block.
void TestFtpListUnixLine::fields() {
    QFETCH(QString, line);
    const TFtpUnixListItem item = ParseAt(line, kMidJune);
    QTEST(item.ItemName, "name");
    QTEST(int(item.ItemKind), "kind");
    QTEST(item.ItemSize, "size");
    QTEST(item.OwnerField, "owner");
    QTEST(item.GroupField, "group");
    QTEST(item.HardLinks, "links");
    QTEST(item.LinkTarget, "target");
    QCOMPARE(item.PermissionText, line.left(10));
    QCOMPARE(item.OwnerRights + item.GroupRights + item.OtherRights, item.PermissionText.mid(1));
}

// Numbers in front of the permission block. With two numbers, the first is the node number and the
// second the block count.
void TestFtpListUnixLine::nodeAndBlocks_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("node");
    QTest::addColumn<qint64>("blocks");
    QTest::addColumn<QString>("name");
    QTest::newRow("node number and block count")
        << "123456 8 -rw-r--r-- 1 root root 10 Jan 1 12:34 a" << qint64(123456) << qint64(8) << "a";
    QTest::newRow("node number") << "  10953994 -rw-r--r-- 1 root root 3 Sep  9 09:09 b"
                                 << qint64(10953994) << qint64(0) << "b";
    // A lone number in front cannot be told from a block count; it is read as the node number.
    QTest::newRow("one number in front")
        << "4 -rw-r--r-- 1 root root 10 Nov  5 12:34 c" << qint64(4) << qint64(0) << "c";
    QTest::newRow("in front of a line without owner and group")
        << "123 8 -rw-r--r-- 1 10 Jan  1 12:34 e" << qint64(123) << qint64(8) << "e";
    QTest::newRow("neither") << "-rw-r--r-- 1 root root 10 Nov  5 12:34 d" << qint64(0) << qint64(0)
                             << "d";
}

// The permission text must still be exactly the ten characters, so the leading numbers are never
// taken into it.
void TestFtpListUnixLine::nodeAndBlocks() {
    QFETCH(QString, line);
    const TFtpUnixListItem item = ParseAt(line, kMidJune);
    QTEST(item.NodeNumber, "node");
    QTEST(item.AllocatedBlocks, "blocks");
    QTEST(item.ItemName, "name");
    QCOMPARE(item.PermissionText, QStringLiteral("-rw-r--r--"));
}

// Each expected time is written through TimeText; an empty string means no time was found. Where
// the line gives no milliseconds, the expected text ends in .999. With "12:34:56:789" the fourth
// part becomes the milliseconds. A missing year comes from kMidJune: "Mar 15 12:34:56:789" is
// before June 15, so it gets 2026.
void TestFtpListUnixLine::dates_data() {
    QTest::addColumn<QString>("datePart");
    QTest::addColumn<QString>("modified"); // empty: no time (ModifiedKnown false)
    QTest::newRow("year") << "Mar 15  2011"
                          << "2011-03-15 00:00:00.999";
    QTest::newRow("time") << "Jan  1 12:34"
                          << "2026-01-01 12:34:00.999";
    QTest::newRow("two-digit day") << "Sep 09 09:09"
                                   << "2025-09-09 09:09:00.999";
    QTest::newRow("month in capitals") << "MAR 15 2011"
                                       << "2011-03-15 00:00:00.999";
    QTest::newRow("seconds and year after the time") << "Mar 15 12:34:56 2011"
                                                     << "2011-03-15 12:34:56.999";
    QTest::newRow("milliseconds") << "Mar 15 12:34:56:789"
                                  << "2026-03-15 12:34:56.789";
    QTest::newRow("day before month") << "15 Mar 2011"
                                      << "2011-03-15 00:00:00.999";
    QTest::newRow("ISO date with time") << "2011-03-15 12:34"
                                        << "2011-03-15 12:34:00.999";
    QTest::newRow("ISO date alone") << "2011-03-15 "
                                    << "2011-03-15 00:00:00.999";
    QTest::newRow("month and day with dashes") << "03-15 12:34"
                                               << "2026-03-15 12:34:00.999";
    QTest::newRow("slashes") << "2011/03/15 12:34"
                             << "2011-03-15 12:34:00.999";
    QTest::newRow("unknown month keeps the entry") << "Foo 15 2011"
                                                   << "";
    QTest::newRow("thirty-first of February") << "Feb 31 2011"
                                              << "";
    QTest::newRow("hour 25") << "Mar 15 25:00"
                             << "";
    QTest::newRow("minute 61") << "Mar 15 12:61"
                               << "";
    QTest::newRow("time that is no number") << "Mar 15 12:xx"
                                            << "";
    QTest::newRow("year beyond 9999") << "Mar 15 99999"
                                      << "";
    QTest::newRow("year zero") << "Mar 15 0"
                               << "";
}

// The date part is set between fixed columns and the name "my file.ts". ModifiedKnown must be true
// exactly when the row expects a time.
void TestFtpListUnixLine::dates() {
    QFETCH(QString, datePart);
    QFETCH(QString, modified);
    const QString line = "-rw-r--r-- 1 root root 10 " + datePart + " my file.ts";
    const TFtpUnixListItem item = ParseAt(line, kMidJune);
    QCOMPARE(TimeText(item.ModifiedTime), modified);
    QCOMPARE(item.ModifiedKnown, !modified.isEmpty());
    // The rest of the entry survives a date that cannot be encoded.
    QCOMPARE(item.ItemName, QStringLiteral("my file.ts"));
    QCOMPARE(item.ItemSize, qint64(10));
}

// The year of a "month day time" entry, tried against several reference times. The rows show the
// rule: a date later than today's date gets last year, while today's date keeps this year even
// when the hour is later. For example, with now at 2026-06-15 10:00, "Jun 16" gives 2025 but "Jun
// 15 23:59" gives 2026. Feb 29 against 2025 finds no such day, so no time is set.
void TestFtpListUnixLine::yearOfTime_data() {
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("datePart");
    QTest::addColumn<QString>("modified");
    QTest::newRow("later month: last year") << "2026-06-15 10:00:00"
                                            << "Jul  1 12:00"
                                            << "2025-07-01 12:00:00.999";
    QTest::newRow("same month, later day: last year") << "2026-06-15 10:00:00"
                                                      << "Jun 16 00:00"
                                                      << "2025-06-16 00:00:00.999";
    QTest::newRow("today, later hour: this year") << "2026-06-15 10:00:00"
                                                  << "Jun 15 23:59"
                                                  << "2026-06-15 23:59:00.999";
    QTest::newRow("earlier day") << "2026-06-15 10:00:00"
                                 << "Jun 14 08:00"
                                 << "2026-06-14 08:00:00.999";
    QTest::newRow("new year's day, December entry") << "2026-01-01 00:00:30"
                                                    << "Dec 31 23:59"
                                                    << "2025-12-31 23:59:00.999";
    QTest::newRow("new year's day, same day") << "2026-01-01 00:00:30"
                                              << "Jan  1 00:00"
                                              << "2026-01-01 00:00:00.999";
    QTest::newRow("leap day in a leap year") << "2024-03-01 12:00:00"
                                             << "Feb 29 10:00"
                                             << "2024-02-29 10:00:00.999";
    QTest::newRow("leap day in a common year") << "2025-03-01 12:00:00"
                                               << "Feb 29 10:00"
                                               << "";
    QTest::newRow("a year stays whatever today is") << "2026-01-01 00:00:00"
                                                    << "Jul  1  2011"
                                                    << "2011-07-01 00:00:00.999";
}

// LocalTime turns the row's text into the reference time handed to the parser. The name check
// shows the date columns were used up in full.
void TestFtpListUnixLine::yearOfTime() {
    QFETCH(QString, now);
    QFETCH(QString, datePart);
    const TFtpUnixListItem item =
        ParseAt("-rw-r--r-- 1 root root 10 " + datePart + " a", LocalTime(now));
    QTEST(TimeText(item.ModifiedTime), "modified");
    QCOMPARE(item.ItemName, QStringLiteral("a"));
}

// Lines built to strain the parser. These include thousands of characters, a thousand columns,
// numbers too large for qint64 (twenty digits, against the nineteen of its largest value), tabs
// instead of spaces, control characters and a character beyond the basic plane.
void TestFtpListUnixLine::hostileLines_data() {
    QTest::addColumn<QString>("line");
    const QString perms = QStringLiteral("-rw-r--r-- ");
    // Permissions followed by "c0 c1 … c999 ", so no column is ever a number.
    QString columns1000 = perms;
    for (int i = 0; i < 1000; ++i)
        columns1000 += QStringLiteral("c%1 ").arg(i);
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << QString(4000, u' ');
    QTest::newRow("permissions only") << "-rw-r--r--";
    QTest::newRow("cut after the size") << "drwxr-xr-x 2 root root 4096";
    QTest::newRow("cut after the month") << "-rw-r--r-- 1 root root 10 Jan";
    QTest::newRow("a thousand words, no number") << columns1000;
    QTest::newRow("a thousand numbers") << perms + QString("1 ").repeated(1000);
    QTest::newRow("commas") << perms + "1 root root " + QString(",").repeated(2000);
    QTest::newRow("very long name")
        << perms + "1 root root 10 Jan 1 12:34 " + QString(100000, u'x');
    QTest::newRow("arrow only") << "lrwxrwxrwx 1 root root 4 Jan 1 12:34  -> ";
    QTest::newRow("numbers only") << "123 456";
    QTest::newRow("huge numbers") << "99999999999999999999 -rw-r--r-- 99999999999999 r r "
                                     "99999999999999999999 99999 99999 99999:99999 x";
    QTest::newRow("tabs") << "-rw-r--r--\t1\troot\troot\t10\tJan\t1\t12:34\ta";
    QTest::newRow("control and non-ASCII characters")
        << QString::fromUtf8("-rw-r--r-- 1 \u00e4\u00f6 \u00fc 10 \u0416\u0416\u0416 \x01 "
                             "\u2028 \U0001F600");
}

// No fields are expected here, only rules that must hold for any line. The raw line comes back
// unchanged, the name is never longer than the line, and ModifiedKnown matches a non-null time.
// Through the whole-listing walk, the line yields at most one entry.
void TestFtpListUnixLine::hostileLines() {
    QFETCH(QString, line);
    const TFtpUnixListItem item = ParseAt(line, kMidJune);
    QCOMPARE(item.RawLine, line);
    QVERIFY(item.ItemName.size() <= line.size());
    QCOMPARE(item.ModifiedKnown, !item.ModifiedTime.isNull());
    // The same line through the whole-listing walk gives at most one entry.
    TFtpListItems items;
    TFtpListParserUnix().ParseListing({line}, items, kMidJune);
    QVERIFY(items.Count() <= 1);
}

// Mirrors the random test of the records, with its own seed and longer lines.
void TestFtpListUnixLine::randomLines() {
    // Lines built from the characters the parser reacts to, in random order and length: every
    // line is read without a crash and gives at most one entry.
    const QString alphabet = QStringLiteral("drwx-lbcps0123456789 :,/JanDecAMPtotal>.*()\u00e4");
    // A fixed seed, so every run reads the same 3000 lines and a failure can be repeated.
    QRandomGenerator random(20261212);
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        // Every odd line starts with a permission block, so it gets past the first checks and
        // reaches the column and date parsing.
        QString line = i % 2 ? QStringLiteral("-rw-r--r-- ") : QString();
        // The upper bound is exclusive, so lines have 1 to 119 characters. A line is therefore
        // never empty, and neither is any entry's raw line.
        const int length = random.bounded(1, 120);
        for (int c = 0; c < length; ++c)
            line += alphabet[random.bounded(int(alphabet.size()))];
        lines << line;
    }
    TFtpListItems items;
    TFtpListParserUnix().ParseListing(lines, items, kMidJune);
    QVERIFY(items.Count() <= lines.size());
    for (const auto& item : items) {
        QVERIFY(!item->RawLine.isEmpty());
        QCOMPARE(item->ModifiedKnown, !item->ModifiedTime.isNull());
    }
}

// The total line, the empty line, the "/bin/ls:" error and the "(5 blocks)." line are skipped.
// "garbage line" is kept as an entry, and so is the line with Feb 30, only without a time. That
// leaves four entries, in the order of their lines.
void TestFtpListUnixLine::wholeListing() {
    const QStringList lines{
        "total 12",
        "",
        "drwxr-xr-x 2 root root 4096 Jan 1 12:34 movie",
        "/bin/ls: cannot access 'gone': No such file or directory",
        "/home/user (5 blocks).",
        "garbage line",
        "-rw-r--r-- 1 root root 10 Feb 30 12:34 bad date.ts",
        "-rw-r--r-- 1 root root 10 Jan 1 12:34 after.ts",
    };
    TFtpListItems items;
    TFtpListParserUnix().ParseListing(lines, items, kMidJune);
    // Lines that are not entries but not skipped either still become entries.
    QCOMPARE(items.Count(), 4);
    QCOMPARE(items[0].ItemName, QStringLiteral("movie"));
    QCOMPARE(items[1].RawLine, QStringLiteral("garbage line"));
    QCOMPARE(items[2].ItemName, QStringLiteral("bad date.ts"));
    QVERIFY(!items[2].ModifiedKnown);
    QVERIFY(items[2].ModifiedTime.isNull());
    QCOMPARE(items[3].ItemName, QStringLiteral("after.ts"));
    QVERIFY(items[3].ModifiedKnown);
    // Each entry the walk creates is the Unix record type, so its Unix fields can be read.
    for (const auto& item : items)
        QVERIFY(dynamic_cast<const TFtpUnixListItem*>(item.get()) != nullptr);
}

// A line ending in a colon that does not look like an entry sets the folder prefix for the names
// after it. "." gives no prefix, and a leading "./" or "/" is dropped: "./movie:" turns "sub" into
// "movie/sub", and "/media/hdd:" turns "abs.ts" into "media/hdd/abs.ts". The last line ends in a
// colon too, but it reads as an entry, so it becomes "colon:" under the current prefix.
void TestFtpListUnixLine::subfolderBanners() {
    const QStringList lines{
        ".:",
        "-rw-r--r-- 1 root root 1 Jan 1 12:34 top.txt",
        "./movie:",
        "drwxr-xr-x 2 root root 4096 Jan 1 12:34 sub",
        "./movie/sub:",
        "-rw-r--r-- 1 root root 1 Jan 1 12:34 deep file.ts",
        "/media/hdd:",
        "-rw-r--r-- 1 root root 1 Jan 1 12:34 abs.ts",
        "-rw-r--r-- 1 root root 1 Jan 1 12:34 colon:",
    };
    TFtpListItems items;
    TFtpListParserUnix().ParseListing(lines, items, kMidJune);
    QStringList names;
    for (const auto& item : items)
        names << item->ItemName;
    QCOMPARE(names, (QStringList{"top.txt", "movie/sub", "movie/sub/deep file.ts",
                                 "media/hdd/abs.ts", "media/hdd/colon:"}));
}

// Name, kind and size are filled as for the Unix record. The link target, owner and other
// Unix-only fields have nowhere to go, and the raw line is left as it was set.
void TestFtpListUnixLine::plainEntryClass() {
    // A parser handed an entry of the base class fills the fields that class has.
    TFtpListItem item;
    item.RawLine = QStringLiteral("lrwxrwxrwx 1 root root 4 Jan 1 12:34 hdd -> /media/hdd/");
    TFtpListParserUnix().ParseLine(item, QString(), kMidJune);
    QCOMPARE(item.ItemName, QStringLiteral("hdd"));
    QCOMPARE(item.ItemKind, kindSymbolicLinkDirectory);
    QCOMPARE(item.ItemSize, qint64(4));
    QCOMPARE(item.RawLine,
             QStringLiteral("lrwxrwxrwx 1 root root 4 Jan 1 12:34 hdd -> /media/hdd/"));
}

// Builds a main that runs the slots without a GUI application object. The moc output is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFtpListUnixLine)
#include "TestFtpListUnixLine.moc"
