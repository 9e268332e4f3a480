/*
 * Maps Qt key events onto PC keys and looks those keys up in three fixed tables of byte sequences.
 * PcKeyFromQt gives the virtual-key number, scan code and extended bit, and ShiftFromQt the shift
 * bits. FindFuncKey matches all three against the table chosen by the FKeys number, and
 * KeyDefinitionText formats a key and its entry as one line of text. The tables are constant, and
 * Find returns pointers into them, so a returned entry stays valid for the whole run.
 */
#include "terminal/view/TerminalViewKeys.h"

#include <QKeyEvent>
#include <cstring>

// The three key tables (keyed by PC scan code, shift keys and extended bit) and the mapping
// of Qt keys onto PC keys.

namespace {

// Short names that keep the table rows narrow; the tables use only these three shift states, so a
// key held with Alt never matches any entry.
constexpr TShiftState None = 0;
constexpr TShiftState Sh = ssShift;
constexpr TShiftState Ct = ssCtrl;

// Scan codes.
constexpr uint8_t kEnter = 0x1C, kTab = 0x0F, kF1 = 0x3B, kF11 = 0x57, kF12 = 0x58;
// These cursor-block scan codes are the same as those of keypad digits (Home 0x47 is keypad 7), so
// only the Ext field of an entry tells the two keys apart.
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;

// Table 1: the default (FKeys 1 and every value other than 0 and 2).
constexpr TFuncKey kTable1[] = {
    {kUp, None, true, "\x1b[A"},      {kDown, None, true, "\x1b[B"},
    {kRight, None, true, "\x1b[C"},   {kLeft, None, true, "\x1b[D"},
    {kPgUp, None, true, "\x1b[5~"},   {kPgDn, None, true, "\x1b[6~"},
    {kIns, None, true, "\x1b[2~"},    {kDel, None, true, "\x7f"},
    {kF1, None, false, "\x1bOP"},     {kF1 + 1, None, false, "\x1bOQ"},
    {kF1 + 2, None, false, "\x1bOR"}, {kF1 + 3, None, false, "\x1bOS"},
    {kF11, None, false, "\x1b[28~"},  {kF12, None, false, "\x1b[29~"},
    {kEnter, None, false, "\r\n"},
};

// Table 0 (FKeys 0): SCO-style function keys.
constexpr TFuncKey kTable0[] = {
    {kUp, None, true, "\x1b[A"},      {kDown, None, true, "\x1b[B"},
    {kRight, None, true, "\x1b[C"},   {kLeft, None, true, "\x1b[D"},
    {kPgUp, None, true, "\x1b[I"},    {kPgDn, None, true, "\x1b[G"},
    {kHome, None, true, "\x1b[H"},    {kEnd, None, true, "\x1b[F"},
    {kIns, None, true, "\x1b[L"},     {kDel, None, true, "\x7f"},
    {kTab, None, false, "\x1b[Z"},    {kF1, None, false, "\x1b[M"},
    {kF1 + 1, None, false, "\x1b[N"}, {kF1 + 2, None, false, "\x1b[O"},
    {kF1 + 3, None, false, "\x1b[P"}, {kF1 + 4, None, false, "\x1b[Q"},
    {kF1 + 5, None, false, "\x1b[R"}, {kF1 + 6, None, false, "\x1b[S"},
    {kF1 + 7, None, false, "\x1b[T"}, {kF1 + 8, None, false, "\x1b[U"},
    {kF1 + 9, None, false, "\x1b[V"}, {kF1, Sh, false, "\x1b[V"},
    {kF1 + 1, Sh, false, "\x1b[Z"},   {kF1 + 2, Sh, false, "\x1b[a"},
    {kF1 + 3, Sh, false, "\x1b[b"},   {kF1 + 4, Sh, false, "\x1b[c"},
    {kF1 + 5, Sh, false, "\x1b[d"},   {kF1 + 6, Sh, false, "\x1b[e"},
    {kF1 + 7, Sh, false, "\x1b[f"},   {kF1 + 8, Sh, false, "\x1b[g"},
    {kF1 + 9, Sh, false, "\x1b[h"},   {kF1, Ct, false, "\x1b[k"},
    {kF1 + 1, Ct, false, "\x1b[l"},   {kF1 + 2, Ct, false, "\x1b[m"},
    {kF1 + 3, Ct, false, "\x1b[n"},   {kF1 + 4, Ct, false, "\x1b[o"},
    {kF1 + 5, Ct, false, "\x1b[p"},   {kF1 + 6, Ct, false, "\x1b[q"},
    {kF1 + 7, Ct, false, "\x1b[r"},   {kF1 + 8, Ct, false, "\x1b[s"},
    {kF1 + 9, Ct, false, "\x1b[t"},   {kEnter, None, false, "\r\n"},
};

// Table 2 (FKeys 2).
constexpr TFuncKey kTable2[] = {
    {kUp, None, true, "\x1b[A"},
    {kDown, None, true, "\x1b[B"},
    {kRight, None, true, "\x1b[C"},
    {kLeft, None, true, "\x1b[D"},
    {kPgUp, None, true, "\x1b-"},
    {kPgDn, None, true, "\x1b+"},
    {kHome, None, true, "\x1bH"},
    {kHome, Ct, true,
     "\x1b"
     "C"},
    {kEnd, None, true, "\x1bR"},
    {kIns, None, true, "\x1bI"},
    {kDel, None, true, "\x7f"},
    {kDel, Ct, true,
     "\x1b"
     "D"},
    {kIns, Ct, true, "\x1bL"},
    {kF1, None, false, "\x1bOP"},
    {kF1 + 1, None, false, "\x1bOQ"},
    {kF1 + 2, None, false, "\x1bOR"},
    {kF1 + 3, None, false, "\x1bOS"},
    {kF1 + 5, None, false, "\x1bK"},
    {kF1 + 8, None, false, "\x1bOP"},
    {kF1 + 9, None, false, ""},
    {kF11, None, false, "\x1bOQ"},
    {kF12, None, false, "\x1bOS"},
    {kTab, None, false, "\x1bZ"},
    {kEnter, None, false, "\r\n"},
};

// A linear scan that returns the first entry matching scan code, shift and extended bit exactly;
// shift is compared whole, so callers must mask it first.
template <size_t N>
const TFuncKey* Find(const TFuncKey (&table)[N], uint8_t scanCode, TShiftState shift, bool ext) {
    for (const TFuncKey& key : table) {
        if (key.ScanCode == scanCode && key.Shift == shift && key.Ext == ext)
            return &key;
    }
    return nullptr;
}

// One row of a Qt-to-PC mapping table, searched by qtKey alone.
struct QtKeyEntry {
    int qtKey;
    int virtKey;
    uint8_t scanCode;
    // For Enter, ext is true so that the keypad Enter, which Qt reports as Key_Enter, keeps the
    // extended bit.
    bool ext; // extended unless typed on the keypad
};

// Keys with a fixed PC counterpart (letters and digits are computed).
constexpr QtKeyEntry kQtKeys[] = {
    {Qt::Key_Backspace, VirtKeys::Back, 0x0E, false},
    {Qt::Key_Tab, VirtKeys::Tab, kTab, false},
    {Qt::Key_Backtab, VirtKeys::Tab, kTab, false},
    {Qt::Key_Return, VirtKeys::Return, kEnter, false},
    {Qt::Key_Enter, VirtKeys::Return, kEnter, true},
    {Qt::Key_Escape, VirtKeys::Escape, 0x01, false},
    {Qt::Key_Space, 32, 0x39, false},
    {Qt::Key_Shift, VirtKeys::Shift, 0x2A, false},
    {Qt::Key_Control, VirtKeys::Control, 0x1D, false},
    {Qt::Key_Alt, VirtKeys::Menu, 0x38, false},
    {Qt::Key_PageUp, VirtKeys::Prior, kPgUp, true},
    {Qt::Key_PageDown, VirtKeys::Next, kPgDn, true},
    {Qt::Key_End, VirtKeys::End, kEnd, true},
    {Qt::Key_Home, VirtKeys::Home, kHome, true},
    {Qt::Key_Left, VirtKeys::Left, kLeft, true},
    {Qt::Key_Up, VirtKeys::Up, kUp, true},
    {Qt::Key_Right, VirtKeys::Right, kRight, true},
    {Qt::Key_Down, VirtKeys::Down, kDown, true},
    {Qt::Key_Insert, VirtKeys::Insert, kIns, true},
    {Qt::Key_Delete, VirtKeys::Delete, kDel, true},
    {Qt::Key_F11, VirtKeys::F1 + 10, kF11, false},
    {Qt::Key_F12, VirtKeys::F1 + 11, kF12, false},
    {Qt::Key_Dead_Circumflex, VirtKeys::DeadAccent, 0x1A, false},
    {Qt::Key_Dead_Diaeresis, VirtKeys::DeadAccent, 0x1A, false},
};

// Keypad keys that type a character (Num Lock on): the Qt key, its virtual key and scan code.
constexpr QtKeyEntry kKeypadKeys[] = {
    {Qt::Key_0, VirtKeys::Numpad0, 0x52, false},
    {Qt::Key_1, VirtKeys::Numpad0 + 1, 0x4F, false},
    {Qt::Key_2, VirtKeys::Numpad0 + 2, 0x50, false},
    {Qt::Key_3, VirtKeys::Numpad0 + 3, 0x51, false},
    {Qt::Key_4, VirtKeys::Numpad0 + 4, 0x4B, false},
    {Qt::Key_5, VirtKeys::Numpad0 + 5, 0x4C, false},
    {Qt::Key_6, VirtKeys::Numpad0 + 6, 0x4D, false},
    {Qt::Key_7, VirtKeys::Numpad0 + 7, 0x47, false},
    {Qt::Key_8, VirtKeys::Numpad0 + 8, 0x48, false},
    {Qt::Key_9, VirtKeys::Numpad0 + 9, 0x49, false},
    {Qt::Key_Asterisk, VirtKeys::Multiply, 0x37, false},
    {Qt::Key_Plus, VirtKeys::Add, 0x4E, false},
    {Qt::Key_Minus, VirtKeys::Subtract, 0x4A, false},
    {Qt::Key_Period, VirtKeys::Decimal, 0x53, false},
    {Qt::Key_Comma, VirtKeys::Decimal, 0x53, false},
    {Qt::Key_Slash, VirtKeys::Divide, 0x35, true},
};

// Scan codes of the letters A..Z on a PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

} // namespace

