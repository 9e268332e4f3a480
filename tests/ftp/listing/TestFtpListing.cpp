// Choosing the parser for a whole listing, the registry, plain names, machine listings and
// cutting the received text into lines.

#include "ListingTestSupport.h"
#include "ftp/listing/FtpListParseMlst.h"
#include "ftp/listing/FtpListParseNlst.h"
#include "ftp/listing/FtpListParseUnix.h"
#include "ftp/listing/FtpListing.h"

#include <QTest>

using namespace ListingTest;

namespace {

// Builds a raw listing from lines that are already split. In the tests below, Details false gives
// an NLST result and MachineListing true gives an MLST result, whatever the lines hold.
TFtpRawListing Raw(const QStringList& lines, bool details, bool machine = false) {
    TFtpRawListing raw;
    raw.Lines = lines;
    raw.Details = details;
    raw.MachineListing = machine;
    return raw;
}

// The name "a b.ts" contains a space, so the tests can show that the Unix parser takes the name to
// the end of the line and that other parsers keep the whole text.
const QString kUnixLine = QStringLiteral("-rw-r--r-- 1 root root 10 Jan 1 12:34 a b.ts");

} // namespace

class TestFtpListing : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void defaultRegistryOrder();
    void noDetailParsers();
    void injectedNow();
    void machineFacts_data();
    void machineFacts();
    void splitLines_data();
    void splitLines();
};

// Each row gives the lines and the two flags, then the expected FormatName (empty when no parser
// was chosen) and the item names in order.
void TestFtpListing::choice_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("names");
    const QString unitreeLine =
        QStringLiteral("-rw-r--r--  1 user  group  DK  1234 Jan  1 12:34 name");
    QTest::newRow("empty listing") << QStringList{} << true << false << "" << QStringList{};
    QTest::newRow("empty machine listing") << QStringList{} << true << true << "" << QStringList{};
    QTest::newRow("Unix") << QStringList{"total 4", kUnixLine} << true << false << "Unix"
                          << QStringList{"a b.ts"};
    QTest::newRow("Unitree") << QStringList{unitreeLine} << true << false << "Unitree"
                             << QStringList{"name"};
    // Without details, each non-empty line becomes a name exactly as written, with leading spaces
    // and Unix-looking text kept. Only the empty line is dropped.
    QTest::newRow("names, even when they look like Unix lines")
        << QStringList{"my file.ts", "", kUnixLine, " lead"} << false << false << "NLST"
        << QStringList{"my file.ts", kUnixLine, " lead"};
    // Only empty lines still give the NLST format with no items, unlike the empty listing above,
    // which gives an empty format.
    QTest::newRow("only empty names")
        << QStringList{"", ""} << false << false << "NLST" << QStringList{};
    // With the machine flag, MLST reads every line. In the Unix line the text before the first
    // space is read as facts, so the name becomes "1 root root 10 Jan 1 12:34 a b.ts".
    QTest::newRow("machine listing, whatever it looks like")
        << QStringList{"type=dir; movie", kUnixLine} << true << true << "MLST"
        << QStringList{"movie", "1 root root 10 Jan 1 12:34 a b.ts"};
    // When no parser accepts the lines, the result has an empty format and no items rather than an
    // exception. The exception comes only from an empty detail registry, as in noDetailParsers.
    QTest::newRow("unrecognized: no entries, no error")
        << QStringList{"01-15-11  10:30AM       <DIR>          movie"} << true << false << ""
        << QStringList{};
}

void TestFtpListing::choice() {
    QFETCH(QStringList, lines);
    QFETCH(bool, details);
    QFETCH(bool, machine);
    QFETCH(QStringList, names);
    const TFtpParsedListing parsed =
        ParseFtpListing(Raw(lines, details, machine), QStringLiteral("UNIX Type: L8"));
    // QTEST fetches the "format" column of the current row and compares it directly.
    QTEST(parsed.FormatName, "format");
    QStringList seen;
    for (const auto& item : parsed.Items)
        seen << item->ItemName;
    QCOMPARE(seen, names);
}

// The default registry holds four parsers in this order. FindByName returns the registered object
// itself, which is why it is compared by address, and the name match is case-sensitive.
void TestFtpListing::defaultRegistryOrder() {
    const TFtpListParserRegistry& registry = TFtpListParserRegistry::Default();
    QStringList names;
    for (qsizetype i = 0; i < registry.Count(); ++i)
        names << registry.Parser(i).FormatName();
    QCOMPARE(names, (QStringList{"NLST", "MLST", "Unix", "Unitree"}));
    QVERIFY(registry.HasDetailParsers());
    QCOMPARE(registry.FindByName(u"Unix"), &registry.Parser(2));
    QCOMPARE(registry.FindByName(u"unix"), nullptr);
}

