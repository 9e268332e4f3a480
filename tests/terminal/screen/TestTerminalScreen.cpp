/*
 * Table-driven Qt tests of the TScreen byte interpreter. Each _data function lists cases, and its
 * slot builds a screen with MakeScreen, feeds bytes and checks rows, cursor, attributes, history,
 * changed area, scroll region, callbacks or translation tables. Most slots also pass their input
 * to SplitMismatch, so a result must not depend on where the stream is cut. The helpers in the
 * anonymous namespace parse attribute specs, run scripts that contain resize steps, and collect
 * history and screen rows as strings.
 */
#include "ScreenTestSupport.h"
#include "terminal/screen/TerminalCharsets.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

// "r,c=v;r,c=v": expected attribute bytes at cells.
void CheckAttributes(const TScreen& screen, const QString& spec) {
    // An empty spec checks nothing. "0,0=9;0,1=7" expects attribute 9 at row 0 column 0 and 7 at
    // column 1. Columns past the shown width, such as 10 on a ten-column screen, are read too.
    for (const QString& item : spec.split(';', Qt::SkipEmptyParts)) {
        const QStringList cell = item.section('=', 0, 0).split(',');
        const int row = cell.at(0).toInt();
        const int col = cell.at(1).toInt();
        const int expected = item.section('=', 1).toInt();
        QVERIFY2(screen.GetLine(row).Att[size_t(col)] == expected,
                 qPrintable(QString("attribute at %1,%2 is %3, expected %4")
                                .arg(row)
                                .arg(col)
                                .arg(screen.GetLine(row).Att[size_t(col)])
                                .arg(expected)));
    }
}

// Runs a script on the screen: "|" is CR LF, "{back=N}" and "{rows=N}" resize the store,
// everything else is fed as it stands.
void RunScript(TScreen& screen, const QString& script) {
    QString text = script;
    // '|' is replaced before the resize markers are matched, so the CR LF bytes sit where the
    // script put them.
    text.replace('|', "\r\n");
    static const QRegularExpression resize("\\{(back|rows)=(\\d+)\\}");
    qsizetype at = 0;
    // The text before each marker is fed first and the resize is applied at exactly that point.
    // "a|b{back=3}|c" feeds "a\r\nb", then calls SetBackRowCount(3), then feeds "\r\nc".
    for (const QRegularExpressionMatch& match : resize.globalMatch(text)) {
        screen.WriteStr(text.mid(at, match.capturedStart() - at).toStdString());
        if (match.captured(1) == "back")
            screen.SetBackRowCount(match.captured(2).toInt());
        else
            screen.SetRowCount(match.captured(2).toInt());
        at = match.capturedEnd();
    }
    screen.WriteStr(text.mid(at).toStdString());
}

// The history rows in use, oldest first.
QStringList HistoryRows(const TScreen& screen) {
    QStringList rows;
    // BackEndRow is minus the number of history rows in use, and -1 is the newest, so counting up
    // from BackEndRow gives oldest first.
    for (int row = screen.BackEndRow(); row < 0; ++row)
        rows << RowString(screen, row);
    return rows;
}

QStringList ScreenRows(const TScreen& screen) {
    QStringList rows;
    for (int row = 0; row < screen.Rows(); ++row)
        rows << RowString(screen, row);
    return rows;
}

QByteArray Lines(const QByteArray& names) {
    QByteArray out;
    // Each byte becomes a line, joined by CR LF with none after the last. "abc" gives
    // "a\r\nb\r\nc", which leaves the cursor after the last letter on the third row.
    for (qsizetype i = 0; i < names.size(); ++i)
        out += (i ? "\r\n" : "") + names.mid(i, 1);
    return out;
}

} // namespace

// QtTest runs each slot once per row that its matching _data slot adds.
class TestTerminalScreen : public QObject {
    Q_OBJECT

private slots:
    void interpret_data();
    void interpret();
    void history_data();
    void history();
    void copyBackOnClear();
    void historyRing_data();
    void historyRing();
    void changedArea_data();
    void changedArea();
    void scrollRegion_data();
    void scrollRegion();
    void beeps_data();
    void beeps();
    void cursorVisibility();
    void translationTables();
    void tableA_data();
    void tableA();
    void resizeKeepsReadsInside();
    void randomBytesStayInBounds();
};