// Checks letters, then F1..F10, then keypad keys, then top-row digits, and finally the fixed
// table; the first rule that applies wins.
TPcKey PcKeyFromQt(const QKeyEvent& event) {
    const int key = event.key();
    // Qt flags keys typed on the numeric keypad with this modifier, and it steers the keypad and
    // extended-bit choices below.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Qt::Key_A is 'A', so the virtual key is the capital letter itself; for example Key_C gives
    // virtual key 67 and scan code kLetterScan[2], 0x2E.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {key - Qt::Key_A + 65, kLetterScan[key - Qt::Key_A], false};
    // F-keys are consecutive in both numberings: F10 gives virtual key 121 and scan code 0x3B + 9
    // = 0x44. F11 and F12 come from the fixed table.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10)
        return {VirtKeys::F1 + (key - Qt::Key_F1), uint8_t(kF1 + (key - Qt::Key_F1)), false};
    // Searched before the digit rules, so keypad 1 becomes virtual key 97 with scan code 0x4F and
    // no extended bit, unlike the top-row 1.
    if (keypad) {
        for (const QtKeyEntry& entry : kKeypadKeys) {
            if (entry.qtKey == key)
                return {entry.virtKey, entry.scanCode, entry.ext};
        }
    }
    // Top-row digits keep the Qt key, which equals the ASCII digit, as virtual key; scan codes run
    // from 0x02 for 1 up to 0x0A for 9.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !keypad)
        return {key, uint8_t(0x02 + (key - Qt::Key_1)), false};
    // 0 sits after 9 on the PC top row, so its scan code is 0x0B.
    if (key == Qt::Key_0 && !keypad)
        return {key, 0x0B, false};
    // A keypad arrow, Home or other cursor key typed with Num Lock off is found here and loses its
    // extended bit; only Enter keeps the bit when typed on the keypad.
    for (const QtKeyEntry& entry : kQtKeys) {
        if (entry.qtKey == key)
            return {entry.virtKey, entry.scanCode, entry.ext && (!keypad || key == Qt::Key_Enter)};
    }
    // Unmatched keys return the defaults: virtual key Unknown, scan code 0, not extended.
    return {};
}