// This registry has only the names and machine parsers. A detailed, non-machine listing then
// raises EFtpListParseError with this exact message, while the names path, the machine path and
// the empty listing still work.
void TestFtpListing::noDetailParsers() {
    TFtpListParserRegistry registry;
    registry.Register(std::make_unique<TFtpListParserNlst>());
    registry.Register(std::make_unique<TFtpListParserMlst>());
    QVERIFY(!registry.HasDetailParsers());
    const QDateTime now = QDateTime::currentDateTime();
    // QFAIL is reached only if no exception was thrown. An exception of another type escapes the
    // catch and fails the test.
    try {
        ParseFtpListing(Raw({kUnixLine}, true), QString(), now, registry);
        QFAIL("a detailed listing without detail parsers must raise");
    } catch (const EFtpListParseError& error) {
        QCOMPARE(error.message(), QStringLiteral("No listing parsers have been registered."));
    }
    // Plain names and machine listings still work with that registry.
    QCOMPARE(ParseFtpListing(Raw({"a"}, false), QString(), now, registry).FormatName,
             QStringLiteral("NLST"));
    QCOMPARE(
        ParseFtpListing(Raw({"type=file; a"}, true, true), QString(), now, registry).Items.Count(),
        qsizetype(1));
    // An empty listing never asks for a parser.
    QCOMPARE(ParseFtpListing(Raw({}, true), QString(), now, registry).FormatName, QString());
}

// The injected current time sets the year of a date that has none. On 2030-12-01, Dec 24 is still
// ahead, so it goes to 2029. On 2030-12-25 it has passed, so it stays in 2030.
void TestFtpListing::injectedNow() {
    const TFtpRawListing raw = Raw({"-rw-r--r-- 1 root root 10 Dec 24 18:00 x"}, true);
    const TFtpParsedListing before =
        ParseFtpListing(raw, QString(), LocalTime(QStringLiteral("2030-12-01 00:00:00")));
    const TFtpParsedListing after =
        ParseFtpListing(raw, QString(), LocalTime(QStringLiteral("2030-12-25 00:00:00")));
    QCOMPARE(before.Items[0].ModifiedTime.date(), QDate(2029, 12, 24));
    QCOMPARE(after.Items[0].ModifiedTime.date(), QDate(2030, 12, 24));
}