void TestTerminalScreen::interpret_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("curRow");
    QTest::addColumn<int>("curCol");
    QTest::addColumn<QString>("attrs");

    // The ten-column screen lets tests reach the right edge and the hidden cells past it with
    // short inputs.
    const QString small = "rows=5 cols=10";
    const QByteArray abcde = Lines("abcde");
    // clang-format off
    QTest::newRow("plain text") << small << QByteArray("abc") << QStringList{"abc"} << 0 << 3 << "0,0=7";
    QTest::newRow("CR LF") << small << QByteArray("ab\r\ncd") << QStringList{"ab", "cd"} << 1 << 2 << "";
    QTest::newRow("BS at column 0 stays") << small << QByteArray("\bx") << QStringList{"x"} << 0 << 1 << "";
    QTest::newRow("BS overwrites") << small << QByteArray("abc\b\bX") << QStringList{"aXc"} << 0 << 2 << "";
    QTest::newRow("NUL ignored, BEL silent") << small << QByteArray("a\0b\ac", 5) << QStringList{"abc"} << 0 << 3 << "";
    QTest::newRow("tab 0 to 8") << "cols=20" << QByteArray("\tx") << QStringList{"        x"} << 0 << 9 << "";
    QTest::newRow("tab 8 to 16") << "cols=20" << QByteArray("12345678\tx") << QStringList{"12345678        x"} << 0 << 17 << "";
    QTest::newRow("tab 7 to 8") << "cols=20" << QByteArray("1234567\tx") << QStringList{"1234567 x"} << 0 << 9 << "";
    // At stops every 8 columns, 25 tabs would reach 200, but the cursor stops at 160 on the
    // default screen.
    QTest::newRow("tab stops at cell 160") << "" << QByteArray(25, '\t') << QStringList{""} << 0 << 160 << "";
    QTest::newRow("ED 2 clears and homes") << small << QByteArray("abc\r\nde\x1b[2J") << QStringList{"", ""} << 0 << 0 << "";
    // 'a' keeps the red attribute 1. The cleared cell 0,5 and the 'z' written after ED both get 7,
    // so ED also resets the current attribute.
    QTest::newRow("ED resets attribute") << small << QByteArray("\x1b[31mab\x1b[1;2H\x1b[Jz") << QStringList{"az"} << 0 << 2 << "0,0=1;0,1=7;0,5=7";
    QTest::newRow("ED 1 clears to cursor row") << small << abcde + "\x1b[2;2H\x1b[1J" << QStringList{"", "", "c", "d", "e"} << 1 << 1 << "";
    // Red gives 1 and bold adds 8, so the cell holds 9.
    QTest::newRow("SGR bold red is 9") << small << QByteArray("\x1b[1;31mX") << QStringList{"X"} << 0 << 1 << "0,0=9";
    QTest::newRow("SGR reverse is 112") << small << QByteArray("\x1b[7mX") << QStringList{"X"} << 0 << 1 << "0,0=112";
    // After reverse video, green lands in the high nibble, giving 0x27 = 39.
    QTest::newRow("SGR reverse swaps again") << small << QByteArray("\x1b[7m\x1b[32mX") << QStringList{"X"} << 0 << 1 << "0,0=39";
    // Bold with a blue background gives 79 (0x4F). SGR 0 then returns the next cell to 7.
    QTest::newRow("SGR 0 resets") << small << QByteArray("\x1b[1;44mA\x1b[0mB") << QStringList{"AB"} << 0 << 2 << "0,0=79;0,1=7";
    QTest::newRow("SGR empty resets") << small << QByteArray("\x1b[31m\x1b[mX") << QStringList{"X"} << 0 << 1 << "0,0=7";
    QTest::newRow("SGR 8 conceals") << small << QByteArray("\x1b[8mX") << QStringList{"X"} << 0 << 1 << "0,0=0";
    QTest::newRow("SGR 5 blink bit") << small << QByteArray("\x1b[5mX") << QStringList{"X"} << 0 << 1 << "0,0=135";
    QTest::newRow("SGR 22 clears bright") << small << QByteArray("\x1b[1;33m\x1b[22mX") << QStringList{"X"} << 0 << 1 << "0,0=3";
    QTest::newRow("SGR 27 resets") << small << QByteArray("\x1b[7;31m\x1b[27mX") << QStringList{"X"} << 0 << 1 << "0,0=7";
    QTest::newRow("SGR stray ? skipped") << small << QByteArray("\x1b[1;?31mXY") << QStringList{"XY"} << 0 << 2 << "0,0=9;0,1=9";
    QTest::newRow("SGR only ? keeps attribute") << small << QByteArray("\x1b[32m\x1b[?mX") << QStringList{"X"} << 0 << 1 << "0,0=2";
    // 'A' (0x41) is stored with the high bit set as 0xC1 until SGR 10. The expected row text
    // writes bytes above 0x7F as \xNN escapes.
    QTest::newRow("SGR 12 forces high bit") << small << QByteArray("\x1b[12mA\x1b[10mA") << QStringList{"\\xC1A"} << 0 << 2 << "";
    QTest::newRow("ESC c writes c") << small << QByteArray("\x1b" "c") << QStringList{"c"} << 0 << 1 << "";
    QTest::newRow("ESC D and E no effect") << small << QByteArray("a\x1b" "D\x1b" "Eb") << QStringList{"ab"} << 0 << 2 << "";
    QTest::newRow("CSI of 79 bytes still runs") << small << "\x1b[" + QByteArray(78, '1') + "mX" << QStringList{"X"} << 0 << 1 << "0,0=7";
    // One more parameter digit makes the sequence too long, so it is abandoned before its final
    // and "mX" is printed as text.
    QTest::newRow("CSI of 80 bytes abandoned, rest is text") << small << "\x1b[" + QByteArray(79, '1') + "mX" << QStringList{"mX"} << 0 << 2 << "0,0=7";
    // After ESC (, the next byte is the designator and ends the sequence, even when it is '['.
    QTest::newRow("[ after ESC ( is the final") << small << QByteArray("\x1b([31mX") << QStringList{"31mX"} << 0 << 4 << "0,0=7";
    // The second ESC ends the unfinished sequence without starting a new one, so "[32mX" is shown
    // as text in the default attribute.
    QTest::newRow("ESC ends a sequence unfinished") << small << QByteArray("\x1b[3\x1b[32mX") << QStringList{"[32mX"} << 0 << 5 << "0,0=7";
    QTest::newRow("runs of 2, 19 and 1 cells") << "cols=30" << QByteArray("\x1b[32mab\x1b[33mcdefghijklmnopqrstu\x1b[34mv") << QStringList{"abcdefghijklmnopqrstuv"} << 0 << 22 << "0,1=2;0,2=3;0,20=3;0,21=4";
    QTest::newRow("runs of 3 to 9 high-bit cells") << "cols=30" << QByteArray("\x1b[12mabc\x1b[1mdefg\x1b[10mhijklmnop") << QStringList{"\\xE1\\xE2\\xE3\\xE4\\xE5\\xE6\\xE7hijklmnop"} << 0 << 16 << "0,2=7;0,3=15;0,6=15;0,15=15";
    // Without wrap, bytes past the last shown column go into hidden cells, and the cursor keeps
    // moving right to column 12.
    QTest::newRow("81st char hidden without wrap") << small << QByteArray("abcdefghijKL") << QStringList{"abcdefghij", ""} << 0 << 12 << "0,10=7";
    QTest::newRow("81st char in hidden cell 80") << "" << QByteArray(80, 'x') + "y" << QStringList{QString(80, 'x'), ""} << 0 << 81 << "0,80=7";
    QTest::newRow("DECAWM puts 81st char on next row") << "" << "\x1b[?7h" + QByteArray(80, 'x') + "y" << QStringList{QString(80, 'x'), "y"} << 1 << 1 << "";
    QTest::newRow("81st char wraps with wrap") << small + " wrap" << QByteArray("abcdefghijKL") << QStringList{"abcdefghij", "KL"} << 1 << 2 << "";
    QTest::newRow("DECAWM on wraps") << small << QByteArray("\x1b[?7habcdefghijK") << QStringList{"abcdefghij", "K"} << 1 << 1 << "";
    QTest::newRow("DECAWM off stops wrapping") << small + " wrap" << QByteArray("\x1b[?7labcdefghijK") << QStringList{"abcdefghij", ""} << 0 << 11 << "";
    // Row 0 fills with "abcd" and row 1 with "efgh"; 'i' wraps at the bottom and scrolls "abcd"
    // off.
    QTest::newRow("wrap at bottom scrolls") << "rows=2 cols=4 wrap" << QByteArray("abcdefghi") << QStringList{"efgh", "i"} << 1 << 1 << "";
    // The cursor stops at cell 160, so the extra bytes overwrite that cell; only the ten shown
    // columns appear in the row.
    QTest::newRow("cell 160 takes the rest") << small << QByteArray(170, 'x') << QStringList{"xxxxxxxxxx"} << 0 << 160 << "";
    // The three deleted cells pull "defgh" left, and the cells vacated at the end get attribute 7
    // while 0,4 keeps green 2.
    QTest::newRow("DCH 3 at column 0") << "cols=8" << QByteArray("\x1b[32mabcdefgh\r\x1b[3P") << QStringList{"defgh"} << 0 << 0 << "0,4=2;0,5=7;0,7=7";
    QTest::newRow("DCH past the edge does nothing") << small << QByteArray("abcdefghijkl\x1b[P") << QStringList{"abcdefghij"} << 0 << 12 << "";
    QTest::newRow("ICH 2") << small << QByteArray("abcdef\r\x1b[2@") << QStringList{"  abcdef"} << 0 << 0 << "";
    // A count larger than the rest of the line erases from the cursor to the end instead of
    // shifting.
    QTest::newRow("ICH past the edge erases") << small << QByteArray("abcdef\r\x1b[2C\x1b[20@") << QStringList{"ab"} << 0 << 2 << "";
    QTest::newRow("EL") << small << QByteArray("abcdef\r\x1b[2C\x1b[1K") << QStringList{"ab"} << 0 << 2 << "";
    QTest::newRow("CUP") << small << QByteArray("\x1b[3;4HX") << QStringList{"", "", "   X"} << 2 << 4 << "";
    QTest::newRow("CUP missing column") << small << QByteArray("\x1b[3HX") << QStringList{"", "", "X"} << 2 << 1 << "";
    // CUP clamps to row 4, column 9, and writing X advances the column to 10.
    QTest::newRow("CUP clamps") << small << QByteArray("\x1b[99;99HX") << QStringList{"", "", "", "", "         X"} << 4 << 10 << "";
    QTest::newRow("HVP") << small << QByteArray("\x1b[2;2fX") << QStringList{"", " X"} << 1 << 2 << "";
    QTest::newRow("CUU") << small << QByteArray("\x1b[3;3H\x1b[AX") << QStringList{"", "  X"} << 1 << 3 << "";
    QTest::newRow("CUU stops at 0") << small << QByteArray("\x1b[3;3H\x1b[9AX") << QStringList{"  X"} << 0 << 3 << "";
    QTest::newRow("CUD stops at last row") << small << QByteArray("\x1b[9BX") << QStringList{"", "", "", "", "X"} << 4 << 1 << "";
    QTest::newRow("CUD without parameter") << small << QByteArray("\x1b[BX") << QStringList{"", "X"} << 1 << 1 << "";
    QTest::newRow("CUF stops at last column") << small << QByteArray("\x1b[50CX") << QStringList{"         X"} << 0 << 10 << "";
    // From column 3, twelve steps on ten columns wrap to row 1, column 5, where X is written.
    QTest::newRow("CUF wraps with wrap") << small + " wrap" << QByteArray("abc\x1b[12CX") << QStringList{"abc", "     X"} << 1 << 6 << "";
    // A huge count moves only to the next row's last column, not off the screen.
    QTest::newRow("CUF huge with wrap stays inside") << small + " wrap" << QByteArray("\x1b[500CX") << QStringList{"", "         X"} << 1 << 10 << "";
    QTest::newRow("CUB") << small << QByteArray("abc\x1b[DX") << QStringList{"abX"} << 0 << 3 << "";
    QTest::newRow("CUB stops at 0") << small << QByteArray("abc\x1b[9DX") << QStringList{"Xbc"} << 0 << 1 << "";
    QTest::newRow("DECSC DECRC") << small << QByteArray("\x1b[2;3H\x1b" "7\x1b[5;5H\x1b" "8X") << QStringList{"", "  X"} << 1 << 3 << "";
    QTest::newRow("DECRC unsaved homes") << small << QByteArray("ab\x1b" "8X") << QStringList{"Xb"} << 0 << 1 << "";
    // After one DECRC the saved position is gone, so the second DECRC homes to 0,0.
    QTest::newRow("DECRC forgets") << small << QByteArray("\x1b[2;3H\x1b" "7\x1b" "8\x1b[4;4H\x1b" "8X") << QStringList{"X"} << 0 << 1 << "";
    QTest::newRow("SCOSC SCORC") << small << QByteArray("\x1b[2;3H\x1b[s\x1b[5;5H\x1b[uX") << QStringList{"", "  X"} << 1 << 3 << "";
    // The region is rows 4..9. The LF at row 9 scrolls only those rows, so '4' is lost, row 9
    // becomes blank and "A" and "B" stay put.
    QTest::newRow("region scrolls only its rows") << "rows=12 cols=10" << Lines("0123456789AB") + "\x1b[5;10r\x1b[10;1H\n"
        << QStringList{"0", "1", "2", "3", "5", "6", "7", "8", "9", "", "A", "B"} << 9 << 0 << "";
    QTest::newRow("region reset scrolls all") << "rows=12 cols=10" << Lines("0123456789AB") + "\x1b[5;10r\x1b[r\x1b[12;1H\n"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", ""} << 11 << 0 << "";
    // Below the region, LF moves from row 3 to row 4 without scrolling; on the last row the second
    // LF does nothing.
    QTest::newRow("LF below region moves down only") << small << abcde + "\x1b[1;3r\x1b[4;1H\nX\n"
        << QStringList{"a", "b", "c", "d", "X"} << 4 << 1 << "";
    QTest::newRow("RI at top scrolls down") << small << Lines("abc") + "\x1b[1;1H\x1bM" << QStringList{"", "a", "b", "c"} << 0 << 0 << "";
    QTest::newRow("RI above region moves up only") << small << abcde + "\x1b[2;4r\x1b[1;1H\x1bMX" << QStringList{"X", "b", "c", "d", "e"} << 0 << 1 << "";
    QTest::newRow("IL 2") << small << abcde + "\x1b[2;3H\x1b[2L" << QStringList{"a", "", "", "b", "c"} << 1 << 0 << "";
    // A count that reaches past the bottom clears rows 3 and 4 instead of shifting them.
    QTest::newRow("IL past region clears") << small << abcde + "\x1b[4;1H\x1b[9L" << QStringList{"a", "b", "c", "", ""} << 3 << 0 << "";
    QTest::newRow("DL 2") << small << abcde + "\x1b[2;3H\x1b[2M" << QStringList{"a", "d", "e", "", ""} << 1 << 0 << "";
    // With the region at rows 0..3, deleting at row 1 pulls "c" and "d" up and leaves row 4's "e"
    // untouched.
    QTest::newRow("DL inside region") << small << abcde + "\x1b[1;4r\x1b[2;1H\x1b[M" << QStringList{"a", "c", "d", "", "e"} << 1 << 0 << "";
    QTest::newRow("SU") << small << abcde + "\x1b[S" << QStringList{"b", "c", "d", "e", ""} << 4 << 1 << "";
    QTest::newRow("unknown CSI finals") << small << QByteArray("\x1b[5Ta\x1b[6nb\x1b[>c\x1b[gd") << QStringList{"abcd"} << 0 << 4 << "";
    QTest::newRow("SO SI with Xlat on") << small << QByteArray("\x0eq\x0fq") << QStringList{"qq"} << 0 << 2 << "";
    // With translation on, SO maps 'q' through table B to 0xC4, and SI returns to the plain set.
    QTest::newRow("SO SI with Xlat off") << small + " noxlat" << QByteArray("\x0eq\x0fq") << QStringList{"\\xC4q"} << 0 << 2 << "";
    QTest::newRow("ESC ( 0 q with Xlat on") << small << QByteArray("\x1b(0q") << QStringList{"q"} << 0 << 1 << "";
    QTest::newRow("ESC ( 0 q with Xlat off") << small + " noxlat" << QByteArray("\x1b(0qx\x1b(Bq") << QStringList{"\\xC4\\xB3q"} << 0 << 3 << "";
    QTest::newRow("ESC ) 0 has no effect") << small + " noxlat" << QByteArray("\x1b)0q") << QStringList{"q"} << 0 << 1 << "";
    // 0xA4 translates to 0x0F, which then acts as SI.
    QTest::newRow("table A on input") << small + " noxlat" << QByteArray("\xe9\x80\xa4x") << QStringList{"\\x82 x"} << 0 << 3 << "";
    QTest::newRow("SCO 0 I and 4 I") << small << QByteArray("\x1b[0I\xe9\x1b[4I\xe9") << QStringList{"\\x82\\xE9"} << 0 << 2 << "";
    QTest::newRow("SCO literal count 4") << small << QByteArray("\x1b[1;4I\x1b[31mZ") << QStringList{"[1mZ"} << 0 << 4 << "0,3=7";
    QTest::newRow("SCO literal count default") << small << QByteArray("\x1b[1I\x1bX") << QStringList{"\\x1BX"} << 0 << 2 << "";
    // All four parameters after the 3 are consumed, so only 'a' is printed.
    QTest::newRow("SCO 3 reads and ignores") << small << QByteArray("\x1b[3;1;2;3;4Ia") << QStringList{"a"} << 0 << 1 << "";
    QTest::newRow("escape of 80 abandoned") << small << "\x1b[" + QByteArray(79, '1') + "X" << QStringList{"X"} << 0 << 1 << "";
    QTest::newRow("escape of 79 completes") << small << "\x1b[" + QByteArray(78, '1') + "mX" << QStringList{"X"} << 0 << 1 << "0,0=7";
    // Twenty-digit parameters are capped, so the cursor lands on the last row and column just as
    // with 99;99.
    QTest::newRow("huge parameters capped") << small << QByteArray("\x1b[99999999999999999999;99999999999999999999HX") << QStringList{"", "", "", "", "         X"} << 4 << 10 << "";
    QTest::newRow("LF with AutoCR") << small + " autocr" << QByteArray("ab\ncd") << QStringList{"ab", "cd"} << 1 << 2 << "";
    // With both flags, LF and CR each produce one new line, giving exactly three rows.
    QTest::newRow("LF with AutoCR and AutoLF feeds once") << small + " autocr autolf" << QByteArray("ab\ncd\ref") << QStringList{"ab", "cd", "ef"} << 2 << 2 << "";
    QTest::newRow("CR with AutoLF") << small + " autolf" << QByteArray("ab\rcd") << QStringList{"ab", "cd"} << 1 << 2 << "";
    // Without the '?', 7h is not DECAWM, so wrapping stays off.
    QTest::newRow("private modes without ?") << small << QByteArray("\x1b[7habcdefghijK") << QStringList{"abcdefghij", ""} << 0 << 11 << "";
    // clang-format on
}

