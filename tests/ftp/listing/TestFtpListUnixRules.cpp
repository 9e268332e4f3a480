// The tests the Unix parser applies to lines and columns, and the recognizers built on them.

#include "ListingTestSupport.h"
#include "ftp/listing/FtpListParseUnix.h"
#include "ftp/listing/FtpListUnixRules.h"

#include <QTest>

using namespace FtpListUnix;

// Data-driven Qt tests: each slot ending in _data fills a table of named rows, and its partner
// slot fetches one row per run and compares the rule's answer with the expected column.
class TestFtpListUnixRules : public QObject {
    Q_OBJECT

private slots:
    void permissionField_data();
    void permissionField();
    void lineShapes_data();
    void lineShapes();
    void monthNumber_data();
    void monthNumber();
    void number_data();
    void number();
    void looksLikeUnixEntry_data();
    void looksLikeUnixEntry();
    void columns();
    void recognizers_data();
    void recognizers();
};

// The rows accept every file-kind letter shown in the first position, set-id and sticky letters in
// upper or lower case, and a fully upper-case field. Text longer than ten characters passes when
// its first ten qualify, so the check looks at a ten-character prefix. Nine characters, an unknown
// kind letter or a space inside fail.
void TestFtpListUnixRules::permissionField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("directory") << "drwxr-xr-x" << true;
    QTest::newRow("file") << "-rw-r--r--" << true;
    QTest::newRow("link") << "lrwxrwxrwx" << true;
    QTest::newRow("char device") << "crw-rw----" << true;
    QTest::newRow("block device") << "brw-------" << true;
    QTest::newRow("fifo") << "prw-r--r--" << true;
    QTest::newRow("socket") << "srwxr-xr-x" << true;
    QTest::newRow("set-id and sticky") << "-rwsr-sr-t" << true;
    QTest::newRow("sticky without x") << "drwxrwxrwT" << true;
    QTest::newRow("upper case") << "DRWXR-XR-X" << true;
    // One extra character after the tenth is accepted, so the length is not required to be exactly
    // ten.
    QTest::newRow("ACL mark after ten") << "-rw-r--r--+" << true;
    QTest::newRow("Unitree letters") << "-rAwHwYAwx" << true;
    QTest::newRow("start of a whole line") << "-rw-r--r-- 1 root root" << true;
    QTest::newRow("nine characters") << "-rw-r--r-" << false;
    QTest::newRow("unknown kind") << "xrw-r--r--" << false;
    // Letter position matters: letters accepted in the row above fail when moved, here A to index
    // 3 and, in the next row, H to index 5.
    QTest::newRow("A where only owner rights allow it") << "-rwAr--r--" << false;
    QTest::newRow("H outside the group's read place") << "-rw-rH-r--" << false;
    QTest::newRow("space inside") << "-rw r--r--" << false;
    QTest::newRow("total line") << "total 1234" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFtpListUnixRules::permissionField() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsPermissionField(text), expected);
}

// Each row gives the answer of all three line classifiers, and no row sets more than one flag, so
// each line is also shown to match no other shape.
void TestFtpListUnixRules::lineShapes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<bool>("unitreeBanner");
    QTest::newRow("total") << "total 1234" << true << false << false;
    QTest::newRow("total in upper case") << "TOTAL 0" << true << false << false;
    // The word total followed by a colon is a banner and not a total line; only the colon
    // separates it from the total rows above.
    QTest::newRow("folder named total") << "total:" << false << true << false;
    QTest::newRow("relative banner") << "./movie:" << false << true << false;
    QTest::newRow("absolute banner") << "/media/hdd/movie:" << false << true << false;
    // This permission line ends in a colon but is not a banner, so the banner answer also depends
    // on more than the last character.
    QTest::newRow("entry whose name ends in a colon")
        << "-rw-r--r-- 1 root root 1 Jan 1 12:34 a:" << false << false << false;
    // A path followed by a parenthesized part and a final dot is a Unitree banner; the next row,
    // without the parenthesis, matches nothing.
    QTest::newRow("Unitree banner") << "/home/user (5 blocks)." << false << false << true;
    QTest::newRow("no parenthesis") << "/home/user." << false << false << false;
    QTest::newRow("plain line") << "movie" << false << false << false;
}

// All three classifiers run on the same line, so one row checks that two of them say no while at
// most one says yes.
void TestFtpListUnixRules::lineShapes() {
    QFETCH(QString, line);
    QFETCH(bool, total);
    QFETCH(bool, banner);
    QFETCH(bool, unitreeBanner);
    QCOMPARE(IsTotalLine(line), total);
    QCOMPARE(IsSubfolderBanner(line), banner);
    QCOMPARE(IsUnitreeBanner(line), unitreeBanner);
}

