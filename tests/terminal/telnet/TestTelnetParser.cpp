// The telnet receive parser: option answers, sub-negotiations, escaped data and commands split
// across received blocks.

#include "TelnetTranscript.h"
#include "terminal/telnet/TelnetOptions.h"
#include "terminal/telnet/TelnetParser.h"

#include <QTest>

namespace {

using transcript::Bytes;

struct Result {
    QStringList events;
    QByteArray data;
};

// Feeds the blocks through one parser and collects what came out.
Result Run(const QList<QByteArray>& blocks) {
    // One parser handles every block, so a command cut across blocks depends on the state it keeps
    // between Feed calls.
    TTelnetParser parser;
    std::vector<TelnetAction> all;
    for (const QByteArray& block : blocks) {
        // Feed returns the actions for its block, and they are appended in order.
        auto actions = parser.Feed(block.constData(), static_cast<int>(block.size()));
        all.insert(all.end(), actions.begin(), actions.end());
    }
    // Events and data are compared separately because DescribeEvents leaves out data actions.
    return {transcript::DescribeEvents(all), transcript::DataOf(all)};
}

} // namespace

class TestTelnetParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    // Reuses the parse rows, so each case is also checked when split into pieces.
    void parseSplitAtEveryPoint_data() { parse_data(); }
    void parseSplitAtEveryPoint();
    void parseByteByByte_data() { parse_data(); }
    void parseByteByByte();
    void dataBlocks_data();
    void dataBlocks();
    void resetDropsHalfCommand();
    void unknownOptionsRefused();
};