void TestTerminalScreen::interpret() {
    QFETCH(QString, config);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, rows);
    QFETCH(int, curRow);
    QFETCH(int, curCol);
    QFETCH(QString, attrs);

    auto screen = MakeScreen(config);
    screen->WriteStr(input.toStdString());
    // Only the listed rows are compared; an empty string expects a blank row.
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(RowString(*screen, r), rows.at(r));
    QCOMPARE(screen->Row(), curRow);
    QCOMPARE(screen->Col(), curCol);
    CheckAttributes(*screen, attrs);
    // The same input is also fed split at every cut and byte by byte, so its state must not depend
    // on the cut.
    const QString mismatch = SplitMismatch(config, input);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestTerminalScreen::history_data() {
    QTest::addColumn<int>("backRows");
    QTest::addColumn<int>("lineFeeds");
    QTest::addColumn<int>("extent");

    // With N back rows at most N-1 lines are kept: 20 keep 19, 1 keeps none and 2 keep one. Five
    // feeds from the bottom row push five lines.
    QTest::newRow("20 back rows keep 19 lines") << 20 << 25 << -19;
    QTest::newRow("partly filled") << 20 << 5 << -5;
    QTest::newRow("no history") << 0 << 25 << 0;
    QTest::newRow("one back row keeps none") << 1 << 25 << 0;
    QTest::newRow("two back rows keep one") << 2 << 25 << -1;
}

