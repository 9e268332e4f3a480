/*
 * Drives the terminal view offscreen through Qt Test. Each slot builds a view, either with
 * MakeView or as a bare TTerminalView, and feeds it bytes with WriteStr, WriteChar or WriteBuffer,
 * or feeds it key clicks. It then checks either the screen model through Screen() or pixels from
 * grab(). Data-driven slots pair a _data table of escape sequences and expected values with one
 * body that fetches a row at a time. The repaint slots first let the event loop settle the initial
 * paint, then compare PaintedCells before and after a write.
 */
#include "ViewTestSupport.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

// The view offscreen: properties, cell and margin colours, caret, scroll bar over the
// history, local echo, the log file and the repainted band.
class TestTerminalView : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void cellColours_data();
    void cellColours();
    void marginColour_data();
    void marginColour();
    void caret();
    void scrollBarOverHistory_data();
    void scrollBarOverHistory();
    void scrolledBackShowsHistory();
    void rowsChangeClearsScreen();
    void localEcho();
    void logFile();
    void logFileUnwritable();
    void logFileFull();
    void manualRepaint();
    void fontSetsCellSize();
    void glyphsStayInTheirCells_data();
    void glyphsStayInTheirCells();
    void onlyChangedBandRepainted();
    void selectionOutline();
};

// Checks a freshly constructed view against the property defaults, and then the same properties
// set by name through the meta-object.
void TestTerminalView::defaults() {
    TTerminalView view;
    QVERIFY(view.AutoRepaint());
    QVERIFY(!view.LocalEcho());
    QVERIFY(!view.AutoLF());
    QVERIFY(!view.AutoCR());
    QVERIFY(view.Xlat());
    QVERIFY(!view.Screen().Translate);
    QVERIFY(!view.MonoChrome());
    QVERIFY(!view.Log());
    QCOMPARE(view.LogFileName(), QString("TERMINAL.LOG"));
    QCOMPARE(view.Rows(), 25);
    QCOMPARE(view.Cols(), 80);
    QCOMPARE(view.BackRows(), 0);
    QCOMPARE(view.BackColor(), vtsWhite);
    QCOMPARE(view.Options(), TScreenOptions(vtoBackColor));
    QCOMPARE(view.FKeys(), 1);
    QCOMPARE(view.TopMargin(), 4);
    QCOMPARE(view.LeftMargin(), 6);
    QCOMPARE(view.RightMargin(), 6);
    QCOMPARE(view.BottomMargin(), 4);
    QCOMPARE(view.MarginColor(), 0);
    QCOMPARE(view.BorderStyle(), bsSingle);
    QCOMPARE(view.size(), QSize(250, 100));
    QVERIFY(view.Font().fixedPitch());
    QVERIFY(view.CharWidth() > 0 && view.LineHeight() > 0);
    // The constructor leaves output on the screen: a 'T' in the first cell, with the cursor at the
    // start of row 1.
    QCOMPARE(view.Screen().GetLine(0).Txt[0], uint8_t('T'));
    QCOMPARE(view.Screen().Row(), 1);
    QCOMPARE(view.Screen().Col(), 0);
    // Xlat and the screen's Translate flag run opposite ways: true/false by default, and
    // false/true after SetXlat(false), which also sets TranslateInitial.
    view.SetXlat(false);
    QVERIFY(view.Screen().Translate && view.Screen().TranslateInitial && !view.Xlat());
    // The published properties, as a form would store them.
    QVERIFY(view.setProperty("Rows", 20));
    QVERIFY(view.setProperty("BackRows", 20));
    QCOMPARE(view.Screen().Rows(), 20);
    QCOMPARE(view.property("BackRows").toInt(), 20);
    QVERIFY(view.setProperty("BackColor", QVariant::fromValue(vtsGreen)));
    QCOMPARE(view.BackColor(), vtsGreen);
    QVERIFY(view.setProperty("Options", QVariant::fromValue(TScreenOptions(0))));
    QCOMPARE(view.Options(), TScreenOptions(0));
    QVERIFY(view.setProperty("BorderStyle", QVariant::fromValue(bsNone)));
    QCOMPARE(view.BorderStyle(), bsNone);
}