void TestTelnetParser::parse_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QByteArray>("data");

    const QStringList none;
    QTest::newRow("plain text") << QByteArray("login: ") << none << QByteArray("login: ");
    // IAC IAC yields a single data byte 255.
    QTest::newRow("IAC IAC is one data byte 255")
        << Bytes({'a', 255, 255, 'b'}) << none << Bytes({'a', 255, 'b'});
    // Command bytes count only after an IAC; on their own they are plain data.
    QTest::newRow("bytes 244-248 without IAC are data")
        << Bytes({244, 245, 246, 247, 248}) << none << Bytes({244, 245, 246, 247, 248});
    QTest::newRow("WILL ECHO: DO ECHO, echo off")
        << Bytes({255, 251, 1}) << QStringList{"answer IAC DO ECHO", "echo off"} << QByteArray();
    QTest::newRow("WONT ECHO: no answer, echo on")
        << Bytes({255, 252, 1}) << QStringList{"echo on"} << QByteArray();
    QTest::newRow("DO ECHO: only notified")
        << Bytes({255, 253, 1}) << QStringList{"echo notify"} << QByteArray();
    QTest::newRow("DONT ECHO: only notified")
        << Bytes({255, 254, 1}) << QStringList{"echo notify"} << QByteArray();
    QTest::newRow("WILL TRANSMIT-BINARY")
        << Bytes({255, 251, 0}) << QStringList{"answer IAC DO TRANSMIT-BINARY"} << QByteArray();
    QTest::newRow("DO TRANSMIT-BINARY: no answer") << Bytes({255, 253, 0}) << none << QByteArray();
    QTest::newRow("WONT TRANSMIT-BINARY: no answer")
        << Bytes({255, 252, 0}) << none << QByteArray();
    QTest::newRow("WILL SUPPRESS-GO-AHEAD")
        << Bytes({255, 251, 3}) << QStringList{"answer IAC DO SUPPRESS-GO-AHEAD"} << QByteArray();
    QTest::newRow("DO SUPPRESS-GO-AHEAD: no answer")
        << Bytes({255, 253, 3}) << none << QByteArray();
    QTest::newRow("DO TERMINAL-TYPE")
        << Bytes({255, 253, 24}) << QStringList{"answer IAC WILL TERMINAL-TYPE"} << QByteArray();
    QTest::newRow("WILL TERMINAL-TYPE: no answer") << Bytes({255, 251, 24}) << none << QByteArray();
    QTest::newRow("DO END-OF-RECORD")
        << Bytes({255, 253, 25}) << QStringList{"answer IAC WILL END-OF-RECORD"} << QByteArray();
    QTest::newRow("DO SEND-LOCATION: WILL, then the location")
        << Bytes({255, 253, 23}) << QStringList{"answer IAC WILL SEND-LOCATION", "send location"}
        << QByteArray();
    QTest::newRow("WILL SEND-LOCATION: no answer") << Bytes({255, 251, 23}) << none << QByteArray();
    // Each triple is a verb and option pair that the parser accepts with no answer and no event.
    QTest::newRow("known options: the requests that get no answer")
        << Bytes({255, 254, 0,  255, 252, 3,  255, 254, 3,  255, 252, 23, 255, 254, 23,
                  255, 252, 24, 255, 254, 24, 255, 251, 25, 255, 252, 25, 255, 254, 25})
        << none << QByteArray();
    QTest::newRow("DO NAWS refused")
        << Bytes({255, 253, 31}) << QStringList{"answer IAC WONT NAWS"} << QByteArray();
    QTest::newRow("WILL STATUS refused")
        << Bytes({255, 251, 5}) << QStringList{"answer IAC DONT STATUS"} << QByteArray();
    QTest::newRow("WONT STATUS answered WONT")
        << Bytes({255, 252, 5}) << QStringList{"answer IAC WONT STATUS"} << QByteArray();
    QTest::newRow("DONT STATUS answered WONT")
        << Bytes({255, 254, 5}) << QStringList{"answer IAC WONT STATUS"} << QByteArray();
    QTest::newRow("TERMINAL-TYPE SEND asks for the type")
        << Bytes({255, 250, 24, 1, 255, 240}) << QStringList{"send termtype"} << QByteArray();
    // A bare 240 inside a sub-negotiation ends it, just as IAC SE would.
    QTest::newRow("SE without IAC ends the sub-negotiation")
        << Bytes({255, 250, 24, 1, 240, 'x'}) << QStringList{"send termtype"} << QByteArray("x");
    QTest::newRow("TERMINAL-TYPE IS is ignored")
        << Bytes({255, 250, 24, 0, 'V', 'T', 255, 240}) << none << QByteArray();
    // A body holding only the option byte has no SEND code, so it raises no event.
    QTest::newRow("one-byte sub-negotiation ignored")
        << Bytes({255, 250, 24, 255, 240, 'k'}) << none << QByteArray("k");
    QTest::newRow("empty sub-negotiation ignored")
        << Bytes({255, 250, 255, 240, 'k'}) << none << QByteArray("k");
    // The body of an option-32 sub-negotiation is dropped, and data on both sides of it is kept,
    // giving "abc".
    QTest::newRow("other sub-negotiation swallowed, data after it kept")
        << (Bytes({'a', 255, 250, 32, 1, '3', '8', 255, 240}) + "bc") << none << QByteArray("abc");
    // The body is capped but the SEND code at its start still counts, and the data after SE
    // survives.
    QTest::newRow("over-long sub-negotiation capped, data after it kept")
        << (Bytes({255, 250, 24, 1}) + QByteArray(5000, 'z') + Bytes({255, 240}) + "after")
        << QStringList{"send termtype"} << QByteArray("after");
    // IAC 239 raises eor, and the data on both sides of it is joined into "recn".
    QTest::newRow("EOR") << Bytes({'r', 'e', 'c', 255, 239, 'n'}) << QStringList{"eor"}
                         << QByteArray("recn");
    // 241, 249 and 246 after IAC are dropped, and so is 240 when no sub-negotiation is open.
    QTest::newRow("NOP, GA, AYT, SE outside sub-negotiation ignored")
        << Bytes({'a', 255, 241, 'b', 255, 249, 'c', 255, 246, 'd', 255, 240, 'e'}) << none
        << QByteArray("abcde");
    // The byte after a verb is always read as the option, even 255, which is refused as WONT 255.
    QTest::newRow("option byte 255 after a verb is the option")
        << (Bytes({255, 253, 255}) + "x") << QStringList{"answer IAC WONT 255"} << QByteArray("x");
    // The events come in the order of the input bytes; option 36 has no entry in OptionName, so it
    // appears as a number.
    QTest::newRow("a telnetd opening")
        << (Bytes({255, 253, 24,  255, 253, 32,  255, 253, 35,  255, 253, 39,  255,
                   253, 36,  255, 250, 24,  1,   255, 240, 255, 251, 3,   255, 253,
                   1,   255, 253, 31,  255, 251, 5,   255, 253, 33,  255, 251, 1}) +
            "\r\nlogin: ")
        << QStringList{"answer IAC WILL TERMINAL-TYPE",
                       "answer IAC WONT TSPEED",
                       "answer IAC WONT XDISPLOC",
                       "answer IAC WONT NEW-ENVIRON",
                       "answer IAC WONT 36",
                       "send termtype",
                       "answer IAC DO SUPPRESS-GO-AHEAD",
                       "echo notify",
                       "answer IAC WONT NAWS",
                       "answer IAC DONT STATUS",
                       "answer IAC WONT LFLOW",
                       "answer IAC DO ECHO",
                       "echo off"}
        << QByteArray("\r\nlogin: ");
}