void TestTerminalScreen::history() {
    QFETCH(int, backRows);
    QFETCH(int, lineFeeds);
    QFETCH(int, extent);

    const QString config = QString("rows=25 back=%1").arg(backRows);
    auto screen = MakeScreen(config);
    QByteArray input = "\x1b[25;1H";
    for (int i = 0; i < lineFeeds; ++i)
        input += "line" + QByteArray::number(i) + "\r\n";
    screen->WriteStr(input.toStdString());
    QCOMPARE(screen->BackEndRow(), extent);
    if (extent < 0) {
        // The most recent line scrolled off is history row -1, coloured with the back colour.
        const QString newest = lineFeeds >= 25 ? QString("line%1").arg(lineFeeds - 25) : "";
        QCOMPARE(RowString(*screen, -1), newest);
        QCOMPARE(int(screen->GetLine(-1).Att[0]), 0x77);
        // The hidden cell 80 keeps attribute 7 rather than the back colour.
        QCOMPARE(int(screen->GetLine(-1).Att[80]), 7);
    }
    // The final CR LF leaves row 24 blank, so the last written line is on row 23.
    QCOMPARE(RowString(*screen, 23), QString("line%1").arg(lineFeeds - 1));
    // Only the first 200 bytes are split-checked.
    QVERIFY(SplitMismatch(config, input.left(200)).isEmpty());
}