// Each row gives the bytes written before the two cells, whether monochrome is on, and the colours
// expected for the space and the block.
void TestTerminalView::cellColours_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("foreground");

    // Each case writes a space and a full block (code page 437 byte DB) with one attribute.
    QTest::newRow("default grey on black")
        << QByteArray("") << false << QColor(0, 0, 0) << QColor(200, 200, 200);
    // SGR 31;42 sets a red foreground on a green background, both from the 168-level half of the
    // palette.
    QTest::newRow("red on green") << QByteArray("\x1b[31;42m") << false << QColor(0, 168, 0)
                                  << QColor(168, 0, 0);
    QTest::newRow("palette 6 is not cyan")
        << QByteArray("\x1b[36;46m") << false << QColor(0, 112, 216) << QColor(0, 112, 216);
    // Bold moves the blue foreground into the bright half of the palette, (84,84,255), while the
    // background stays black.
    QTest::newRow("bright is palette 8 and up")
        << QByteArray("\x1b[1;34m") << false << QColor(0, 0, 0) << QColor(84, 84, 255);
    // With blink, the red background is painted from the bright entry (255,84,212), and the
    // foreground keeps the default grey.
    QTest::newRow("blink paints bright background")
        << QByteArray("\x1b[5;41m") << false << QColor(255, 84, 212) << QColor(200, 200, 200);
    QTest::newRow("reverse") << QByteArray("\x1b[7m") << false << QColor(200, 200, 200)
                             << QColor(0, 0, 0);
    // In monochrome the default attribute shows black on white instead of grey on black.
    QTest::newRow("mono default") << QByteArray("") << true << QColor(Qt::white)
                                  << QColor(Qt::black);
    // Reverse in monochrome gives a grey background under a white foreground.
    QTest::newRow("mono reverse greys")
        << QByteArray("\x1b[7m") << true << QColor(127, 127, 127) << QColor(Qt::white);
    QTest::newRow("mono attribute 14 on white")
        << QByteArray("\x1b[1;36m") << true << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("mono attribute 15 on grey")
        << QByteArray("\x1b[1;37m") << true << QColor(127, 127, 127) << QColor(Qt::black);
    // Concealed text in monochrome paints the foreground in the background colour, so both read
    // white.
    QTest::newRow("mono concealed")
        << QByteArray("\x1b[8m") << true << QColor(Qt::white) << QColor(Qt::white);
}

void TestTerminalView::cellColours() {
    QFETCH(QByteArray, input);
    QFETCH(bool, mono);
    QFETCH(QColor, background);
    QFETCH(QColor, foreground);

    auto view = MakeView();
    view->SetMonoChrome(mono);
    // ESC[3;5H is 1-based, so the space lands in zero-based cell (2,4) and the block in (2,5).
    view->WriteStr((input + "\x1b[3;5H \xdb").toStdString());
    const QImage image = view->grab().toImage();
    const QRect space = view->CellRect(2, 4);
    const QRect block = view->CellRect(2, 5);
    // One pixel in from the corner, and again at the centre, so the whole cell is checked to be
    // filled with background.
    QCOMPARE(image.pixelColor(space.topLeft() + QPoint(1, 1)), background);
    QCOMPARE(image.pixelColor(space.center()), background);
    // The full block covers its cell, so its centre shows the foreground colour.
    QCOMPARE(image.pixelColor(block.center()), foreground);
}

void TestTerminalView::marginColour_data() {
    QTest::addColumn<int>("marginColor");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("default black") << 0 << QByteArray() << QColor(0, 0, 0);
    QTest::newRow("blue") << 4 << QByteArray() << QColor(0, 0, 168);
    // 20 mod 16 is 4, so this gives the same blue as the row above.
    QTest::newRow("taken modulo 16") << 20 << QByteArray() << QColor(0, 0, 168);
    QTest::newRow("white") << 15 << QByteArray() << QColor(255, 255, 255);
    // -1: palette entry attribute div 15; bright white on red is 0x1F = 31 -> entry 2.
    QTest::newRow("from the attribute") << -1 << QByteArray("\x1b[1;37;41m") << QColor(0, 168, 0);
}

// Samples one pixel in each of the top, right and bottom margins; all three must match the
// expected colour.
void TestTerminalView::marginColour() {
    QFETCH(int, marginColor);
    QFETCH(QByteArray, input);
    QFETCH(QColor, expected);

    auto view = MakeView(5, 20);
    view->SetMarginColor(marginColor);
    view->WriteStr(input.toStdString());
    const QImage image = view->grab().toImage();
    const QPoint origin = view->ClientOrigin();
    // One pixel down from the client origin lies in the top margin, above the first row of cells.
    QCOMPARE(image.pixelColor(origin + QPoint(30, 1)), expected); // top band
    const QRect lastCell = view->CellRect(4, 19);
    // Three pixels right of the last cell's right edge, and two below its bottom edge, fall inside
    // the right and bottom margins.
    QCOMPARE(image.pixelColor(lastCell.topRight() + QPoint(3, 0)), expected);   // right band
    QCOMPARE(image.pixelColor(lastCell.bottomLeft() + QPoint(0, 2)), expected); // bottom band
}

