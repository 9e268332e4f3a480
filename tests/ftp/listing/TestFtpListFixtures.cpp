// Real listings of one sample folder, captured from GNU ls (in its column variants), from
// pyftpdlib and from vsftpd (data/*.txt, captured at CaptureTime()). Every variant must give
// the same entries.

#include "ListingTestSupport.h"
#include "ftp/listing/FtpListing.h"

#include <QTest>

using namespace ListingTest;

namespace {

// What the sample folder holds. "shown" is the time as a listing with "Mon dd hh:mm" or
// "Mon dd  yyyy" dates gives it; "full" as one with ISO dates and times gives it.
struct Expected {
    const char* name;
    TFtpListItemKind kind;
    qint64 size;
    const char* shown;
    const char* full;
    // Empty for every entry that is not a link.
    const char* target;
};

// In the order the long listings give, which longListings compares index by index; 18 entries, one
// of them over 4 GiB.
const Expected kSample[] = {
    {" lead space", kindFile, 3, "2026-09-09 09:09", "2026-09-09 09:09", ""},
    {"B\u00f6rse vor acht.ts", kindFile, 1, "2026-07-01 21:15", "2026-07-01 21:15", ""},
    {"arrow -> name", kindFile, 1, "2026-09-09 09:09", "2026-09-09 09:09", ""},
    {"big.ts", kindFile, 5368709120, "2025-12-31 00:00", "2025-12-31 23:59", ""},
    {"clip.ts", kindFile, 1048576, "2011-03-15 00:00", "2011-03-15 10:00", ""},
    {"empty.cfg", kindFile, 0, "2026-01-02 00:00", "2026-01-02 03:04", ""},
    {"etc", kindDirectory, 4096, "2026-12-12 16:30", "2026-12-12 16:30", ""},
    {"fifo1", kindFifo, 0, "2026-12-01 00:00", "2026-12-01 00:00", ""},
    {"future.txt", kindFile, 0, "2027-02-01 00:00", "2027-02-01 10:00", ""},
    {"hdd", kindSymbolicLinkDirectory, 11, "2026-10-01 12:34", "2026-10-01 12:34", "/media/hdd"},
    {"movie", kindDirectory, 4096, "2026-05-05 00:00", "2026-05-05 05:05", ""},
    {"movielink", kindSymbolicLink, 5, "2026-10-01 12:34", "2026-10-01 12:34", "movie"},
    {"my file.ts", kindFile, 10, "2026-11-05 12:34", "2026-11-05 12:34", ""},
    {"run.sh", kindFile, 10, "2026-08-08 08:08", "2026-08-08 08:08", ""},
    {"sock1", kindSocket, 0, "2026-12-10 08:09", "2026-12-10 08:09", ""},
    {"sticky", kindDirectory, 4096, "2024-05-05 00:00", "2024-05-05 05:05", ""},
    {"today.txt", kindFile, 0, "2026-12-12 16:00", "2026-12-12 16:00", ""},
    {"trail ", kindFile, 3, "2026-09-09 09:09", "2026-09-09 09:09", ""},
};

// dsPyftpdlib reads like dsShown except for "future.txt".
enum DateStyle { dsShown, dsFull, dsPyftpdlib };
// Ordered so that "numbers >= ncNode" covers both node-number variants.
enum NumberColumns { ncNone, ncNode, ncNodeAndBlocks };

// "details" false marks a name-only listing and "machine" true a machine listing; CaptureTime()
// serves as "now" when a date lacks its year.
TFtpParsedListing ParseFixture(const QString& file, bool details = true, bool machine = false) {
    TFtpRawListing raw;
    raw.Lines = FixtureLines(file);
    raw.Details = details;
    raw.MachineListing = machine;
    return ParseFtpListing(raw, QStringLiteral("UNIX Type: L8"), CaptureTime());
}

// Long-listing times carry only minutes and compare with seconds 00 and milliseconds 999, e.g.
// big.ts "full" becomes "2025-12-31 23:59:00.999".
QString ExpectedTime(const Expected& e, DateStyle style) {
    QString text = QString::fromLatin1(style == dsFull ? e.full : e.shown);
    // With CaptureTime() in December 2026, pyftpdlib's "Feb 01 10:00" for future.txt lands in
    // 2026, not in 2027 as the other listings show.
    if (style == dsPyftpdlib && QLatin1String(e.name) == u"future.txt")
        text = QStringLiteral("2026-02-01 10:00"); // a time instead of the year: this year
    return text + QStringLiteral(":00.999");
}

} // namespace

// Parses the fixture listings and checks them against kSample, so every variant must yield the
// same entries.
class TestFtpListFixtures : public QObject {
    Q_OBJECT

private slots:
    void longListings_data();
    void longListings();
    void recursiveListing();
    void devices();
    void nameLists_data();
    void nameLists();
    void machineListing();
};

