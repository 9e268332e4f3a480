// The listing's compact entry records: every field read back from the collection equals what
// the line parser gives for the line alone, in any reading order; and the bound on the number
// of lines a listing may have.

#include "ListingTestSupport.h"
#include "ftp/listing/FtpListParseMlst.h"
#include "ftp/listing/FtpListParseNlst.h"
#include "ftp/listing/FtpListParseUnix.h"
#include "ftp/listing/FtpListUnixRules.h"
#include "ftp/listing/FtpListing.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace ListingTest;

namespace {

const QDateTime kNow = LocalTime(QStringLiteral("2026-06-15 10:00:00"));

void CompareItems(const TFtpListItem& actual, const TFtpListItem& expected) {
    QCOMPARE(actual.RawLine, expected.RawLine);
    QCOMPARE(actual.ItemName, expected.ItemName);
    QCOMPARE(actual.ItemSize, expected.ItemSize);
    QCOMPARE(actual.SizeKnown, expected.SizeKnown);
    QCOMPARE(actual.ModifiedKnown, expected.ModifiedKnown);
    QCOMPARE(actual.ModifiedTime, expected.ModifiedTime);
    QCOMPARE(actual.ModifiedTime.timeSpec(), expected.ModifiedTime.timeSpec());
    QCOMPARE(actual.ItemKind, expected.ItemKind);
    QCOMPARE(actual.PermissionText, expected.PermissionText);
    const auto* actualUnix = dynamic_cast<const TFtpUnixListItem*>(&actual);
    const auto* expectedUnix = dynamic_cast<const TFtpUnixListItem*>(&expected);
    QCOMPARE(actualUnix != nullptr, expectedUnix != nullptr);
    if (expectedUnix == nullptr)
        return;
    QCOMPARE(actualUnix->OwnerField, expectedUnix->OwnerField);
    QCOMPARE(actualUnix->GroupField, expectedUnix->GroupField);
    QCOMPARE(actualUnix->OwnerRights, expectedUnix->OwnerRights);
    QCOMPARE(actualUnix->GroupRights, expectedUnix->GroupRights);
    QCOMPARE(actualUnix->OtherRights, expectedUnix->OtherRights);
    QCOMPARE(actualUnix->HardLinks, expectedUnix->HardLinks);
    QCOMPARE(actualUnix->LinkTarget, expectedUnix->LinkTarget);
    QCOMPARE(actualUnix->AllocatedBlocks, expectedUnix->AllocatedBlocks);
    QCOMPARE(actualUnix->NodeNumber, expectedUnix->NodeNumber);
}

// Lines the parser reads in unusual ways: a date put back with spaces, a link count run into
// the owner, one owner column, a group with spaces, devices, node and block numbers.
QStringList TrickyLines() {
    return {
        "-rw-r--r-- 1 root root 10 2011-03-15 iso name.ts",
        "-rw-r--r-- 1 root root 10 2011/03/15 a/b name",
        "-rw-r--r-- 1 root root 10 a-b-c-d tail",
        "-rw-r--r-- 0root root 10 Jan 1 12:34 zero links",
        "-rw-r--r-- 1 ftp 123 Jan 1 12:34 a.txt",
        "-rw-r--r-- 1 Domain Users group 77 Jan 1 12:34 spaced group",
        "crw-rw---- 1 root root 4, 64 Jan 1 12:34 ttyS0",
        "123456 8 -rw-r--r-- 1 root root 10 Jan 1 12:34 numbered",
        "lrwxrwxrwx 1 root root 4 Jan 1 12:34 hdd -> /media/hdd/",
        "lrwxrwxrwx 1 root root 4 Jan 1 12:34 dangling",
        "drwxr-xr-x 2 root root 4096 Jan 1 12:34 marked/",
        "-rwxr-xr-x 1 root root 4096 Jan 1 12:34:56 2020 runnable*",
        "-rw-r--r-- 1 root root 10 Feb 30 12:34 bad date",
        "-rw-r--r-- 1 root root 10 Jan 1 1x:34 bad time",
        "-rw-r--r--  1 user  group  DK  1234 Jan  1 12:34 unitree",
        "drwxr-xr-x folder 0 Jan 1 12:34 folder entry",
        "garbage line",
        "-rw-r--r-- 1 root root 10 Jan 1 12:34  lead and trail ",
        "-rw-r--r-- 1 root root 10 Jan 1 12:34 B\u00f6rse vor acht.ts",
    };
}

QStringList RandomLines() {
    const QString alphabet = QStringLiteral("drwx-lbcps0123456789 :,/JanDecAMPtotal>.*()\u00e4");
    QRandomGenerator random(20261213);
    QStringList lines;
    for (int i = 0; i < 2000; ++i) {
        QString line = i % 2 ? QStringLiteral("-rw-r--r-- ") : QString();
        const int length = random.bounded(1, 100);
        for (int c = 0; c < length; ++c)
            line += alphabet[random.bounded(int(alphabet.size()))];
        lines << line;
    }
    return lines;
}

// Sets the process's time zone (TZ) for a scope.
class TZoneScope {
public:
    explicit TZoneScope(const QByteArray& zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ")) {
        qputenv("TZ", zone);
    }
    ~TZoneScope() {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
    }
    TZoneScope(const TZoneScope&) = delete;
    TZoneScope& operator=(const TZoneScope&) = delete;

private:
    bool m_hadZone;
    QByteArray m_previous;
};

} // namespace

