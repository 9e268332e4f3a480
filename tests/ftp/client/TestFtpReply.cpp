// The reply reader and the reply object: how lines off the wire become a code and text, and
// how FormattedLines rebuilds them.

#include "ftp/client/FtpExceptions.h"
#include "ftp/client/FtpReply.h"
#include "ftp/client/FtpReplyReader.h"

#include <QTest>

namespace {

// A line source over fixed lines; reading past the end is a test failure.
std::function<QString()> LinesFrom(const QStringList& lines, int* consumed) {
    // The lambda copies the lines but writes the count through the pointer, so the caller sees how
    // many lines were read; reading past the end throws instead of returning a line.
    return [lines, consumed] {
        if (*consumed >= lines.size())
            throw std::runtime_error("read past the end of the reply");
        return lines[(*consumed)++];
    };
}

// ReadReplyLines gathers one reply and ParseLines splits it into code and text; wire lines after
// the reply are left unread.
TFtpReply ParsedReply(const QStringList& wireLines) {
    int consumed = 0;
    TFtpReply reply;
    reply.ParseLines(ReadReplyLines(LinesFrom(wireLines, &consumed)));
    return reply;
}

} // namespace

// Each slot ending in _data fills a table, and the slot of the same name runs once per row.
class TestFtpReply : public QObject {
    Q_OBJECT

private slots:
    void readsOneReply_data();
    void readsOneReply();
    void lineCountIsCapped();
    void parsesCodeAndText_data();
    void parsesCodeAndText();
    void refusesInvalidCodes_data();
    void refusesInvalidCodes();
    void formattedLines_data();
    void formattedLines();
    void joinedTextIsTheRefusalMessage();
    void assignCopiesCodeFormatAndText();
};

void TestFtpReply::readsOneReply_data() {
    QTest::addColumn<QStringList>("wire");
    QTest::addColumn<int>("consumed");
    QTest::addColumn<QStringList>("lines");

    // Reading stops at the end line, so "next" is never read and the count stays at 1.
    QTest::newRow("one line") << QStringList{"220 ready", "next"} << 1 << QStringList{"220 ready"};
    // Blank and whitespace-only lines are skipped, even inside the reply, yet still count as read;
    // kept lines are trimmed, so " SIZE" becomes "SIZE".
    QTest::newRow("blank lines before and between")
        << QStringList{"", "  ", "211-Features:", "", " SIZE", "\t", "211 End"} << 7
        << QStringList{"211-Features:", "SIZE", "211 End"};
    // The leading \x01 and space are trimmed off, but the trailing \x7f stays in the line.
    QTest::newRow("control characters trimmed")
        << QStringList{"\x01 230 in \x7f"} << 1 << QStringList{"230 in \x7f"};
    // A line of three digits and a space ends the reply even when its code differs from the first
    // line's.
    QTest::newRow("end line need not repeat the code")
        << QStringList{"220-first", "230 other"} << 2 << QStringList{"220-first", "230 other"};
    QTest::newRow("code with hyphen continues")
        << QStringList{"226-Options: -l", "226 5 matches total"} << 2
        << QStringList{"226-Options: -l", "226 5 matches total"};
    // "text 1" and "12a b" do not start with three digits, so they keep the reply going.
    QTest::newRow("lines without a code continue")
        << QStringList{"150-a", "text 1", "12a b", "150 done"} << 4
        << QStringList{"150-a", "text 1", "12a b", "150 done"};
    // Three digits alone also end a reply.
    QTest::newRow("bare three digits end") << QStringList{"200"} << 1 << QStringList{"200"};
    // "12" ends the reply after two lines, so "rest" is not read.
    QTest::newRow("short number ends")
        << QStringList{"220-x", "12", "rest"} << 2 << QStringList{"220-x", "12"};
    // "2200" has a fourth digit where the space would be, so it continues the reply.
    QTest::newRow("four digits continue")
        << QStringList{"2200", "220 end"} << 2 << QStringList{"2200", "220 end"};
}

void TestFtpReply::readsOneReply() {
    QFETCH(QStringList, wire);
    QFETCH(int, consumed);
    QFETCH(QStringList, lines);
    int read = 0;
    QCOMPARE(ReadReplyLines(LinesFrom(wire, &read)), lines);
    QCOMPARE(read, consumed);
}

void TestFtpReply::lineCountIsCapped() {
    // A reply that never ends (or endless blank lines) stops at the cap instead of growing.
    for (const QString& line : {QStringLiteral("211-more"), QString()}) {
        int read = 0;
        // Every call returns the same line, so the reply never ends and the cap is the only stop;
        // read counts the calls.
        const auto endless = [&read, line] {
            ++read;
            return line;
        };
        QVERIFY_THROWS_EXCEPTION(EMaxLineCountExceeded, ReadReplyLines(endless));
        // Exactly kMaxReplyLines lines are read before EMaxLineCountExceeded, for the continuation
        // line and the empty line alike.
        QCOMPARE(read, kMaxReplyLines);
    }
}

