// The settings file's text format: byte-order marks, the three line ends, and the form the
// program writes back.

#include "app/SettingsFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each QChar becomes two bytes after the byte-order mark, high byte first when bigEndian, so "a"
// gives FE FF 00 61 big-endian and FF FE 61 00 little-endian; characters outside the basic plane
// are already surrogate pairs in a QString, so each half is written in turn.
QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // The non-ASCII letter makes a row fail if its bytes are decoded with any encoding other
        // than the one its mark names.
        const QStringList six{"192.168.1.2", "root", "pässword", "21", "23", "80"};
        const QString text = six.join("\r\n") + "\r\n";
        QTest::newRow("CR LF, no mark") << text.toUtf8() << six;
        QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + text.toUtf8() << six;
        QTest::newRow("UTF-16 LE mark") << Utf16(text, false) << six;
        QTest::newRow("UTF-16 BE mark") << Utf16(text, true) << six;
        QTest::newRow("lone CR") << QString(six.join("\r") + "\r").toUtf8() << six;
        QTest::newRow("lone LF") << QString(six.join("\n") + "\n").toUtf8() << six;
        QTest::newRow("mixed ends, last line unterminated")
            << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        // A line end at the very end closes the last line and adds no empty one: three lines here,
        // not four.
        QTest::newRow("empty lines kept")
            << QByteArray("\r\nroot\r\n\r\n") << QStringList{"", "root", ""};
        // Only CR followed by LF counts as one line end; LF then CR ends two lines, with an empty
        // one between.
        QTest::newRow("LF CR is two line ends")
            << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // A file holding only a mark decodes like an empty file: no lines, not one empty line.
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(SettingsFile::Decode(bytes), lines);
    }

    void encodeEndsEveryLineWithCrLfWithoutMark() {
        const QByteArray bytes = SettingsFile::Encode({"10.0.0.1", "", "x", "21", "23", "80"});
        QCOMPARE(bytes, QByteArray("10.0.0.1\r\n\r\nx\r\n21\r\n23\r\n80\r\n"));
    }

    void writeReplacesTheFileAndReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("VEXO.ini");
        // The empty last line comes back because Encode ends it with its own CR LF.
        const QStringList lines{"1.2.3.4", "root", "", "21", "23", "80", "extra", ""};
        // A first, shorter content makes the check fail if the second Write added to the file
        // instead of replacing it.
        QVERIFY(SettingsFile::Write(path, {"old"}));
        QVERIFY(SettingsFile::Write(path, lines));
        QCOMPARE(SettingsFile::Read(path), std::optional<QStringList>(lines));
    }

    void readOfMissingFileGivesNothing() {
        QTemporaryDir dir;
        QVERIFY(!SettingsFile::Read(dir.filePath("absent.ini")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_SettingsFile.moc"