void TestTelnetParser::parse() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, data);
    const Result result = Run({input});
    QCOMPARE(result.events, events);
    QCOMPARE(result.data, data);
}

// The parser keeps its state across blocks: every split gives the same events and data.
void TestTelnetParser::parseSplitAtEveryPoint() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, data);
    // Covers every cut from 1 to size-1, so both blocks are always non-empty.
    for (qsizetype cut = 1; cut < input.size(); ++cut) {
        const Result result = Run({input.left(cut), input.mid(cut)});
        QVERIFY2(result.events == events && result.data == data,
                 qPrintable(QStringLiteral("split at %1: %2")
                                .arg(cut)
                                .arg(result.events.join(QStringLiteral("; ")))));
    }
}

void TestTelnetParser::parseByteByByte() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, data);
    QList<QByteArray> blocks;
    // Each byte becomes its own block, the smallest possible split.
    for (const char c : input)
        blocks << QByteArray(1, c);
    const Result result = Run(blocks);
    QCOMPARE(result.events, events);
    QCOMPARE(result.data, data);
}

// Data is handed on once per block, after the whole block is parsed, and in pieces of at most
// 2049 bytes when a block holds more.
void TestTelnetParser::dataBlocks_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<int>>("blockSizes");

    QTest::newRow("one block of 2048 gives one delivery")
        << QByteArray(2048, 'a') << QList<int>{2048};
    QTest::newRow("commands only give none") << Bytes({255, 253, 24, 255, 251, 1}) << QList<int>{};
    QTest::newRow("data around a command gives one delivery")
        << (QByteArray("ab") + Bytes({255, 253, 24}) + "cd") << QList<int>{4};
    // 2049 + 2049 + 902 = 5000.
    QTest::newRow("5000 bytes in one block are cut at 2049")
        << QByteArray(5000, 'q') << QList<int>{2049, 2049, 902};
    // 4200 bytes of 0xff are 2100 escaped pairs, which give 2100 data bytes, split as 2049 + 51.
    QTest::newRow("escaped 255s count once each")
        << QByteArray(4200, '\xff') << QList<int>{2049, 51};
}

void TestTelnetParser::dataBlocks() {
    QFETCH(QByteArray, input);
    QFETCH(QList<int>, blockSizes);
    TTelnetParser parser;
    QList<int> sizes;
    for (const TelnetAction& a : parser.Feed(input.constData(), static_cast<int>(input.size()))) {
        if (a.kind == TelnetAction::Data)
            sizes << static_cast<int>(a.bytes.size());
    }
    QCOMPARE(sizes, blockSizes);
}

void TestTelnetParser::resetDropsHalfCommand() {
    TTelnetParser parser;
    // Stops inside a terminal-type sub-negotiation, after its option byte.
    const QByteArray start = Bytes({'a', 255, 250, 24});
    parser.Feed(start.constData(), static_cast<int>(start.size()));
    // Without this reset, "login: " would be read as part of the open sub-negotiation.
    parser.Reset();
    const QByteArray next("login: ");
    const auto actions = parser.Feed(next.constData(), static_cast<int>(next.size()));
    QCOMPARE(transcript::DataOf(actions), next);
}

// Every option outside the client's table is refused, whatever the verb.
void TestTelnetParser::unknownOptionsRefused() {
    // The option numbers that parse_data shows getting special handling; every other byte value
    // from 0 to 255 is checked below.
    const QList<int> known{0, 1, 3, 23, 24, 25};
    for (int option = 0; option < 256; ++option) {
        if (known.contains(option))
            continue;
        const auto o = static_cast<std::uint8_t>(option);
        // An unknown option's WILL is answered DONT, and its WONT, DO and DONT are all answered
        // WONT.
        QCOMPARE(NegotiationResponse(251, o).replyVerb, std::uint8_t(254));
        QCOMPARE(NegotiationResponse(252, o).replyVerb, std::uint8_t(252));
        QCOMPARE(NegotiationResponse(253, o).replyVerb, std::uint8_t(252));
        QCOMPARE(NegotiationResponse(254, o).replyVerb, std::uint8_t(252));
        // Refusing an option triggers no effect on the client's side.
        QCOMPARE(NegotiationResponse(253, o).effect, TelnetEffect::None);
    }
}

QTEST_GUILESS_MAIN(TestTelnetParser)
#include "TestTelnetParser.moc"