void TestFtpListFixtures::longListings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dateStyle");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<bool>("typeMarks");
    QTest::newRow("ls -l") << "gnu-l.txt" << int(dsShown) << "root"
                           << "root" << int(ncNone) << false;
    QTest::newRow("ls -li") << "gnu-li.txt" << int(dsShown) << "root"
                            << "root" << int(ncNode) << false;
    QTest::newRow("ls -lis") << "gnu-lis.txt" << int(dsShown) << "root"
                             << "root" << int(ncNodeAndBlocks) << false;
    QTest::newRow("ls -ls") << "gnu-ls.txt" << int(dsShown) << "root"
                            << "root" << int(ncNone) << false;
    QTest::newRow("ls -ln") << "gnu-ln.txt" << int(dsShown) << "0"
                            << "0" << int(ncNone) << false;
    QTest::newRow("ls -lg (no owner)") << "gnu-lg.txt" << int(dsShown) << ""
                                       << "root" << int(ncNone) << false;
    QTest::newRow("ls -lo (no group)") << "gnu-lo.txt" << int(dsShown) << ""
                                       << "root" << int(ncNone) << false;
    QTest::newRow("ls -lgo (neither)") << "gnu-lgo.txt" << int(dsShown) << ""
                                       << "" << int(ncNone) << false;
    QTest::newRow("ls -lF") << "gnu-lF.txt" << int(dsShown) << "root"
                            << "root" << int(ncNone) << true;
    QTest::newRow("ls --time-style=long-iso") << "gnu-long-iso.txt" << int(dsFull) << "root"
                                              << "root" << int(ncNone) << false;
    QTest::newRow("ls --time-style=iso") << "gnu-iso.txt" << int(dsShown) << "root"
                                         << "root" << int(ncNone) << false;
    QTest::newRow("vsftpd LIST") << "vsftpd-list.txt" << int(dsShown) << "0"
                                 << "0" << int(ncNone) << false;
    QTest::newRow("pyftpdlib LIST") << "pyftpdlib-list.txt" << int(dsPyftpdlib) << "root"
                                    << "root" << int(ncNone) << false;
}

void TestFtpListFixtures::longListings() {
    QFETCH(QString, file);
    QFETCH(int, dateStyle);
    QFETCH(QString, owner);
    QFETCH(QString, group);
    QFETCH(int, numbers);
    QFETCH(bool, typeMarks);

    // Every row must parse as Unix and give exactly one item per sample entry, in sample order.
    const TFtpParsedListing parsed = ParseFixture(file);
    QCOMPARE(parsed.FormatName, QStringLiteral("Unix"));
    QCOMPARE(parsed.Items.Count(), qsizetype(std::size(kSample)));
    for (qsizetype i = 0; i < parsed.Items.Count(); ++i) {
        const Expected& e = kSample[i];
        // A reference dynamic_cast throws if the item is not a Unix item, which fails the row.
        const auto& item = dynamic_cast<const TFtpUnixListItem&>(parsed.Items[i]);
        QString name = QString::fromUtf8(e.name);
        TFtpListItemKind kind = e.kind;
        if (typeMarks && (kind == kindFifo || kind == kindSocket))
            name += kind == kindFifo ? u'|' : u'='; // only "/" and "*" marks are removed
        // Without -F the link is an ordinary symbolic link, because its target "movie" carries no
        // mark.
        if (typeMarks && name == u"movielink")
            kind = kindSymbolicLinkDirectory; // -F marks the link's target "movie/"
        QCOMPARE(item.ItemName, name);
        QCOMPARE(item.ItemKind, kind);
        QCOMPARE(item.ItemSize, e.size);
        QCOMPARE(item.LinkTarget, QString::fromLatin1(e.target));
        QCOMPARE(TimeText(item.ModifiedTime), ExpectedTime(e, DateStyle(dateStyle)));
        QCOMPARE(item.OwnerField, owner);
        QCOMPARE(item.GroupField, group);
        // Directory link counts are not checked, since the comparison is with the item itself;
        // every other entry must show 1.
        QCOMPARE(item.HardLinks, e.kind == kindDirectory ? item.HardLinks : 1);
        // The first columns of the raw line are the node number, then with -s the allocated
        // blocks.
        const QStringList columns = item.RawLine.split(u' ', Qt::SkipEmptyParts);
        if (numbers >= ncNode)
            QCOMPARE(item.NodeNumber, columns[0].toLongLong());
        if (numbers == ncNodeAndBlocks)
            QCOMPARE(item.AllocatedBlocks, columns[1].toLongLong());
    }
}

