#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QKeyEvent;

// Shift keys and mouse buttons held, as a set of bits.
enum TShiftStateFlag : uint8_t {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
using TShiftState = uint8_t;

// Windows virtual-key numbers the keyboard handling branches on.
namespace VirtKeys {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27;
constexpr int Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
              Insert = 45, Delete = 46, F1 = 112, Numpad0 = 96, Multiply = 106, Add = 107,
              Subtract = 109, Decimal = 110, Divide = 111, DeadAccent = 221;
constexpr int Unknown = 255; // a key the tables and the letter rules never match
} // namespace VirtKeys

// A key as the key tables see it: the PC scan code of the key, the extended-key bit, and
// the Windows virtual-key number.
struct TPcKey {
    int VirtKey = VirtKeys::Unknown;
    uint8_t ScanCode = 0;
    bool Ext = false;
};

// Maps a Qt key event onto the PC key it stands for (keypad keys are told apart through
// the keypad modifier); keys without a PC counterpart give VirtKeys::Unknown.
TPcKey PcKeyFromQt(const QKeyEvent& event);
// The shift keys held in a Qt key event.
TShiftState ShiftFromQt(const QKeyEvent& event);

// One entry of a key table: the key (scan code, shift keys, extended bit) and the bytes
// it sends.
struct TFuncKey {
    uint8_t ScanCode;
    TShiftState Shift;
    bool Ext;
    const char* Sequence;
};

// Looks a key up in key table `fkeys` (0, 1 or 2; any other value means 1). Returns null
// when the table has no such key. An entry may have an empty sequence (consumed, nothing sent).
const TFuncKey* FindFuncKey(int fkeys, uint8_t scanCode, TShiftState shift, bool ext);

// The key-definition text: "3B, ssNormal, FALSE, '\x1BOP'".
QString KeyDefinitionText(uint8_t scanCode, TShiftState shift, bool ext, const TFuncKey* entry);