void TestTerminalScreen::copyBackOnClear() {
    auto screen = MakeScreen("rows=3 cols=10 back=10 copyback");
    screen->BackColor = vtsGreen;
    // With copyback, ED 2 pushes all three screen rows into history before clearing.
    screen->WriteStr("\x1b[31mone\r\ntwo\r\nthree\x1b[2J");
    QCOMPARE(screen->BackEndRow(), -3);
    QCOMPARE(RowString(*screen, -3), QString("one"));
    QCOMPARE(RowString(*screen, -1), QString("three"));
    // The copied cell carries the red foreground together with the green back colour in its
    // attribute.
    QCOMPARE(int(screen->GetLine(-3).Att[0]), 0x21);
    QCOMPARE(RowString(*screen, 0), QString());
    screen->WriteStr("four\x1b[2J");
    // The blank second and third rows are copied as well, so "four" lands at -3 and the count
    // reaches -6.
    QCOMPARE(screen->BackEndRow(), -6);
    QCOMPARE(RowString(*screen, -6), QString("one"));
    QCOMPARE(RowString(*screen, -3), QString("four"));
    screen->WriteStr("\x1b[2J");
    QCOMPARE(screen->BackEndRow(), -9);
    QCOMPARE(RowString(*screen, -9), QString("one"));
    // Ten back rows keep nine lines. This clear drops the three oldest, so the oldest is now
    // "four" and the count stays at -9.
    screen->WriteStr("\x1b[2J");
    QCOMPARE(screen->BackEndRow(), -9);
    QCOMPARE(RowString(*screen, -9), QString("four"));
}