// Only three-letter English month abbreviations map to 1 through 12, in any case. A longer
// spelling, digits, another language's abbreviation or the empty string give 0, so 0 means not a
// month.
void TestFtpListUnixRules::monthNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("Jan") << "Jan" << 1;
    QTest::newRow("lower case") << "sep" << 9;
    QTest::newRow("upper case") << "DEC" << 12;
    QTest::newRow("long name") << "Sept" << 0;
    QTest::newRow("number") << "12" << 0;
    QTest::newRow("other language") << "Okt" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestFtpListUnixRules::monthNumber() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(MonthNumber(text), expected);
}

// Leading spaces and one sign are allowed, then ASCII digits to the end, over the whole qint64
// range. Trailing characters, overflow by even one, a bare sign, spaces alone and non-ASCII digits
// give no value. Rejected rows carry 0 only to fill the column.
void TestFtpListUnixRules::number_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << "4096" << true << qint64(4096);
    QTest::newRow("leading spaces") << "  42" << true << qint64(42);
    QTest::newRow("plus sign") << "+7" << true << qint64(7);
    QTest::newRow("minus sign") << "-3" << true << qint64(-3);
    QTest::newRow("above 32 bits") << "5368709120" << true << qint64(5368709120);
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-9223372036854775808" << true
                              << std::numeric_limits<qint64>::min();
    // One above qint64 max must be refused rather than wrapped around to the minimum.
    QTest::newRow("one above the largest") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("twenty digits") << "99999999999999999999" << false << qint64(0);
    QTest::newRow("trailing space") << "12 " << false << qint64(0);
    QTest::newRow("letter after digits") << "12a" << false << qint64(0);
    // The trailing comma makes this text no number, as in the "4, 64" columns of the device row
    // further down.
    QTest::newRow("device numbers") << "4," << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("spaces alone") << "   " << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    // These characters are digits in another script, and they are still refused.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0663\u0664") << false << qint64(0);
}

// The value is compared only when a number is expected, because rejected rows hold a placeholder
// 0.
void TestFtpListUnixRules::number() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(qint64, value);
    const std::optional<qint64> read = ReadNumber(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);
}

// The permission field may be preceded by one or two numeric columns but must otherwise start the
// line, and the rows show the date looked for in more than one column. Lines too short, DOS style
// or total lines are refused.
void TestFtpListUnixRules::looksLikeUnixEntry_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("expected");
    QTest::newRow("directory") << "drwxr-xr-x   2 root root 4096 Jan  1 12:34 movie" << true;
    QTest::newRow("name with spaces, ten columns")
        << "-rw-r--r-- 1 root root 10 Jan 1 12:34 my file.ts" << true;
    QTest::newRow("node number in front")
        << "123456 -rw-r--r-- 1 root root 10 Jan 1 12:34 a" << true;
    QTest::newRow("node number and block count")
        << "123456 8 -rw-r--r-- 1 root root 10 Jan 1 12:34 a" << true;
    // Leading numbers with no permission field after them are refused.
    QTest::newRow("number, then no permissions") << "123456 8 9 root" << false;
    // A permission field followed by only one more column is too short to be an entry.
    QTest::newRow("three columns only") << "12 -rw-r--r-- x" << false;
    // A tenth column reading PM, or am in the next row, refuses the line whatever its case.
    QTest::newRow("tenth column PM") << "-rw-r--r-- 1 root root 10 01-01-11 12:34 a b PM" << false;
    QTest::newRow("tenth column am") << "-rw-r--r-- 1 root root 10 01-01-11 12:34 a b am" << false;
    // With one extra column the month sits in the seventh column. A year in the ninth column
    // refuses the line here, while a time there is accepted in the next row.
    QTest::newRow("month in seventh column, year in ninth")
        << "-rw-r--r-- 1 root root other 10 Jan 1 2011 my file" << false;
    QTest::newRow("month in seventh column, time in ninth")
        << "-rw-r--r-- 1 root root other 10 Jan 1 12:34 my file" << true;
    // Unlike the year row above, this device entry with its numbers split as "4, 64" and a year is
    // accepted.
    QTest::newRow("device with many columns")
        << "crw-rw---- 1 root root other 4, 64 Jan 1 2011 my tty" << true;
    QTest::newRow("DOS listing") << "01-15-11  10:30AM       <DIR>          movie" << false;
    QTest::newRow("total line") << "total 12" << false;
    // A single space before the permission field refuses the line, so the field must start at the
    // first character.
    QTest::newRow("leading space before permissions")
        << " -rw-r--r-- 1 root root 10 Jan 1 12:34 a" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFtpListUnixRules::looksLikeUnixEntry() {
    QFETCH(QString, line);
    QFETCH(bool, expected);
    QCOMPARE(LooksLikeUnixEntry(line), expected);
}

