/*
 * Sends synthetic key events to the terminal view and records what it emits. Single typed bytes
 * arrive through OnKeyPress and are logged as "p:"; whole sequences arrive through OnKeyBuffer and
 * are logged as "b:". keys_data lists stroke lists, per FKeys table and Xlat setting, against that
 * log. The remaining slots cover the OnKeyDown hook, key priority over window shortcuts, the
 * fallback when no OnKeyBuffer is set, and the key-definition capture reported through ShowMessage
 * and the clipboard.
 */
#include "ViewTestSupport.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QShortcut>

// Key strokes into bytes: the three key tables keyed by scan code, the letter rules with
// Ctrl, Shift and Caps Lock, the dead accent key, the key-down hook and the key-definition
// display.
class TestTerminalViewKeys : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void keyDownHookConsumes();
    void keysWinOverWindowShortcuts();
    void keyBufferWithoutHandlerTypesEachByte();
    void keyDefinition_data();
    void keyDefinition();
};

namespace {

// One key stroke: a Qt key, its modifiers and the text the layout gives it.
struct Stroke {
    int key;
    Qt::KeyboardModifiers mods;
    // The text the layout produces; it stays empty for keys such as arrows and function keys.
    QString text;
};

Stroke K(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
    return {key, mods, text};
}

// What the view produced: typed characters as "p:" and sequences as "b:", hex-escaped.
QString Escaped(const QByteArray& bytes) {
    QString out;
    for (char c : bytes) {
        // Casting to uint8_t makes bytes 0x80 and up compare as 128..255 rather than as negative
        // values.
        const auto ch = uint8_t(c);
        out +=
            ch >= 32 && ch < 127 ? QString(QChar(ch)) : QString("<%1>").arg(ch, 2, 16, QChar('0'));
    }
    return out;
}

// Delivers a press and then a release straight to the widget with sendEvent, independent of which
// widget holds focus.
void Send(QWidget* view, const Stroke& stroke) {
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.mods, stroke.text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.mods, stroke.text);
    QApplication::sendEvent(view, &release);
}

// Installs both handlers to append to one log, sends the strokes in order, and returns the entries
// separated by spaces.
QString Record(TTerminalView& view, const QList<Stroke>& strokes) {
    QString log;
    view.OnKeyPress = [&log](TCustomTerminalView*, char& key) {
        log += "p:" + Escaped(QByteArray(1, key)) + ' ';
    };
    view.OnKeyBuffer = [&log](TCustomTerminalView*, const char* buffer, int len) {
        log += "b:" + Escaped(QByteArray(buffer, len)) + ' ';
    };
    for (const Stroke& stroke : strokes)
        Send(&view, stroke);
    return log.trimmed();
}

} // namespace

// Registering Stroke lets it, and lists of it, serve as QTest data columns.
Q_DECLARE_METATYPE(Stroke)