void TestTerminalScreen::historyRing_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("history"); // oldest first
    QTest::addColumn<QStringList>("rows");

    // Five back rows keep four lines: the store comes round several times.
    QTest::newRow("wrap-around") << "rows=3 back=5"
                                 << "a|b|c|d|e|f|g|h|i|j|k" << QStringList{"e", "f", "g", "h"}
                                 << QStringList{"i", "j", "k"};
    // Three back rows keep two lines, so only the newest two, "g" and "h", survive.
    QTest::newRow("shrink keeps the newest")
        << "rows=3 back=5"
        << "a|b|c|d|e|f|g|h|i|j|k{back=3}" << QStringList{"g", "h"} << QStringList{"i", "j", "k"};
    // Before the resize the history holds "g" and "h". After growing, "i", "j" and "k" are pushed
    // in behind them in order.
    QTest::newRow("grow keeps the order")
        << "rows=3 back=3"
        << "a|b|c|d|e|f|g|h|i|j|k{back=6}|l|m|n" << QStringList{"g", "h", "i", "j", "k"}
        << QStringList{"l", "m", "n"};
    // ED 2 copies c, d and e and homes the cursor, so "|f" puts 'f' on row 1.
    QTest::newRow("clear copies the screen")
        << "rows=3 back=8 copyback"
        << "a|b|c|d|e\x1b[2J|f" << QStringList{"a", "b", "c", "d", "e"} << QStringList{"", "f", ""};
    QTest::newRow("clear past the end")
        << "rows=3 back=5 copyback"
        << "a|b|c|d|e\x1b[2J" << QStringList{"b", "c", "d", "e"} << QStringList{"", "", ""};
    // The clear copies e, f and g. Writing x on row 2 and two CR LF then push two blank rows in,
    // leaving f, g and two blanks.
    QTest::newRow("clear then scroll")
        << "rows=3 back=5 copyback"
        << "a|b|c|d|e|f|g\x1b[2J\x1b[3;1Hx|y|z" << QStringList{"f", "g", "", ""}
        << QStringList{"x", "y", "z"};
    // History and screen shift as one sequence of lines: with fewer rows the top screen
    // line enters the history, with more rows the newest history lines come onto the screen.
    QTest::newRow("fewer rows") << "rows=3 back=5"
                                << "a|b|c|d|e|f|g{rows=2}\x1b[2;1H|h"
                                << QStringList{"c", "d", "e", "f"} << QStringList{"g", "h"};
    // Growing brings the newest history line 'd' back to the top of the screen.
    QTest::newRow("more rows") << "rows=3 back=5"
                               << "a|b|c|d|e|f|g{rows=4}" << QStringList{"", "a", "b", "c"}
                               << QStringList{"d", "e", "f", "g"};
}

void TestTerminalScreen::historyRing() {
    QFETCH(QString, config);
    QFETCH(QString, script);
    auto screen = MakeScreen(config);
    RunScript(*screen, script);
    // QTEST compares the value with the named column of the current data row.
    QTEST(HistoryRows(*screen), "history");
    QTEST(ScreenRows(*screen), "rows");
}

void TestTerminalScreen::changedArea_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QRect>("area"); // left, top, right, bottom as x, y, x2, y2

    // QRect(9999,9999 to -1,-1) is the empty area, the same values changedArea() checks after
    // ClearChangedArea. Moving the cursor alone marks nothing.
    QTest::newRow("nothing") << QByteArray("\x1b[3;4H") << false
                             << QRect(QPoint(9999, 9999), QPoint(-1, -1));
    QTest::newRow("two chars") << QByteArray("\x1b[3;4Hab") << false
                               << QRect(QPoint(3, 2), QPoint(4, 2));
    // The two marks join: left 1 from 'c', right 4 from 'b', top 2, bottom 4.
    QTest::newRow("two rows widen")
        << QByteArray("\x1b[3;4Hab\x1b[5;2Hc") << false << QRect(QPoint(1, 2), QPoint(4, 4));
    QTest::newRow("erase line") << QByteArray("\x1b[2;3H\x1b[K") << false
                                << QRect(QPoint(2, 1), QPoint(9, 1));
    QTest::newRow("ED 0 below row 0")
        << QByteArray("\x1b[2;3H\x1b[J") << false << QRect(QPoint(0, 1), QPoint(9, 4));
    // Erasing from row 0 sets AllChanged, and the rectangle still records the row-0 part.
    QTest::newRow("ED 0 on row 0")
        << QByteArray("\x1b[1;3H\x1b[J") << true << QRect(QPoint(2, 0), QPoint(9, 0));
    // A scroll sets AllChanged without widening the rectangle.
    QTest::newRow("scroll") << QByteArray("\x1b[5;1H\n") << true
                            << QRect(QPoint(9999, 9999), QPoint(-1, -1));
    QTest::newRow("delete chars") << QByteArray("\x1b[1;5H\x1b[P") << false
                                  << QRect(QPoint(4, 0), QPoint(9, 0));
    QTest::newRow("insert chars") << QByteArray("\x1b[2;3H\x1b[2@") << false
                                  << QRect(QPoint(2, 1), QPoint(9, 1));
    QTest::newRow("ED 1 from the top to the cursor row")
        << QByteArray("\x1b[3;4H\x1b[1J") << false << QRect(QPoint(0, 0), QPoint(9, 2));
    QTest::newRow("ED 2") << QByteArray("\x1b[3;4H\x1b[2J") << true
                          << QRect(QPoint(9999, 9999), QPoint(-1, -1));
    QTest::newRow("insert line") << QByteArray("\x1b[3;4H\x1b[L") << true
                                 << QRect(QPoint(9999, 9999), QPoint(-1, -1));
    // Writing at column 9 advances into hidden column 10, and the area grows to include it.
    QTest::newRow("char past the shown columns")
        << QByteArray("\x1b[1;10Hab") << false << QRect(QPoint(9, 0), QPoint(10, 0));
}