// The caret is drawn only while the view has focus and the cursor is enabled by DECTCEM
// (ESC[?25h/l).
void TestTerminalView::caret() {
    auto view = MakeView(5, 20);
    QVERIFY(!view->CaretVisible());
    QVERIFY(Focus(*view));
    QVERIFY(view->Screen().Focused);
    view->WriteStr("\x1b[2;3H");
    QVERIFY(view->CaretVisible());
    const QRect caret = view->CaretRect();
    QCOMPARE(caret.width(), 2);
    // ESC[2;3H is zero-based cell (1,2); the caret is a 2-pixel bar offset (2,3) from that cell's
    // top-left, painted in the foreground grey.
    QCOMPARE(caret.topLeft(), view->CellRect(1, 2).topLeft() + QPoint(2, 3));
    QCOMPARE(PixelAt(*view, caret.center()), QColor(200, 200, 200));
    view->WriteStr("\x1b[?25l");
    // Writing after ESC[?25l must not bring the caret back; its former spot then shows the black
    // background.
    for (char ch : QByteArray("more"))
        view->WriteChar(ch);
    QVERIFY(!view->CaretVisible());
    QCOMPARE(PixelAt(*view, view->CaretRect().center()), QColor(0, 0, 0));
    view->WriteStr("\x1b[?25h");
    QVERIFY(view->CaretVisible());
    // Losing focus clears Screen().Focused and hides the caret, even though the cursor is still
    // enabled.
    view->clearFocus();
    QVERIFY(!view->Screen().Focused);
    QVERIFY(!view->CaretVisible());
}

void TestTerminalView::scrollBarOverHistory_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("backRows");
    QTest::addColumn<int>("lineFeeds");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("enabled");

    // 60 line feeds on 20 rows with 20 history lines give a range of -19 to 0, one short of
    // BackRows.
    QTest::newRow("19 lines over 20 rows") << 20 << 20 << 60 << -19 << 0 << true;
    // 25 line feeds push only part of a screenful into history, so the range is -6 to 0.
    QTest::newRow("partly filled history") << 20 << 20 << 25 << -6 << 0 << true;
    // Without history the range collapses to 0..0 and the bar is disabled; in every row pageStep
    // equals the row count.
    QTest::newRow("no history") << 20 << 0 << 60 << 0 << 0 << false;
}

void TestTerminalView::scrollBarOverHistory() {
    QFETCH(int, rows);
    QFETCH(int, backRows);
    QFETCH(int, lineFeeds);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, enabled);

    auto view = MakeView(rows, 80, backRows);
    view->show();
    view->WriteStr(QByteArray(lineFeeds, '\n').toStdString());
    // The range is read after a grab, so that painting has run.
    view->grab();
    QCOMPARE(view->ScrollBar()->minimum(), minimum);
    QCOMPARE(view->ScrollBar()->maximum(), maximum);
    QCOMPARE(view->ScrollBar()->pageStep(), rows);
    QCOMPARE(view->ScrollBar()->isEnabled(), enabled);
}

void TestTerminalView::scrolledBackShowsHistory() {
    auto view = MakeView(5, 20, 10);
    view->show();
    // Row 0 of the first screenful gets a red background, then scrolls into the history.
    view->WriteStr("\x1b[41mX\x1b[m\r\n\n\n\n\n\n");
    view->grab();
    // Six line breaks on a 5-row screen leave two lines in history, so the bar reaches -2.
    QCOMPARE(view->ScrollBar()->minimum(), -2);
    // Moving the bar scrolls the view: FirstRow follows the bar's value.
    view->ScrollBar()->setValue(-2);
    QCOMPARE(view->FirstRow(), -2);
    const QImage image = view->grab().toImage();
    // Lines entering the history take the back colour (white, palette 7) as background.
    QCOMPARE(image.pixelColor(view->CellRect(-2, 0).topLeft() + QPoint(1, 1)),
             QColor(200, 200, 200));
    // Both the former red cell (column 0) and a blank cell (column 3) of history line -2 are grey,
    // while the live row 0 keeps its black background.
    QCOMPARE(image.pixelColor(view->CellRect(-2, 3).topLeft() + QPoint(1, 1)),
             QColor(200, 200, 200));
    QCOMPARE(image.pixelColor(view->CellRect(0, 3).topLeft() + QPoint(1, 1)), QColor(0, 0, 0));
}

