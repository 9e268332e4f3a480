// The settings file's text format: byte-order marks, the three line ends, bytes that are not
// UTF-8, and the form the program writes back.

#include "receiver/SettingsFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

// Text in the system's 8-bit encoding, as a file without a byte-order mark holds it there
// (UTF-8 on Linux, the ANSI code page on Windows).
QByteArray Local(const QString& text) {
    return QStringEncoder(QStringConverter::System).encode(text);
}

// Whether the system's 8-bit encoding is UTF-8, which rejects bytes the ANSI code pages take.
bool LocalIsUtf8() {
    return Local(QString("\u00E4")) == QByteArray("\xC3\xA4");
}

// 4096 bytes of every value but CR and LF, as a binary line after the sixth would hold.
QByteArray BinaryLine() {
    QByteArray line;
    for (int i = 0; line.size() < 4096; ++i) {
        const char byte = char(i % 256);
        if (byte != '\r' && byte != '\n')
            line += byte;
    }
    return line;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList six{"192.168.1.2", "root", "pässword", "21", "23", "80"};
        const QString text = six.join("\r\n") + "\r\n";
        QTest::newRow("CR LF, no mark") << Local(text) << six;
        QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + text.toUtf8() << six;
        QTest::newRow("UTF-16 LE mark") << Utf16(text, false) << six;
        QTest::newRow("UTF-16 BE mark") << Utf16(text, true) << six;
        QTest::newRow("lone CR") << Local(six.join("\r") + "\r") << six;
        QTest::newRow("lone LF") << Local(six.join("\n") + "\n") << six;
        QTest::newRow("mixed ends, last line unterminated")
            << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty lines kept")
            << QByteArray("\r\nroot\r\n\r\n") << QStringList{"", "root", ""};
        QTest::newRow("LF CR is two line ends")
            << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const SettingsFile::TContents contents = SettingsFile::Decode(bytes);
        QCOMPARE(contents.lines, lines);
        QCOMPARE(contents.encoding, QStringConverter::System);
    }

    // Bytes that are not UTF-8 are taken one for one as ISO 8859-1, and the file is written
    // back in that form: every byte of it comes back (line ends as CR LF).
    void bytesThatAreNotUtf8Survive_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("written");
        const QByteArray six = "192.168.1.2\r\nroot\r\npassw\xF6rt\r\n21\r\n23\r\n80\r\n";
        const QStringList sixLines{"192.168.1.2", "root", QString("passw\u00F6rt"),
                                   "21",          "23",   "80"};
        QTest::newRow("8-bit password") << six << sixLines << six;
        const QByteArray binary = BinaryLine();
        QTest::newRow("binary line after the sixth")
            << six + binary + "\r\nlast"
            << sixLines + QStringList{QString::fromLatin1(binary), "last"}
            << six + binary + "\r\nlast\r\n";
        QTest::newRow("cut-off UTF-8 sequence at the end")
            << QByteArray("1.2.3.4\nroot\n\xC3")
            << QStringList{"1.2.3.4", "root", QString("\u00C3")}
            << QByteArray("1.2.3.4\r\nroot\r\n\xC3\r\n");
        QTest::newRow("UTF-8 mark, then bytes that are not UTF-8")
            << QByteArray("\xEF\xBB\xBF"
                          "a\r\n\xE9t\xE9\r\n")
            << QStringList{"a", QString("\u00E9t\u00E9")} << QByteArray("a\r\n\xE9t\xE9\r\n");
    }
    void bytesThatAreNotUtf8Survive() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, written);
        const SettingsFile::TContents contents = SettingsFile::Decode(bytes);
        // An ANSI code page takes these bytes as its own characters: no fallback is needed
        // there, and the bytes come back all the same. A UTF-8 mark selects UTF-8 everywhere.
        if (LocalIsUtf8() || bytes.startsWith("\xEF\xBB\xBF")) {
            QCOMPARE(contents.lines, lines);
            QCOMPARE(contents.encoding, QStringConverter::Latin1);
        }
        QCOMPARE(SettingsFile::Encode(contents.lines, contents.encoding), written);
    }

    // A character ISO 8859-1 cannot hold (typed into a field) is not turned into "?": the file
    // then goes out in the local encoding, which keeps every character.
    void characterBeyondLatin1IsKept() {
        const QStringList lines{"1.2.3.4", "root", QString("\u20AC uro"), "21",
                                "23",      "80",   QString("\u00E9")};
        const QByteArray bytes = SettingsFile::Encode(lines, QStringConverter::Latin1);
        QCOMPARE(SettingsFile::Decode(bytes).lines, lines);
        QCOMPARE(SettingsFile::Encode({QString("\u00E9")}, QStringConverter::Latin1),
                 QByteArray("\xE9\r\n"));
    }

    void encodeEndsEveryLineWithCrLfWithoutMark() {
        const QByteArray bytes = SettingsFile::Encode({"10.0.0.1", "", "x", "21", "23", "80"});
        QCOMPARE(bytes, QByteArray("10.0.0.1\r\n\r\nx\r\n21\r\n23\r\n80\r\n"));
    }

    void writeReplacesTheFileAndReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("VEXO.ini");
        const QStringList lines{"1.2.3.4", "root", "", "21", "23", "80", "extra", ""};
        QVERIFY(SettingsFile::Write(path, {"old"}));
        QVERIFY(SettingsFile::Write(path, lines));
        const std::optional<SettingsFile::TContents> contents = SettingsFile::Read(path);
        QVERIFY(contents);
        QCOMPARE(contents->lines, lines);
    }

    void readOfMissingFileGivesNothing() {
        QTemporaryDir dir;
        QVERIFY(!SettingsFile::Read(dir.filePath("absent.ini")));
    }

    // Only a regular file is read: a named pipe would block the read until a writer came, a
    // folder cannot be read at all.
    void readOfSomethingElseGivesNothing() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.ini"));
        QVERIFY(!SettingsFile::IsSettingsFile(dir.filePath("folder.ini")));
        QVERIFY(!SettingsFile::Read(dir.filePath("folder.ini")));
#ifdef Q_OS_UNIX
        const QString fifo = dir.filePath("fifo.ini");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!SettingsFile::IsSettingsFile(fifo));
        QVERIFY(!SettingsFile::Read(fifo));
#endif
        const QString file = dir.filePath("VEXO.ini");
        QVERIFY(SettingsFile::Write(file, {"x"}));
        QVERIFY(SettingsFile::IsSettingsFile(file));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_SettingsFile.moc"