void TestTerminalViewKeys::keys_data() {
    QTest::addColumn<int>("fkeys");
    QTest::addColumn<bool>("xlat");
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QString>("expected");

    const auto N = Qt::NoModifier;
    const auto S = Qt::ShiftModifier;
    const auto C = Qt::ControlModifier;
    const auto P = Qt::KeypadModifier;
    using L = QList<Stroke>;
    // clang-format off
    QTest::newRow("up") << 1 << true << L{K(Qt::Key_Up)} << "b:<1b>[A";
    QTest::newRow("arrows") << 1 << true << L{K(Qt::Key_Down), K(Qt::Key_Right), K(Qt::Key_Left)} << "b:<1b>[B b:<1b>[C b:<1b>[D";
    QTest::newRow("page keys, insert, delete") << 1 << true << L{K(Qt::Key_PageUp), K(Qt::Key_PageDown), K(Qt::Key_Insert), K(Qt::Key_Delete)} << "b:<1b>[5~ b:<1b>[6~ b:<1b>[2~ b:<7f>";
    QTest::newRow("F1 to F4, F11, F12") << 1 << true << L{K(Qt::Key_F1), K(Qt::Key_F2), K(Qt::Key_F3), K(Qt::Key_F4), K(Qt::Key_F11), K(Qt::Key_F12)}
        << "b:<1b>OP b:<1b>OQ b:<1b>OR b:<1b>OS b:<1b>[28~ b:<1b>[29~";
    // Table 1 has no entries for Home, End or F5, so they produce no output.
    QTest::newRow("Home and End send nothing with table 1") << 1 << true << L{K(Qt::Key_Home), K(Qt::Key_End), K(Qt::Key_F5)} << "";
    QTest::newRow("keypad arrow looked up as extended") << 1 << true << L{K(Qt::Key_Up, P)} << "b:<1b>[A";
    // Main Enter sends CR LF as one buffer, whereas keypad Enter further down types a single CR.
    QTest::newRow("main Enter sends CR LF") << 1 << true << L{K(Qt::Key_Return, N, "\r")} << "b:<0d><0a>";
    QTest::newRow("keypad digits with Num Lock type digits") << 1 << true << L{K(Qt::Key_8, P, "8"), K(Qt::Key_2, P, "2"), K(Qt::Key_Minus, P, "-")} << "p:8 p:2 p:-";
    QTest::newRow("keypad Enter types CR") << 1 << true << L{K(Qt::Key_Enter, P, "\r")} << "p:<0d>";
    QTest::newRow("BS, Tab, Esc") << 1 << true << L{K(Qt::Key_Backspace, N, "\b"), K(Qt::Key_Tab, N, "\t"), K(Qt::Key_Escape, N, "\x1b")} << "p:<08> p:<09> p:<1b>";
    QTest::newRow("letters") << 1 << true << L{K(Qt::Key_L, N, "l"), K(Qt::Key_S, N, "s")} << "p:l p:s";
    QTest::newRow("Ctrl+C is 3") << 1 << true << L{K(Qt::Key_C, C, "\x03")} << "p:<03>";
    QTest::newRow("Shift+A") << 1 << true << L{K(Qt::Key_A, S, "A")} << "p:A";
    // Caps Lock is simulated by upper-case text without Shift; the row after it has Shift with
    // lower-case text and still yields upper case.
    QTest::newRow("Caps Lock A") << 1 << true << L{K(Qt::Key_A, N, "A")} << "p:A";
    QTest::newRow("Caps Lock with Shift stays upper case") << 1 << true << L{K(Qt::Key_A, S, "a")} << "p:A";
    QTest::newRow("digits and punctuation from the layout") << 1 << true << L{K(Qt::Key_5, N, "5"), K(Qt::Key_Slash, N, "/"), K(Qt::Key_BracketRight, N, "]")} << "p:5 p:/ p:]";
    // Modifier keys pressed alone produce no output.
    QTest::newRow("shift keys alone") << 1 << true << L{K(Qt::Key_Shift, S), K(Qt::Key_Control, C)} << "";
    // A dead key followed by a letter composes one byte. With Xlat on in the next row, a different
    // byte comes out.
    QTest::newRow("dead circumflex e") << 1 << false << L{K(Qt::Key_Dead_Circumflex), K(Qt::Key_E, N, "e")} << "p:<ea>";
    QTest::newRow("dead circumflex through table A") << 1 << true << L{K(Qt::Key_Dead_Circumflex), K(Qt::Key_E, N, "e")} << "p:<88>";
    QTest::newRow("dead diaeresis u") << 1 << false << L{K(Qt::Key_Dead_Diaeresis, S), K(Qt::Key_U, N, "u")} << "p:<fc>";
    // A shifted letter after the dead key cancels the accent: A passes through, and the later e
    // arrives unaccented.
    QTest::newRow("dead key then Shift+A clears") << 1 << false << L{K(Qt::Key_Dead_Circumflex), K(Qt::Key_A, S, "A"), K(Qt::Key_E, N, "e")} << "p:A p:e";
    // With Alt held, the dead key is not taken as an accent, so the e arrives plain.
    QTest::newRow("dead key with Alt not consumed") << 1 << false << L{K(Qt::Key_Dead_Circumflex, Qt::AltModifier), K(Qt::Key_E, N, "e")} << "p:e";
    QTest::newRow("table 0 Home End Tab") << 0 << true << L{K(Qt::Key_Home), K(Qt::Key_End), K(Qt::Key_Tab, N, "\t")} << "b:<1b>[H b:<1b>[F b:<1b>[Z";
    // In table 0 the modifiers select different sequences for the same function key.
    QTest::newRow("table 0 F keys") << 0 << true << L{K(Qt::Key_F1), K(Qt::Key_F1, S), K(Qt::Key_F10, C), K(Qt::Key_PageUp)} << "b:<1b>[M b:<1b>[V b:<1b>[t b:<1b>[I";
    QTest::newRow("table 2") << 2 << true << L{K(Qt::Key_Home, C), K(Qt::Key_Delete, C), K(Qt::Key_Tab, N, "\t"), K(Qt::Key_F6), K(Qt::Key_PageDown)}
        << "b:<1b>C b:<1b>D b:<1b>Z b:<1b>K b:<1b>+";
    QTest::newRow("table 0 remaining keys") << 0 << true << L{K(Qt::Key_PageDown), K(Qt::Key_Insert), K(Qt::Key_Delete), K(Qt::Key_F10), K(Qt::Key_F2, S), K(Qt::Key_F10, S), K(Qt::Key_F1, C), K(Qt::Key_Return, N, "\r")}
        << "b:<1b>[G b:<1b>[L b:<7f> b:<1b>[V b:<1b>[Z b:<1b>[h b:<1b>[k b:<0d><0a>";
    QTest::newRow("table 2 remaining keys") << 2 << true << L{K(Qt::Key_Up), K(Qt::Key_PageUp), K(Qt::Key_Home), K(Qt::Key_End), K(Qt::Key_Insert), K(Qt::Key_Delete), K(Qt::Key_Insert, C)}
        << "b:<1b>[A b:<1b>- b:<1b>H b:<1b>R b:<1b>I b:<7f> b:<1b>L";
    QTest::newRow("table 2 function keys") << 2 << true << L{K(Qt::Key_F1), K(Qt::Key_F4), K(Qt::Key_F9), K(Qt::Key_F11), K(Qt::Key_F12), K(Qt::Key_Return, N, "\r")}
        << "b:<1b>OP b:<1b>OS b:<1b>OP b:<1b>OQ b:<1b>OS b:<0d><0a>";
    // Table 2 swallows F10 without emitting anything.
    QTest::newRow("table 2 F10 consumed silently") << 2 << true << L{K(Qt::Key_F10)} << "";
    // FKeys values outside 0..2 fall back to table 1.
    QTest::newRow("other values use table 1") << 7 << true << L{K(Qt::Key_PageUp)} << "b:<1b>[5~";
    // clang-format on
}