class TestFtpListItems : public QObject {
    Q_OBJECT

private slots:
    void recordsMatchTheLineParser_data();
    void recordsMatchTheLineParser();
    void plainAndMachineEntries();
    void readingOrder();
    void localTimesAcrossDaylightSaving_data();
    void localTimesAcrossDaylightSaving();
    void lineBound_data();
    void lineBound();
    void listingBound();
};

void TestFtpListItems::recordsMatchTheLineParser_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("tricky lines") << TrickyLines();
    QTest::newRow("random lines") << RandomLines();
    for (const char* name :
         {"gnu-dev.txt", "gnu-iso.txt", "gnu-l.txt", "gnu-lF.txt", "gnu-lg.txt", "gnu-lgo.txt",
          "gnu-li.txt", "gnu-lis.txt", "gnu-ln.txt", "gnu-lo.txt", "gnu-long-iso.txt", "gnu-ls.txt",
          "pyftpdlib-list.txt", "vsftpd-list.txt"})
        QTest::newRow(name) << FixtureLines(QString::fromLatin1(name));
}

void TestFtpListItems::recordsMatchTheLineParser() {
    QFETCH(QStringList, lines);
    TFtpListItems items;
    TFtpListParserUnix().ParseListing(lines, items, kNow);
    // The whole-listing walk: entries in order, names after a banner with its prefix.
    qsizetype index = 0;
    QString prefix;
    for (const QString& line : lines) {
        if (line.isEmpty() || FtpListUnix::IsTotalLine(line) || line.startsWith(u"/bin/ls:") ||
            FtpListUnix::IsUnitreeBanner(line))
            continue;
        if (FtpListUnix::IsSubfolderBanner(line) && !FtpListUnix::LooksLikeUnixEntry(line)) {
            prefix = line.chopped(1);
            continue;
        }
        QVERIFY(index < items.Count());
        TFtpUnixListItem expected;
        expected.RawLine = line;
        TFtpListParserUnix().ParseLine(expected, prefix, kNow);
        CompareItems(items[index++], expected);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at line: ") + line));
    }
    QCOMPARE(index, items.Count());
}

void TestFtpListItems::plainAndMachineEntries() {
    // The other parsers' entries go through the same records.
    const QStringList names{"my file.ts", " lead", "B\u00f6rse"};
    TFtpListItems plain;
    TFtpListParserNlst().ParseListing(names, plain, kNow);
    QCOMPARE(plain.Count(), names.size());
    for (qsizetype i = 0; i < plain.Count(); ++i) {
        TFtpListItem expected;
        expected.RawLine = names[i];
        TFtpListParserNlst().ParseLine(expected, QString(), kNow);
        CompareItems(plain[i], expected);
        QVERIFY(!QTest::currentTestFailed());
    }
    const QStringList facts{"type=dir;modify=20261212163021.5;perm=el; movie",
                            "type=file;size=12;modify=20261301000000; bad month", "no facts",
                            "size=7;perm=r; a b"};
    TFtpListItems machine;
    TFtpListParserMlst().ParseListing(facts, machine, kNow);
    QCOMPARE(machine.Count(), facts.size());
    for (qsizetype i = 0; i < machine.Count(); ++i) {
        TFtpListItem expected;
        expected.RawLine = facts[i];
        TFtpListParserMlst().ParseLine(expected, QString(), kNow);
        CompareItems(machine[i], expected);
        QVERIFY(!QTest::currentTestFailed());
    }
}

void TestFtpListItems::readingOrder() {
    const QStringList lines = FixtureLines(QStringLiteral("gnu-l.txt"));
    TFtpListItems items;
    TFtpListParserUnix().ParseListing(lines, items, kNow);
    QStringList forward;
    for (const auto& item : items)
        forward << item->ItemName;
    QCOMPARE(forward.size(), items.Count());
    // Backwards, twice over, and with a reference held while other entries are read.
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = items.Count() - 1; i >= 0; --i)
            QCOMPARE(items[i].ItemName, forward[i]);
    }
    const TFtpListItem& first = items[0];
    for (qsizetype i = 1; i < qMin<qsizetype>(items.Count(), TFtpListItems::CachedItems); ++i)
        QCOMPARE(items[i].ItemName, forward[i]);
    QCOMPARE(first.ItemName, forward[0]);
    QCOMPARE(items.Build(0)->ItemName, forward[0]);
}

