// The scramble routine and the texts kept scrambled.

#include "resources/Texts.h"

#include <QFile>
#include <QTest>
#include <QUrl>

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void scramble_data();
    void scramble();
    void scrambleIsItsOwnInverse();
    void readableTexts_data();
    void readableTexts();
    void aboutLabelJoinsBeforeUnscrambling();
    void webSiteAddressIsAWebAddress();
    void libraryHoldsNoReadableText_data();
    void libraryHoldsNoReadableText();
};

void TestTexts::scramble_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Each row gives the expected output code by code, and scramble also checks that the length is
    // kept; the last row shows a code above 255 losing its high byte.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letters") << "VEXO" << QString::fromUtf16(u"\x4c\x5f\x42\x55");
    QTest::newRow("space and digit") << " 1" << QString::fromUtf16(u"\x3a\x2b");
    QTest::newRow("key itself gives NUL") << QString(QChar(0x1A)) << QString(QChar(0));
    QTest::newRow("latin-1 stays below 256") << QString(QChar(0xF6)) << QString(QChar(0xEC));
    QTest::newRow("high byte dropped") << QString(QChar(0x20AC)) << QString(QChar(0xB6));
}

void TestTexts::scramble() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(Scramble(input), output);
    QCOMPARE(Scramble(input).size(), input.size());
}

void TestTexts::scrambleIsItsOwnInverse() {
    QString all;
    // All 256 Latin-1 codes, 0 included, so applying Scramble twice must give every one of them
    // back.
    for (int c = 0; c < 256; ++c)
        all += QChar(c);
    QCOMPARE(Scramble(Scramble(all)), all);
}

void TestTexts::readableTexts_data() {
    QTest::addColumn<int>("id");
    const char* names[] = {"product title",       "version text",    "about caption",
                           "about product name",  "about version",   "about credit",
                           "about download hint", "about web sites", "about ftp client credit",
                           "web-site address"};
    // names[id] needs the ids to run from 0 without gaps, in the order of names, ten of them from
    // stProductTitle to stWebSiteAddress.
    for (int id = stProductTitle; id <= stWebSiteAddress; ++id)
        QTest::newRow(names[id]) << id;
}

void TestTexts::readableTexts() {
    QFETCH(int, id);
    const QString stored = ScrambledText(TScrambledText(id));
    const QString text = ReadableText(TScrambledText(id));
    // ReadableText must be exactly Scramble of the stored form, and the stored form must differ
    // from it, so no text is kept readable.
    QCOMPARE(text, Scramble(stored));
    QVERIFY(!text.trimmed().isEmpty());
    QVERIFY(stored != text);
    // Printable and short enough for the labels of the About window.
    for (const QChar c : text)
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, qPrintable(text));
    QVERIFY2(text.size() <= 50, qPrintable(text));
}

void TestTexts::aboutLabelJoinsBeforeUnscrambling() {
    // Scrambling the joined stored parts must equal joining the readable parts, which holds only
    // when Scramble maps each character on its own.
    const QString joined =
        Scramble(ScrambledText(stAboutProductName) + ScrambledText(stAboutVersionText));
    QCOMPARE(joined, ReadableText(stAboutProductName) + ReadableText(stAboutVersionText));
    QVERIFY(joined.contains("VEXO"));
}

void TestTexts::webSiteAddressIsAWebAddress() {
    // StrictMode refuses addresses the tolerant parser would repair, so a malformed stored address
    // fails here.
    const QUrl url(ReadableText(stWebSiteAddress), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QVERIFY(url.scheme() == "https" || url.scheme() == "http");
    QVERIFY(url.host().endsWith(".example.org"));
}

void TestTexts::libraryHoldsNoReadableText_data() {
    QTest::addColumn<int>("id");
    QTest::newRow("product title") << int(stProductTitle);
    QTest::newRow("web-site address") << int(stWebSiteAddress);
    QTest::newRow("about credit") << int(stAboutCredit);
}

void TestTexts::libraryHoldsNoReadableText() {
    QFETCH(int, id);
    // VEXO_BINARY_DIR must point at the build tree; without the archive these rows are skipped,
    // not failed.
    QFile library(qEnvironmentVariable("VEXO_BINARY_DIR") + "/resources/libvexo_resources.a");
    if (!library.open(QIODevice::ReadOnly))
        QSKIP("the resources library is not where the build puts it");
    const QByteArray bytes = library.readAll();
    const QString text = ReadableText(TScrambledText(id));
    // The raw bytes of the UTF-16 text, in the host's byte order.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QVERIFY(!bytes.contains(text.toLatin1()));
    QVERIFY(!bytes.contains(utf16));
    const QString stored = ScrambledText(TScrambledText(id));
    // The scrambled form must be found, which shows the UTF-16 search can match what the library
    // stores.
    QVERIFY(bytes.contains(
        QByteArray(reinterpret_cast<const char*>(stored.utf16()), stored.size() * 2)));
}

QTEST_GUILESS_MAIN(TestTexts)
#include "TestTexts.moc"