// Columns splits on runs of spaces, ignoring leading and trailing ones, and counts from 1. Here
// the columns are 12, 8, the permission field, 1 and a, so At(3) is the field, and index 6, past
// the end, gives a null view.
void TestFtpListUnixRules::columns() {
    Columns columns(QStringLiteral("  12  8 -rw-r--r--   1 a "));
    QCOMPARE(columns.Total(), 5);
    QCOMPARE(columns.At(3), u"-rw-r--r--");
    QCOMPARE(columns.At(6), QStringView());
    // Dropping the first two columns renumbers the rest: the permission field moves from index 3
    // to index 1 and the total falls from 5 to 3.
    columns.DropFirst();
    columns.DropFirst();
    QCOMPARE(columns.Total(), 3);
    QCOMPARE(columns.At(1), u"-rw-r--r--");

    // A thousand columns: counting stops just past the limit, the first ones stay readable.
    QString wide;
    // Builds "0 1 2 ... 999 ", one thousand columns separated by single spaces.
    for (int i = 0; i < 1000; ++i)
        wide += QString::number(i) + u' ';
    Columns many(wide);
    QCOMPARE(many.Total(), Columns::Limit + 1);
    // Column 1 holds "0", so column 10 holds "9".
    QCOMPARE(many.At(10), u"9");
    // Past the limit, DropFirst leaves the total at Limit + 1 instead of lowering it, and column 1
    // then holds "1", the old column 2.
    many.DropFirst();
    QCOMPARE(many.Total(), Columns::Limit + 1);
    QCOMPARE(many.At(1), u"1");
}

// Each row gives what the Unix and the Unitree recognizers should say about the same lines; no row
// expects both to accept. Empty lines, banners and total lines may come first, but when the first
// other line is not an entry, or no entry follows, both refuse.
void TestFtpListUnixRules::recognizers_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("isUnix");
    QTest::addColumn<bool>("isUnitree");
    const QString entry = QStringLiteral("-rw-r--r-- 1 root root 10 Jan 1 12:34 a");
    // This line carries an extra upper-case column between the group and the size; rows below
    // replace that value with another value or with lower case.
    const QString unitreeEntry =
        QStringLiteral("-rw-r--r--  1 user  group  DK  1234 Jan  1 12:34 name");
    QTest::newRow("entry") << QStringList{entry} << true << false;
    QTest::newRow("total line first") << QStringList{"total 12", entry} << true << false;
    QTest::newRow("empty lines, banner and total first")
        << QStringList{"", "./movie:", "total 4", "", entry} << true << false;
    // A node number before the permission field is accepted here too, as in the looksLikeUnixEntry
    // rows.
    QTest::newRow("node numbers") << QStringList{"42 " + entry} << true << false;
    QTest::newRow("Unitree entry") << QStringList{unitreeEntry} << false << true;
    QTest::newRow("AR column") << QStringList{"total 3", QString(unitreeEntry).replace("DK", "AR")}
                               << false << true;
    // In lower case the extra column is not taken as Unitree, and the Unix recognizer accepts the
    // line instead.
    QTest::newRow("dk in lower case is no Unitree column")
        << QStringList{QString(unitreeEntry).replace("DK", "dk")} << true << false;
    QTest::newRow("first line is something else") << QStringList{"Hello", entry} << false << false;
    QTest::newRow("complaint of ls first")
        << QStringList{"/bin/ls: cannot access 'x': No such file", entry} << false << false;
    // A total line with no entry after it is refused by both recognizers.
    QTest::newRow("total line alone") << QStringList{"total 0"} << false << false;
    QTest::newRow("empty lines only") << QStringList{"", ""} << false << false;
    QTest::newRow("no lines") << QStringList{} << false << false;
    QTest::newRow("DOS listing") << QStringList{"01-15-11  10:30AM       <DIR>          movie"}
                                 << false << false;
}

void TestFtpListUnixRules::recognizers() {
    QFETCH(QStringList, lines);
    QFETCH(bool, isUnix);
    QFETCH(bool, isUnitree);
    // Both parsers are const objects, so CheckListing must be a const member.
    const TFtpListParserUnix unixParser;
    const TFtpListParserUnitree unitreeParser;
    // Neither the system text nor the details flag changes their answer.
    for (const bool details : {true, false}) {
        QCOMPARE(unixParser.CheckListing(lines, QStringLiteral("UNIX Type: L8"), details), isUnix);
        QCOMPARE(unitreeParser.CheckListing(lines, QString(), details), isUnitree);
    }
}

QTEST_GUILESS_MAIN(TestFtpListUnixRules)
#include "TestFtpListUnixRules.moc"