// Changing either dimension wipes the screen: the text is gone, the scroll region is reset to the
// new last row (5 of 6), and the column returns to 0.
void TestTerminalView::rowsChangeClearsScreen() {
    auto view = MakeView(5, 20);
    view->WriteStr("hello");
    view->SetRows(6);
    QCOMPARE(view->Screen().Rows(), 6);
    QCOMPARE(view->Screen().GetLine(0).Txt[0], uint8_t(' '));
    QCOMPARE(view->Screen().ScrollBottom(), 5);
    view->WriteStr("hello");
    view->SetCols(30);
    QCOMPARE(view->Screen().GetLine(0).Txt[0], uint8_t(' '));
    QCOMPARE(view->Screen().Col(), 0);
}

// With local echo on, typed keys are written onto the screen as well as being sent.
void TestTerminalView::localEcho() {
    auto view = MakeView(5, 20);
    view->SetLocalEcho(true);
    QVERIFY(Focus(*view));
    QTest::keyClicks(view.get(), "ls");
    QCOMPARE(view->Screen().GetLine(0).Txt[0], uint8_t('l'));
    QCOMPARE(view->Screen().GetLine(0).Txt[1], uint8_t('s'));
}

// Each SetLog(true) writes an <Open> marker, and each SetLog(false) or view destruction writes
// <Close>. WriteStr, WriteChar and WriteBuffer are all logged, and output written while logging is
// off is left out.
void TestTerminalView::logFile() {
    QTemporaryDir dir;
    const QString name = dir.filePath("TERMINAL.LOG");
    {
        auto view = MakeView(5, 20);
        view->SetLogFileName(name);
        view->SetLog(true);
        QVERIFY(view->Log());
        view->WriteStr("ab\r\n");
        view->WriteChar('c');
        view->SetLog(false);
        view->WriteStr("unlogged");
        view->SetLog(true);
        view->WriteBuffer("d", 1);
    } // destroying the view closes the log
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<Open>ab\r\nc<Close><Open>d<Close>"));
}

void TestTerminalView::logFileUnwritable() {
    auto view = MakeView(5, 20);
    view->SetLogFileName("/nonexistent-folder/TERMINAL.LOG");
    // A log file that cannot be opened makes SetLog(true) throw ETerminalLogError, and it leaves
    // Log false.
    QVERIFY_THROWS_EXCEPTION(ETerminalLogError, view->SetLog(true));
    QVERIFY(!view->Log());
    // The view keeps displaying output after the failed log attempt.
    view->WriteStr("still works");
    QCOMPARE(view->Screen().GetLine(0).Txt[0], uint8_t('s'));
}

// /dev/full opens but fails every write, so the failure already surfaces in SetLog(true) and Log
// stays false.
void TestTerminalView::logFileFull() {
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full on this system");
    auto view = MakeView(5, 20);
    view->SetLogFileName("/dev/full");
    QVERIFY_THROWS_EXCEPTION(ETerminalLogError, view->SetLog(true));
    QVERIFY(!view->Log());
}

void TestTerminalView::manualRepaint() {
    auto view = MakeView(5, 20);
    QVERIFY(Focus(*view));
    // Waiting for exposure and flushing events lets the first full paint finish before the
    // baseline count is taken.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::processEvents();
    view->SetAutoRepaint(false);
    const qint64 before = view->PaintedCells();
    view->WriteStr("abc");
    QCoreApplication::processEvents();
    QCOMPARE(view->PaintedCells() - before, qint64(1)); // only the cell the caret left
    // With auto repaint off, changes pile up in ChangedArea; UpdateScreen empties it, and the next
    // event pass paints the cells.
    QVERIFY(!view->Screen().ChangedArea().IsEmpty());
    view->UpdateScreen();
    QVERIFY(view->Screen().ChangedArea().IsEmpty());
    QCoreApplication::processEvents();
    QVERIFY(view->PaintedCells() > before);
}