// Each row is one machine listing line with the expected name, kind, size, UTC modification time
// text and permission text. An empty modified column means the time stays unknown.
void TestFtpListing::machineFacts_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("modified"); // UTC; empty when unknown
    QTest::addColumn<QString>("perm");
    QTest::newRow("file") << "modify=20261105123400;perm=r;size=10;type=file; my file.ts"
                          << "my file.ts" << int(kindFile) << true << qint64(10)
                          << "2026-11-05 12:34:00.000"
                          << "r";
    // sizd gives a directory its size when no size fact is present.
    QTest::newRow("directory with sizd")
        << "type=dir;sizd=4096;perm=el; movie"
        << "movie" << int(kindDirectory) << true << qint64(4096) << ""
        << "el";
    // size=1 wins over sizd=4096, even though sizd comes first in the line.
    QTest::newRow("size before sizd") << "type=dir;sizd=4096;size=1; movie"
                                      << "movie" << int(kindDirectory) << true << qint64(1) << ""
                                      << "";
    // For a file, sizd is ignored and the size stays unknown.
    QTest::newRow("sizd of a file is not its size")
        << "type=file;sizd=4096; f"
        << "f" << int(kindFile) << false << qint64(0) << ""
        << "";
    // cdir and pdir count as directories, and the date 2024-02-29 is accepted as a leap day.
    QTest::newRow("current folder")
        << "type=cdir;modify=20240229000000; ."
        << "." << int(kindDirectory) << false << qint64(0) << "2024-02-29 00:00:00.000"
        << "";
    QTest::newRow("parent folder") << "type=pdir; .."
                                   << ".." << int(kindDirectory) << false << qint64(0) << ""
                                   << "";
    // Fact names match in any case, but the type value must match exactly, so DIR falls back to a
    // file. The permission value is kept as written.
    QTest::newRow("fact names in any case, values exact")
        << "Type=DIR;Size=7;Modify=20260101000000;PERM=adfr; X"
        << "X" << int(kindFile) << true << qint64(7) << "2026-01-01 00:00:00.000"
        << "adfr";
    // The type value here is neither file nor dir, so the entry is treated as a file. Only the
    // first equals sign splits the fact.
    QTest::newRow("link is a file") << "type=OS.unix=slink:/media/hdd;size=9; hdd"
                                    << "hdd" << int(kindFile) << true << qint64(9) << ""
                                    << "";
    QTest::newRow("above 4 GiB") << "type=file;size=5368709120; big.ts"
                                 << "big.ts" << int(kindFile) << true << qint64(5368709120) << ""
                                 << "";
    // A fraction after the seconds is kept: .5 becomes 500 milliseconds.
    QTest::newRow("fraction of seconds")
        << "type=file;modify=20261105123400.5; f"
        << "f" << int(kindFile) << false << qint64(0) << "2026-11-05 12:34:00.500"
        << "";
    // A time stamp with too few digits, or with month 13 as in the next row, leaves the time
    // unknown instead of failing the line.
    QTest::newRow("bad time stamp") << "type=file;modify=2026110512; f"
                                    << "f" << int(kindFile) << false << qint64(0) << ""
                                    << "";
    QTest::newRow("impossible date") << "type=file;modify=20261332000000; f"
                                     << "f" << int(kindFile) << false << qint64(0) << ""
                                     << "";
    QTest::newRow("size that is no number") << "type=file;size=many; f"
                                            << "f" << int(kindFile) << false << qint64(0) << ""
                                            << "";
    // Two spaces follow the facts, and only the first is removed as the separator. The second
    // leading space and the trailing space stay in the name.
    QTest::newRow("spaces in the name kept")
        << "type=file;size=1;  two  spaces "
        << " two  spaces " << int(kindFile) << true << qint64(1) << ""
        << "";
    // Empty facts between doubled semicolons and unknown facts are skipped without disturbing the
    // size.
    QTest::newRow("empty facts and unknown facts")
        << "type=file;;unique=fe00;UNIX.mode=0644;;size=3;; a"
        << "a" << int(kindFile) << true << qint64(3) << ""
        << "";
    // Without a space there is no separator, so the whole line is the name and no fact is read.
    // The kind still comes out as a file.
    QTest::newRow("no space: the whole line is the name")
        << "type=file;size=3;"
        << "type=file;size=3;" << int(kindFile) << false << qint64(0) << ""
        << "";
    QTest::newRow("non-ASCII name")
        << QString::fromUtf8("type=file; B\u00f6rse.ts") << QString::fromUtf8("B\u00f6rse.ts")
        << int(kindFile) << false << qint64(0) << ""
        << "";
}

void TestFtpListing::machineFacts() {
    QFETCH(QString, line);
    TFtpListItem item;
    item.RawLine = line;
    // The item holds only RawLine, and the parser gets an empty system text and a null current
    // time. The rows' full dates still come out.
    TFtpListParserMlst().ParseLine(item, QString(), QDateTime());
    QTEST(item.ItemName, "name");
    QTEST(int(item.ItemKind), "kind");
    QTEST(item.SizeKnown, "sizeKnown");
    QTEST(item.ItemSize, "size");
    QTEST(TimeText(item.ModifiedTime), "modified");
    // ModifiedKnown must agree with a non-null time, and a known time must carry a UTC offset of
    // 0.
    QCOMPARE(item.ModifiedKnown, !item.ModifiedTime.isNull());
    if (item.ModifiedKnown)
        QCOMPARE(item.ModifiedTime.offsetFromUtc(), 0);
    QTEST(item.PermissionText, "perm");
}

// CR LF, LF and a lone CR each end a line, and LF followed by CR counts as two breaks. A final
// break adds no empty line, a lone break gives one empty line, empty text gives none, and spaces
// are never trimmed.
void TestFtpListing::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("empty line kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("break alone") << "\r\n" << QStringList{""};
    QTest::newRow("spaces kept") << " a \r\n" << QStringList{" a "};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestFtpListing::splitLines() {
    QFETCH(QString, text);
    QTEST(TFtpRawListing::SplitLines(text), "lines");
    TFtpRawListing raw;
    // SetText must split the text the same way SplitLines does and store its flags in order:
    // details false, machine true.
    raw.SetText(text, false, true);
    QTEST(raw.Lines, "lines");
    QVERIFY(!raw.Details);
    QVERIFY(raw.MachineListing);
}

QTEST_GUILESS_MAIN(TestFtpListing)
#include "TestFtpListing.moc"