void TestFtpListItems::localTimesAcrossDaylightSaving_data() {
    // The zone, and local times around its changes in 2026: before, in the hour
    // skipped in spring, in the hour passed twice in autumn, after.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QStringList>("times");
    QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin")
                                   << QStringList{"Mar 29 01:59", "Mar 29 02:00", "Mar 29 02:30",
                                                  "Mar 29 03:00", "Oct 25 01:59", "Oct 25 02:00",
                                                  "Oct 25 02:30", "Oct 25 03:00", "Dec 24 18:00"};
    QTest::newRow("America/New_York") << QByteArray("America/New_York")
                                      << QStringList{"Mar 8 01:59", "Mar 8 02:30", "Mar 8 03:00",
                                                     "Nov 1 00:59", "Nov 1 01:30", "Nov 1 02:00"};
    QTest::newRow("half-hour change, Australia/Lord_Howe")
        << QByteArray("Australia/Lord_Howe")
        << QStringList{"Apr 5 01:45", "Apr 5 01:50", "Apr 5 02:00",
                       "Oct 4 02:00", "Oct 4 02:15", "Oct 4 02:30"};
    QTest::newRow("UTC") << QByteArray("UTC") << QStringList{"Mar 29 02:30", "Oct 25 02:30"};
}

// Reading an entry gives the very time a conversion of its own gives, also where a zone skips
// or repeats an hour, and also when the same time is read again from the collection's table.
void TestFtpListItems::localTimesAcrossDaylightSaving() {
    QFETCH(QByteArray, zone);
    QFETCH(QStringList, times);
    const TZoneScope inZone(zone);
    const QDateTime now = LocalTime(QStringLiteral("2026-12-31 12:00:00")); // all of 2026 is past
    QStringList lines;
    for (int round = 0; round < 2; ++round) { // each time twice, so some are read from the table
        for (const QString& time : times)
            lines << "-rw-r--r-- 1 root root 10 " + time + " recording " + time + ".ts";
    }
    TFtpListItems items;
    TFtpListParserUnix().ParseListing(lines, items, now);
    QCOMPARE(items.Count(), lines.size());
    for (qsizetype i = items.Count() - 1; i >= 0; --i) {
        const QDateTime read = items[i].ModifiedTime;
        TFtpUnixListItem alone; // the line parsed by itself converts its time on its own
        alone.RawLine = lines[i];
        TFtpListParserUnix().ParseLine(alone, QString(), now);
        const QDateTime& own = alone.ModifiedTime;
        QCOMPARE(read.timeSpec(), Qt::LocalTime);
        QCOMPARE(read.date(), own.date());
        QCOMPARE(read.time(), own.time());
        QCOMPARE(read.isValid(), own.isValid()); // a time in the skipped hour is not
        if (!own.isValid())
            continue;
        QCOMPARE(read.toMSecsSinceEpoch(), own.toMSecsSinceEpoch());
        QCOMPARE(read.offsetFromUtc(), own.offsetFromUtc());
        QCOMPARE(read.toString(Qt::ISODate), own.toString(Qt::ISODate));
    }
}

void TestFtpListItems::lineBound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the bound") << "a\nb\nc" << false;
    QTest::newRow("break at the end starts no line") << "a\r\nb\r\nc\r\n" << false;
    QTest::newRow("one line over") << "a\nb\nc\nd" << true;
    QTest::newRow("empty lines count") << "a\n\n\nb" << true;
    QTest::newRow("CR alone breaks too") << "a\rb\rc\rd" << true;
}

void TestFtpListItems::lineBound() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    bool raised = false;
    try {
        QCOMPARE(TFtpRawListing::SplitLines(text, 3), TFtpRawListing::SplitLines(text));
    } catch (const EFtpListingTooLong& error) {
        raised = true;
        QCOMPARE(error.message(), QStringLiteral("Listing too long: more than 3 lines."));
    }
    QCOMPARE(raised, refused);
}

void TestFtpListItems::listingBound() {
    // A server sending more lines than the bound: the listing is refused with a clear error
    // and leaves no lines (of this or of an earlier listing) to be parsed.
    TFtpRawListing raw;
    raw.SetText(u"-rw-r--r-- 1 root root 1 Jan 1 12:34 earlier", true, false);
    const QString tooLong = QStringLiteral("x\n").repeated(MaxListingLines + 1);
    QString message;
    try {
        raw.SetText(tooLong, true, false);
    } catch (const EFtpException& error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Listing too long: more than 250000 lines."));
    QVERIFY(raw.Lines.isEmpty());
    QCOMPARE(ParseFtpListing(raw, QString(), kNow).Items.Count(), 0);

    // At the bound the listing is read; lines set by hand beyond it are refused by the parse.
    raw.SetText(tooLong.left(2 * MaxListingLines), false, false);
    QCOMPARE(raw.Lines.size(), MaxListingLines);
    QCOMPARE(ParseFtpListing(raw, QString(), kNow).Items.Count(), MaxListingLines);
    raw.Lines.append(QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(EFtpListingTooLong, ParseFtpListing(raw, QString(), kNow));
}

QTEST_GUILESS_MAIN(TestFtpListItems)
#include "TestFtpListItems.moc"