void TestTerminalScreen::changedArea() {
    QFETCH(QByteArray, input);
    QFETCH(bool, all);
    QFETCH(QRect, area);

    auto screen = MakeScreen("rows=5 cols=10");
    screen->WriteStr(input.toStdString());
    const TChangedArea& changed = screen->ChangedArea();
    QCOMPARE(changed.AllChanged, all);
    QCOMPARE(QRect(QPoint(changed.Left, changed.Top), QPoint(changed.Right, changed.Bottom)), area);
    const QString mismatch = SplitMismatch("rows=5 cols=10", input);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    screen->ClearChangedArea();
    // ClearChangedArea must restore both the flag and the empty-area values.
    QVERIFY(screen->ChangedArea().IsEmpty());
    QVERIFY(!screen->ChangedArea().AllChanged);
    QCOMPARE(screen->ChangedArea().Left, 9999);
    QCOMPARE(screen->ChangedArea().Bottom, -1);
}

void TestTerminalScreen::scrollRegion_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // The default screen has 25 rows, so a full-screen region is 0..24.
    QTest::newRow("5;10") << QByteArray("\x1b[5;10r") << 4 << 9;
    QTest::newRow("reset") << QByteArray("\x1b[5;10r\x1b[r") << 0 << 24;
    // Settings with top equal to bottom, a missing bottom or a bottom past the screen all fall
    // back to the full screen.
    QTest::newRow("top equals bottom") << QByteArray("\x1b[5;5r") << 0 << 24;
    QTest::newRow("missing bottom") << QByteArray("\x1b[5r") << 0 << 24;
    QTest::newRow("bottom past screen") << QByteArray("\x1b[2;26r") << 0 << 24;
    QTest::newRow("1;25") << QByteArray("\x1b[1;25r") << 0 << 24;
    QTest::newRow("cursor stays") << QByteArray("\x1b[3;3H\x1b[2;20r") << 1 << 19;
}

void TestTerminalScreen::scrollRegion() {
    QFETCH(QByteArray, input);
    QFETCH(int, top);
    QFETCH(int, bottom);

    auto screen = MakeScreen("");
    screen->WriteStr(input.toStdString());
    QCOMPARE(screen->ScrollTop(), top);
    QCOMPARE(screen->ScrollBottom(), bottom);
    const QString mismatch = SplitMismatch("", input);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestTerminalScreen::beeps_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("beeps");

    QTest::newRow("BEL") << QByteArray("a\ab\a") << 2;
    // An over-long escape beeps once, not once per byte after it is abandoned.
    QTest::newRow("escape too long") << "\x1b[" + QByteArray(200, ';') << 1;
    QTest::newRow("escape just short enough") << "\x1b[" + QByteArray(78, ';') + "m" << 0;
    // The two BEL bytes fall inside the literal count, so they are taken as characters and make no
    // sound.
    QTest::newRow("BEL inside literal count") << QByteArray("\x1b[1;2I\a\a") << 0;
}

void TestTerminalScreen::beeps() {
    QFETCH(QByteArray, input);
    QFETCH(int, beeps);

    // Cut 0 feeds everything in the second write. The BEL count must match at every cut, and no
    // escape may still be open at the end.
    for (qsizetype cut = 0; cut < input.size(); ++cut) {
        auto screen = MakeScreen("");
        int count = 0;
        screen->OnBeep = [&count] { ++count; };
        screen->WriteStr(input.left(cut).toStdString());
        screen->WriteStr(input.mid(cut).toStdString());
        QCOMPARE(count, beeps);
        QVERIFY(!screen->Escaping());
    }
}

void TestTerminalScreen::cursorVisibility() {
    auto screen = MakeScreen("");
    QList<bool> seen;
    // The callback reads CursorOff after each change, so it records the new state.
    screen->OnCursorVisibility = [&] { seen << screen->CursorOff(); };
    screen->WriteStr("\x1b[?25lab\x1b[?25h\x1b[25l\x1b[?24l");
    // Only ?25l and ?25h fire the callback; "25l" without '?' and ?24l are ignored.
    QCOMPARE(seen, (QList<bool>{true, false}));
    QVERIFY(!screen->CursorOff());
    screen->WriteStr("\x1b[?1h");
    QVERIFY(screen->CursorKeyMode());
}