TShiftState ShiftFromQt(const QKeyEvent& event) {
    TShiftState shift = 0;
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Backtab is Shift+Tab, and Dead_Diaeresis is the shifted form of the single dead-accent key,
    // so both report Shift even when Qt's modifiers omit it.
    if (mods & Qt::ShiftModifier || event.key() == Qt::Key_Backtab ||
        event.key() == Qt::Key_Dead_Diaeresis)
        shift |= ssShift;
    if (mods & Qt::AltModifier)
        shift |= ssAlt;
    if (mods & Qt::ControlModifier)
        shift |= ssCtrl;
    return shift;
}

// An fkeys of 0 or 2 picks that table, and any other value picks table 1.
const TFuncKey* FindFuncKey(int fkeys, uint8_t scanCode, TShiftState shift, bool ext) {
    // Mouse and double-click bits are dropped because Find compares shift exactly and no entry
    // carries them.
    shift &= ssShift | ssAlt | ssCtrl;
    switch (fkeys) {
    case 0:
        return Find(kTable0, scanCode, shift, ext);
    case 2:
        return Find(kTable2, scanCode, shift, ext);
    default:
        return Find(kTable1, scanCode, shift, ext);
    }
}

// Scan code 0x3B with no shift, not extended, gives "3B, ssNormal, FALSE"; with an entry,
// "'\x1BOP'" follows.
QString KeyDefinitionText(uint8_t scanCode, TShiftState shift, bool ext, const TFuncKey* entry) {
    static const char* const names[] = {"ssShift", "ssAlt",    "ssCtrl",  "ssLeft",
                                        "ssRight", "ssMiddle", "ssDouble"};
    // Two uppercase hex digits, zero-padded: scan code 0x0E gives "0E, ".
    QString text = QString("%1, ").arg(scanCode, 2, 16, QChar('0')).toUpper();
    // Each set bit adds its name and a trailing space, so Shift+Ctrl gives "ssShift ssCtrl " just
    // before the comma that follows.
    if (shift == 0)
        text += "ssNormal";
    // Bits 0..6 match the order of names, one per TShiftStateFlag value.
    for (int bit = 0; bit < 7; ++bit) {
        if (shift & (1 << bit))
            text += QString(names[bit]) + ' ';
    }
    text += ext ? ", TRUE" : ", FALSE";
    // A null entry, meaning a key missing from the table, ends the text after the extended flag;
    // an entry with an empty sequence still prints "''".
    if (entry != nullptr) {
        text += ", '";
        for (const char* p = entry->Sequence; *p != '\0'; ++p) {
            const auto ch = uint8_t(*p);
            // The quote and backslash are escaped along with control and high bytes, so the quoted
            // text is never ambiguous: ESC becomes \x1B and DEL becomes \x7F.
            if (ch >= 32 && ch < 127 && ch != '\'' && ch != '\\')
                text += QChar(ch);
            else
                text += "\\x" + QString("%1").arg(ch, 2, 16, QChar('0')).toUpper();
        }
        text += '\'';
    }
    return text;
}