void TestFtpListFixtures::recursiveListing() {
    const TFtpParsedListing parsed = ParseFixture(QStringLiteral("gnu-lR.txt"));
    QCOMPARE(parsed.FormatName, QStringLiteral("Unix"));
    // One item more: the "movie/sub" folder from the recursive section, named by its path and
    // placed last.
    QCOMPARE(parsed.Items.Count(), qsizetype(std::size(kSample)) + 1);
    for (qsizetype i = 0; i < qsizetype(std::size(kSample)); ++i)
        QCOMPARE(parsed.Items[i].ItemName, QString::fromUtf8(kSample[i].name));
    const TFtpListItem& sub = parsed.Items[parsed.Items.Count() - 1];
    QCOMPARE(sub.ItemName, QStringLiteral("movie/sub"));
    QCOMPARE(sub.ItemKind, kindDirectory);
}

void TestFtpListFixtures::devices() {
    const TFtpParsedListing parsed = ParseFixture(QStringLiteral("gnu-dev.txt"));
    QCOMPARE(parsed.FormatName, QStringLiteral("Unix"));
    QStringList seen;
    // Kinds are compared as their integer values.
    for (const auto& item : parsed.Items)
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(item->ItemName)
                    .arg(int(item->ItemKind))
                    .arg(item->ItemSize)
                    .arg(TimeText(item->ModifiedTime));
    QCOMPARE(seen, (QStringList{
                       "fd 2 13 2026-12-12 16:21:00.999",
                       "full 5 0 2026-12-11 14:11:00.999",
                       "loop0 4 0 2026-12-11 14:11:00.999",
                       "loop1 4 0 2026-12-11 14:11:00.999",
                       "null 5 0 2026-12-11 14:11:00.999",
                       "stdin 2 15 2026-12-12 16:21:00.999",
                       "tty0 5 0 2026-12-11 14:11:00.999",
                       "zero 5 0 2026-12-11 14:11:00.999",
                   }));
    // Index 5 is "stdin" in the list just checked.
    const auto& stdinLink = dynamic_cast<const TFtpUnixListItem&>(parsed.Items[5]);
    QCOMPARE(stdinLink.LinkTarget, QStringLiteral("/proc/self/fd/0"));
}

void TestFtpListFixtures::nameLists_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("vsftpd NLST") << "vsftpd-nlst.txt";
    QTest::newRow("pyftpdlib NLST") << "pyftpdlib-nlst.txt";
}

void TestFtpListFixtures::nameLists() {
    QFETCH(QString, file);
    // Name lists only give names, so each item is taken as a plain file.
    const TFtpParsedListing parsed = ParseFixture(file, false);
    QCOMPARE(parsed.FormatName, QStringLiteral("NLST"));
    QStringList names;
    for (const auto& item : parsed.Items) {
        QCOMPARE(item->ItemKind, kindFile);
        names << item->ItemName;
    }
    QStringList expected;
    for (const Expected& e : kSample)
        expected << QString::fromUtf8(e.name);
    // Both are sorted because a name list need not follow the long-listing order.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

void TestFtpListFixtures::machineListing() {
    const TFtpParsedListing parsed = ParseFixture(QStringLiteral("pyftpdlib-mlsd.txt"), true, true);
    QCOMPARE(parsed.FormatName, QStringLiteral("MLST"));
    QCOMPARE(parsed.Items.Count(), qsizetype(17)); // the dangling link "hdd" is left out
    for (const auto& item : parsed.Items) {
        const Expected* e = nullptr;
        // A linear search without early exit; names in kSample are unique, so at most one matches.
        for (const Expected& candidate : kSample) {
            if (QString::fromUtf8(candidate.name) == item->ItemName)
                e = &candidate;
        }
        QVERIFY2(e != nullptr, qPrintable(item->ItemName));
        // A link to a folder is listed as the folder; machine listings know no other kinds.
        const bool directory = e->kind == kindDirectory || item->ItemName == u"movielink";
        QCOMPARE(item->ItemKind, directory ? kindDirectory : kindFile);
        // Machine listings state a size even for folders, though only non-folder sizes are
        // compared.
        QVERIFY(item->SizeKnown);
        if (!directory)
            QCOMPARE(item->ItemSize, e->size);
        // Machine-listing times come back in UTC.
        QCOMPARE(item->ModifiedTime.offsetFromUtc(), 0);
        QVERIFY(item->ModifiedKnown);
        // Folders report the "el" facts and everything else "r".
        QCOMPARE(item->PermissionText, directory ? QStringLiteral("el") : QStringLiteral("r"));
    }
    // The first item is "my file.ts", dated 2026-11-05 12:34 in kSample; here milliseconds are 000
    // rather than the 999 long listings give.
    QCOMPARE(TimeText(parsed.Items[0].ModifiedTime), QStringLiteral("2026-11-05 12:34:00.000"));
}

QTEST_GUILESS_MAIN(TestFtpListFixtures)
#include "TestFtpListFixtures.moc"