void TestTerminalViewKeys::keys() {
    QFETCH(int, fkeys);
    QFETCH(bool, xlat);
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QString, expected);

    auto view = MakeView(5, 20);
    view->SetFKeys(fkeys);
    view->SetXlat(xlat);
    QCOMPARE(Record(*view, strokes), expected);
}

// The hook receives the virtual key, shift state, scan code and extended flag by reference, and
// setting virtKey to 0 drops the key.
void TestTerminalViewKeys::keyDownHookConsumes() {
    auto view = MakeView(5, 20);
    QList<int> seen;
    view->OnKeyDown = [&seen](TCustomTerminalView*, int& virtKey, TShiftState& shift, bool&,
                              uint8_t& scanCode, bool& ext) {
        seen << virtKey << shift << scanCode << ext;
        if (virtKey == 'Q')
            virtKey = 0;
    };
    QCOMPARE(Record(*view, {K(Qt::Key_Q, Qt::NoModifier, "q"), K(Qt::Key_Up, Qt::ShiftModifier)}),
             QString());
    // Q arrives as 'Q' with no shift, scan code 0x10 and not extended; Shift+Up arrives as 38 with
    // ssShift, scan code 0x48 and extended.
    QCOMPARE(seen, (QList<int>{'Q', 0, 0x10, 0, 38, ssShift, 0x48, 1}));
}