// The cell size follows the font metrics (height and maxWidth) until SetLineHeight and
// SetCharWidth override it.
void TestTerminalView::fontSetsCellSize() {
    TTerminalView view;
    QFont font = view.Font();
    font.setPixelSize(30);
    view.SetFont(font);
    const QFontMetrics metrics(font);
    QCOMPARE(view.LineHeight(), metrics.height());
    QCOMPARE(view.CharWidth(), metrics.maxWidth());
    view.SetLineHeight(15);
    view.SetCharWidth(8);
    // With 8x15 cells, cell (2,3) sits 6 + 3*8 = 30 pixels right and 4 + 2*15 = 34 down from the
    // client origin, the 6 and 4 being the default margins.
    QCOMPARE(view.CellRect(2, 3).topLeft(), view.ClientOrigin() + QPoint(6 + 3 * 8, 4 + 2 * 15));
}

void TestTerminalView::glyphsStayInTheirCells_data() {
    QTest::addColumn<int>("charWidth");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QPoint>("neighbour"); // column, row of a blank cell beside the glyph

    // A 30-pixel font is about 18 pixels wide and 35 high.
    QTest::newRow("font taller than the cell") << 24 << 15 << QPoint(1, 0);
    // With 8x40 cells the glyph would spill sideways, so the blank cell checked is the one to the
    // block's right.
    QTest::newRow("font wider than the cell") << 8 << 40 << QPoint(2, 1);
}

void TestTerminalView::glyphsStayInTheirCells() {
    QFETCH(int, charWidth);
    QFETCH(int, lineHeight);
    QFETCH(QPoint, neighbour);

    auto view = MakeView(5, 20);
    QFont font = view->Font();
    font.setPixelSize(30);
    view->SetFont(font);
    view->SetCharWidth(charWidth);
    view->SetLineHeight(lineHeight);
    // The view is sized to fit exactly 20 columns and 5 rows plus the margins and the scroll bar;
    // for example, charWidth 24 gives 2+6+480+6 plus the bar width.
    view->resize(2 + 6 + 20 * charWidth + 6 + TCustomTerminalView::ScrollBarWidth,
                 2 + 4 + 5 * lineHeight + 4);
    view->WriteStr("\x1b[2;2H\xdb"); // a full block at row 1, column 1
    const QImage image = view->grab().toImage();
    QCOMPARE(image.pixelColor(view->CellRect(1, 1).center()), QColor(200, 200, 200));
    const QRect blank = view->CellRect(neighbour.y(), neighbour.x());
    // The neighbour's centre and bottom-left corner stay black, so the glyph was clipped to its
    // own cell.
    QCOMPARE(image.pixelColor(blank.center()), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(blank.bottomLeft()), QColor(0, 0, 0));
}

void TestTerminalView::onlyChangedBandRepainted() {
    auto view = MakeView();
    QVERIFY(Focus(*view));
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::processEvents();
    qint64 before = view->PaintedCells();
    view->WriteStr("x");
    QCoreApplication::processEvents();
    const qint64 oneChar = view->PaintedCells() - before;
    // One character repaints its own cell and, at most, the cell the caret moved to.
    QVERIFY2(oneChar >= 1 && oneChar <= 2, qPrintable(QString::number(oneChar)));
    before = view->PaintedCells();
    view->WriteStr("\x1b[10;20Habc");
    QCoreApplication::processEvents();
    const qint64 threeChars = view->PaintedCells() - before;
    // The three cells, the new cursor cell and the cell the caret leaves.
    QCOMPARE(threeChars, qint64(5));
    before = view->PaintedCells();
    // On the default 25x80 screen, a line feed on the last row scrolls everything, so all 2000
    // cells repaint.
    view->WriteStr("\x1b[25;1H\n");
    QCoreApplication::processEvents();
    QCOMPARE(view->PaintedCells() - before, qint64(25 * 80));
}

void TestTerminalView::selectionOutline() {
    auto view = MakeView(5, 20);
    view->SetSelectionRect({20, 10, 60, 40});
    const QImage image = view->grab().toImage();
    // The outline's edge is black at y=10, with white one pixel above it.
    QCOMPARE(image.pixelColor(40, 10), QColor(Qt::black));
    QCOMPARE(image.pixelColor(40, 9), QColor(Qt::white));
    view->SetSelectionRect({});
    // An empty rectangle clears the selection, which reads back with Top -1.
    QCOMPARE(view->SelectionRect().Top, -1);
}

QTEST_MAIN(TestTerminalView)
#include "TestTerminalView.moc"