void TestTerminalScreen::translationTables() {
    const TCharTable& a = CharTableA();
    const TCharTable& b = CharTableB();
    // Table A leaves ASCII unchanged and maps 0x80..0x9F to blanks.
    QCOMPARE(int(a['q']), int('q'));
    QCOMPARE(int(a[0x80]), 32);
    QCOMPARE(int(a[0x9F]), 32);
    QCOMPARE(int(a[0xA0]), 0xB1);
    QCOMPARE(int(a[0xDF]), 0xE1);
    QCOMPARE(int(a[0xFF]), 0x98);
    const QByteArray letters = "jklmnqtuvwx";
    const QList<int> glyphs = {0xD9, 0xBF, 0xDA, 0xC0, 0xC5, 0xC4, 0xC3, 0xB4, 0xC1, 0xC2, 0xB3};
    // Table B gives each of the eleven letters the glyph byte listed, leaves o, p, r and s
    // unchanged, and matches table A above 0x7F, as at 0xE9.
    for (int i = 0; i < letters.size(); ++i)
        QCOMPARE(int(b[uint8_t(letters[i])]), glyphs[i]);
    for (char same : QByteArray("oprs"))
        QCOMPARE(int(b[uint8_t(same)]), int(same));
    QCOMPARE(int(b[0xE9]), int(a[0xE9]));
}

void TestTerminalScreen::tableA_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<QByteArray>("expected");

    // ISO 8859-1 160..255 onto code page 437, sixteen bytes a row.
    QTest::newRow("160-175") << 160 << QByteArray::fromHex("B1AD9B9C0F9DB3152043A6AEAAC452C4");
    QTest::newRow("176-191") << 176 << QByteArray::fromHex("F8F1FD2027E614FA2C20A7AFACAB20A8");
    QTest::newRow("192-207") << 192 << QByteArray::fromHex("414141418E8F92804545454545494949");
    QTest::newRow("208-223") << 208 << QByteArray::fromHex("44A54F4F4F4F4F78ED555555555970E1");
    QTest::newRow("224-239") << 224 << QByteArray::fromHex("85A08361848691878A8288898DA18C49");
    QTest::newRow("240-255") << 240 << QByteArray::fromHex("64A495A2936F94F6ED97A3969A797098");
}

void TestTerminalScreen::tableA() {
    QFETCH(int, first);
    QFETCH(QByteArray, expected);

    QCOMPARE(expected.size(), 16);
    QByteArray actual;
    for (int i = first; i < first + 16; ++i)
        actual += char(CharTableA()[size_t(i)]);
    // Comparing upper-case hex with spaces makes a failure show which byte in the row differs.
    QCOMPARE(actual.toHex(' ').toUpper(), expected.toHex(' ').toUpper());
    // Table B differs from table A only in the line-drawing letters, all below 128.
    for (int i = first; i < first + 16; ++i)
        QCOMPARE(int(CharTableB()[size_t(i)]), int(CharTableA()[size_t(i)]));
}

void TestTerminalScreen::resizeKeepsReadsInside() {
    auto screen = MakeScreen("rows=25 back=10");
    screen->WriteStr("\x1b[25;80Hx\x1b[5;20r");
    // Shrinking to five rows pulls the region bottom (19) in to 4, and the region must stay
    // ordered.
    screen->SetRowCount(5);
    QCOMPARE(screen->ScrollBottom(), 4);
    QVERIFY(screen->ScrollTop() <= screen->ScrollBottom());
    // Every editing command then runs at the new size, so each must read only inside the shrunk
    // store.
    screen->WriteStr("yz\r\n\x1b[L\x1b[M\x1b[@\x1b[P\x1b[J\n\x1bM");
    // Three back rows keep at most two lines.
    screen->SetBackRowCount(3);
    QVERIFY(screen->BackEndRow() >= -2);
    screen->SetRowCount(30);
    // Row 30 is index 29, and the final CR LF scrolls "end" up to row 28.
    screen->WriteStr("\x1b[30;1Hend\r\n");
    QCOMPARE(RowString(*screen, 28), QString("end"));
}

void TestTerminalScreen::randomBytesStayInBounds() {
    // Mostly escape-sequence material, so that every handler meets odd parameters.
    QRandomGenerator random(20261212);
    const QByteArray alphabet = "\x1b[;?0123456789ABCDHJKLMPSfhlmrsuI7800()*+\r\n\t\b\x0e\x0f ab";
    for (int round = 0; round < 40; ++round) {
        auto screen = MakeScreen(round % 2 ? "rows=6 cols=9 back=4 wrap" : "rows=3 cols=5 noxlat");
        QByteArray bytes;
        for (int i = 0; i < 4000; ++i) {
            // Of alphabet.size()+8 equally likely picks, eight give a random byte, so most input
            // comes from the alphabet.
            const quint32 pick = random.bounded(quint32(alphabet.size() + 8));
            bytes += pick < quint32(alphabet.size()) ? alphabet[pick] : char(random.bounded(256));
        }
        screen->WriteStr(bytes.toStdString());
        QVERIFY(screen->Row() >= 0 && screen->Row() < screen->Rows());
        QVERIFY(screen->Col() >= 0 && screen->Col() <= TScreen::MaxCol);
        // Four back rows keep at most three lines, so BackEndRow stays between -3 and 0.
        QVERIFY(screen->BackEndRow() <= 0 && screen->BackEndRow() >= -3);
        QVERIFY(screen->ScrollTop() <= screen->ScrollBottom());
        // Only the first four rounds are split-checked, each on its first 600 bytes.
        if (round < 4)
            QVERIFY(SplitMismatch(round % 2 ? "rows=6 cols=9 back=4 wrap" : "rows=3 cols=5 noxlat",
                                  bytes.left(600))
                        .isEmpty());
    }
}

// A .cpp that declares a Q_OBJECT class needs its generated moc file included after the class.
QTEST_GUILESS_MAIN(TestTerminalScreen)
#include "TestTerminalScreen.moc"