void TestTerminalViewKeys::keysWinOverWindowShortcuts() {
    QWidget window;
    auto* view = new TTerminalView(&window);
    int fired = 0;
    auto* copy = new QShortcut(QKeySequence("Ctrl+C"), &window);
    connect(copy, &QShortcut::activated, [&fired] { ++fired; });
    auto* menu = new QShortcut(QKeySequence("Alt+F"), &window);
    connect(menu, &QShortcut::activated, [&fired] { fired += 10; });
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QByteArray typed;
    view->OnKeyPress = [&typed](TCustomTerminalView*, char& key) { typed += key; };
    // Ctrl+C reaches the view as byte 3, and its window shortcut never fires; Alt+F is left to the
    // window, so only the menu shortcut adds its 10.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(typed, QByteArray("\x03"));
    QCOMPARE(fired, 10);
}

// With no OnKeyBuffer handler, the F1 sequence is delivered one byte at a time through OnKeyPress.
void TestTerminalViewKeys::keyBufferWithoutHandlerTypesEachByte() {
    auto view = MakeView(5, 20);
    QByteArray typed;
    view->OnKeyPress = [&typed](TCustomTerminalView*, char& key) { typed += key; };
    Send(view.get(), K(Qt::Key_F1));
    QCOMPARE(typed, QByteArray("\x1bOP"));
}

void TestTerminalViewKeys::keyDefinition_data() {
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<QString>("expected");

    // Each entry shows the scan code in hex, the shift state, the extended flag and, when the
    // table has one, the quoted sequence.
    QTest::newRow("F1") << K(Qt::Key_F1) << "3B, ssNormal, FALSE, '\\x1BOP'";
    QTest::newRow("Up") << K(Qt::Key_Up) << "48, ssNormal, TRUE, '\\x1B[A'";
    // Shift+F1 has no entry in the table, so no sequence is shown.
    QTest::newRow("Shift+F1 not in table")
        << K(Qt::Key_F1, Qt::ShiftModifier) << "3B, ssShift , FALSE";
    QTest::newRow("letter") << K(Qt::Key_A, Qt::ControlModifier, "\x01") << "1E, ssCtrl , FALSE";
    QTest::newRow("keypad 8 with Num Lock")
        << K(Qt::Key_8, Qt::KeypadModifier, "8") << "48, ssNormal, FALSE";
    QTest::newRow("keypad divide is extended")
        << K(Qt::Key_Slash, Qt::KeypadModifier, "/") << "35, ssNormal, TRUE";
}

void TestTerminalViewKeys::keyDefinition() {
    QFETCH(Stroke, stroke);
    QFETCH(QString, expected);

    auto view = MakeView(5, 20);
    QStringList shown;
    view->ShowMessage = [&shown](const QString& caption, const QString& text) {
        shown << caption << text;
    };
    // Ctrl+Alt+keypad * starts the capture, the next stroke is the one shown, and the b that
    // follows is typed normally.
    const QString typed = Record(
        *view, {K(Qt::Key_Asterisk, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier),
                stroke, K(Qt::Key_B, Qt::NoModifier, "b")});
    QCOMPARE(shown, (QStringList{"Key definition from keymap1.cfg", expected}));
    // The same definition text is also put on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(typed, QString("p:b")); // capture ends with the one key it showed
}

QTEST_MAIN(TestTerminalViewKeys)
#include "TestTerminalViewKeys.moc"