void TestFtpReply::parsesCodeAndText_data() {
    QTest::addColumn<QStringList>("wire");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("text");

    QTest::newRow("one line") << QStringList{"230 User logged in."} << "230"
                              << QStringList{"User logged in."};
    // The text keeps one entry per line, with the code and its separator removed where the line
    // starts with them.
    QTest::newRow("multi-line FEAT") << QStringList{"211-Features:", " SIZE", " UTF8", "211 End"}
                                     << "211" << QStringList{"Features:", "SIZE", "UTF8", "End"};
    // A bare code gives one empty text line, not an empty list.
    QTest::newRow("only the code") << QStringList{"200"} << "200" << QStringList{""};
    QTest::newRow("continuation with the code")
        << QStringList{"250-first", "250-second", "250 last"} << "250"
        << QStringList{"first", "second", "last"};
    // Only prefixes carrying the reply's own code are removed; "230 welcome" under code 220 stays
    // whole.
    QTest::newRow("other code on a later line is kept whole")
        << QStringList{"220-hello", "230 welcome"} << "220" << QStringList{"hello", "230 welcome"};
}

void TestFtpReply::parsesCodeAndText() {
    QFETCH(QStringList, wire);
    QFETCH(QString, code);
    QFETCH(QStringList, text);
    const TFtpReply reply = ParsedReply(wire);
    QCOMPARE(reply.Code(), code);
    QCOMPARE(reply.NumericCode(), code.toInt());
    QCOMPARE(reply.Text(), text);
    // Parsing leaves the format at rfNormal.
    QCOMPARE(reply.ReplyFormat(), rfNormal);
}

void TestFtpReply::refusesInvalidCodes_data() {
    QTest::addColumn<QStringList>("wire");
    QTest::addColumn<QString>("message");
    // The message quotes the offending text: "12" is a number below 100.
    QTest::newRow("below 100") << QStringList{"12"} << "Reply Code is not valid: 12";
    // For text that is not a number, the message shows its first four characters, "Hell".
    QTest::newRow("not a number") << QStringList{"Hello there", "220 x"}
                                  << "Reply Code is not valid: Hell";
    // 000 has the right shape, but the value 0 is refused.
    QTest::newRow("zero code") << QStringList{"000 x"} << "Reply Code is not valid: 000";
}

void TestFtpReply::refusesInvalidCodes() {
    QFETCH(QStringList, wire);
    QFETCH(QString, message);
    try {
        ParsedReply(wire);
        QFAIL("no exception");
    } catch (const ENetException& error) {
        QCOMPARE(error.message(), message);
    }
}

void TestFtpReply::formattedLines_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("formatted");

    // Format 0 prints a one-line reply as the code, a space and the text.
    QTest::newRow("one line as it came")
        << "230" << QStringList{"Login successful."} << 0 << QStringList{"230 Login successful."};
    // With several lines, each line but the last gets the code and a hyphen, and the last gets the
    // code and a space.
    QTest::newRow("three lines") << "211" << QStringList{"Features:", "SIZE", "End"} << 0
                                 << QStringList{"211-Features:", "211-SIZE", "211 End"};
    // Format 1 puts a single space in place of the code on the middle lines.
    QTest::newRow("indented middle lines")
        << "211" << QStringList{"Features:", "SIZE", "UTF8", "End"} << 1
        << QStringList{"211-Features:", " SIZE", " UTF8", "211 End"};
    QTest::newRow("code only, no text") << "200" << QStringList{} << 0 << QStringList{"200"};
    // One empty text line still gets the separating space, giving "200 ", unlike no text at all.
    QTest::newRow("code with one empty line")
        << "200" << QStringList{""} << 0 << QStringList{"200 "};
    // With no code the text lines come out unchanged.
    QTest::newRow("no code: text as is")
        << "" << QStringList{"a", "b"} << 0 << QStringList{"a", "b"};
}

void TestFtpReply::formattedLines() {
    QFETCH(QString, code);
    QFETCH(QStringList, text);
    QFETCH(int, format);
    QFETCH(QStringList, formatted);
    TFtpReply reply;
    reply.SetCode(code);
    reply.SetText(text);
    reply.SetReplyFormat(static_cast<TReplyFormat>(format));
    QCOMPARE(reply.FormattedLines(), formatted);
}

void TestFtpReply::joinedTextIsTheRefusalMessage() {
    const TFtpReply reply = ParsedReply({"550-No such file", "550 or directory."});
    // Every line, the last included, is followed by CR LF.
    QCOMPARE(reply.JoinedText(), QStringLiteral("No such file\r\nor directory.\r\n"));
    // The login reply shown as a whole text starts with the first digit of the code.
    const TFtpReply login = ParsedReply({"230 Login successful."});
    // The formatted text starts with the code's first digit, '2' here.
    QCOMPARE(login.FormattedLines().join("\r\n").front(), QChar('2'));
}

void TestFtpReply::assignCopiesCodeFormatAndText() {
    TFtpReply source = ParsedReply({"211-a", "211 b"});
    source.SetReplyFormat(rfIndentMidLines);
    TFtpReply copy;
    // Assign copies the format as well as the code and text, so the rfIndentMidLines set on the
    // source is seen on the copy.
    copy.Assign(source);
    QCOMPARE(copy.Code(), QStringLiteral("211"));
    QCOMPARE(copy.Text(), source.Text());
    QCOMPARE(copy.ReplyFormat(), rfIndentMidLines);
}

QTEST_GUILESS_MAIN(TestFtpReply)
#include "TestFtpReply.moc"
