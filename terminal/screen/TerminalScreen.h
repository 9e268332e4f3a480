#pragma once

#include "terminal/screen/TerminalCharsets.h"
#include "terminal/screen/TerminalLine.h"
#include "terminal/screen/TerminalLineStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// Colour indexes of the attribute byte's colour fields (also the history back colour).
enum TBackColors : uint8_t {
    vtsBlack,
    vtsRed,
    vtsGreen,
    vtsYellow,
    vtsBlue,
    vtsMagenta,
    vtsCyan,
    vtsWhite,
};

enum TScreenOption : uint8_t {
    vtoBackColor = 1 << 0,       // lines entering the history get the back colour
    vtoCopyBackOnClear = 1 << 1, // ESC [ 2 J copies the screen into the history first
};
using TScreenOptions = uint8_t; // a set of TScreenOption bits

// The cells changed since the view last repainted: one rectangle of screen cells, or
// everything. The empty record has Left = Top = 9999 and Right = Bottom = -1.
struct TChangedArea {
    static constexpr int None = 9999;
    bool AllChanged = false;
    int Left = None;
    int Top = None;
    int Right = -1;
    int Bottom = -1;

    bool IsEmpty() const { return Right < Left || Bottom < Top; }
    void Extend(int row, int left, int right) {
        Top = row < Top ? row : Top;
        Bottom = row > Bottom ? row : Bottom;
        Left = left < Left ? left : Left;
        Right = right > Right ? right : Right;
    }
};

// The terminal's character model and the VT100/ANSI interpreter that changes it.
//
// Bytes go in through WriteChar / WriteStr / Write; the interpreter keeps its state between
// calls, so any split of a byte stream gives the same screen. Nothing is painted here: the
// changed-area record tells the view what to repaint, and two callbacks report the bell and
// a change of cursor visibility.
//
// Attribute byte: bits 0-2 foreground, bit 3 bright, bits 4-6 background, bit 7 blink.
// Row numbers run from -BackRows (oldest history) to Rows - 1; 0 is the top screen row.
class TScreen {
public:
    static constexpr int MaxCol = TLine::Cells - 1; // the last cell of a line (160)
    static constexpr int MaxEscapeLength = 80;      // a sequence this long is abandoned
    static constexpr int MaxParam = 9999;           // numeric parameters are capped here
    static constexpr int MaxRows = 1000;
    static constexpr int MaxBackRows = 100000;

    TScreen();
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // Feeding the interpreter.
    void WriteChar(uint8_t ch);
    void WriteStr(std::string_view str) { Write(str.data(), str.size()); }
    void Write(const char* data, size_t len);
    // Stores one character at the cursor without interpreting it.
    void WriteLiteralChar(uint8_t ch);

    // Cursor and screen operations.
    void GotoXY(int col, int row);
    void ClearScreen();
    void SetRowCount(int rows);
    void SetBackRowCount(int backRows);
    void SetColCount(int cols);

    // The line at `row`: rows at or beyond Rows give the bottom row, rows older than the
    // store give the oldest history line.
    TLine& GetLine(int row);
    const TLine& GetLine(int row) const;

    const TChangedArea& ChangedArea() const { return m_changed; }
    void ClearChangedArea() { m_changed = TChangedArea{}; }

    // Read access for the view.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int BackRows() const { return m_backRows; }
    int BackEndRow() const { return m_backEnd; } // history extent: 0 = empty, else < 0
    int ScrollTop() const { return m_scrollTop; }
    int ScrollBottom() const { return m_scrollBottom; }
    uint8_t Attribute() const { return m_attribute; }
    bool ReverseVideo() const { return m_reverse; }
    bool Underline() const { return m_underline; }
    bool ForceHighBit() const { return m_forceHighBit; }
    int SavedRow() const { return m_savedRow; }
    int SavedCol() const { return m_savedCol; }
    bool Escaping() const { return m_escaping; }
    std::string_view EscapeBuffer() const { return {m_escape, size_t(m_escapeLen)}; }
    bool CursorOff() const { return m_cursorOff; }
    bool CursorKeyMode() const { return m_cursorKeyMode; }
    int LiteralCount() const { return m_literalCount; }
    bool ScoFlag2() const { return m_scoFlag2; }
    char CharSet(int g) const { return m_charSets[g & 3]; }
    const TCharTable& InputTable() const { return *m_inTable; }
    const TCharTable& OutputTable() const { return *m_outTable; }

    // Flags and settings the view (or its owner) sets directly.
    bool Focused = false;
    bool AutoLF = false;
    bool AutoCR = false;
    bool AutoWrap = false;
    bool Translate = false;        // incoming bytes pass through the input table
    bool TranslateInitial = false; // restored by ESC ( 0 and ESC ( B
    TBackColors BackColor = vtsWhite;
    TScreenOptions Options = vtoBackColor;
    void SetTables(const TCharTable& in, const TCharTable& out) {
        m_inTable = &in;
        m_outTable = &out;
    }

    // Notifications: the information beep, and the cursor switched on or off.
    std::function<void()> OnBeep;
    std::function<void()> OnCursorVisibility;

private:
    // Line store and scrolling (TerminalScreen.cpp).
    TLine& LineAt(int row) { return m_store.At(row); }
    // The cursor's line: the row is never negative, but a shrunken screen can leave it at or
    // beyond Rows, which addresses the bottom row as GetLine does.
    TLine& CursorLine() { return m_store.At(m_row < m_rows ? m_row : m_rows - 1); }
    void ResizeStore(int rows, int backRows);
    void ScrollUp();
    void ScrollDown();
    void LineFeed();
    void ReverseLineFeed();
    void CarriageReturn();
    void Tab();
    void Backspace();
    void Beep();
    int HistoryCapacity() const;
    void MarkCells(int row, int left, int right);
    void MarkAll() { m_changed.AllChanged = true; }
    void WriteRun(const uint8_t* data, size_t len);
    void WrapIfNeeded();
    void ClearLines(int from, int to, uint8_t attr);
    void CopyScreenToHistory();

    // Byte dispatch and escape collection (TerminalScreenEscape.cpp).
    void ControlChar(uint8_t ch);
    void BeginEscape() {
        m_escapeLen = 0;
        m_escaping = true;
    }
    void CollectEscape(uint8_t ch);
    const uint8_t* CollectParameters(const uint8_t* at, const uint8_t* end);
    void ProcessEscape(uint8_t final);
    void ProcessDesignator(uint8_t final);
    void SaveCursor();
    void RestoreCursor();

    // Control sequences, one handler per final character (TerminalScreenCsi.cpp).
    void ProcessCsi(uint8_t final);
    static constexpr int CsiTableSize = 128;
    using CsiTable = std::array<void (TScreen::*)(), CsiTableSize>;
    static const CsiTable& CsiHandlers();
    void CsiInsertChars();   // ICH  CSI n @
    void CsiCursorUp();      // CUU  CSI n A
    void CsiCursorDown();    // CUD  CSI n B
    void CsiCursorForward(); // CUF  CSI n C
    void CsiCursorBack();    // CUB  CSI n D
    void CsiCursorPos();     // CUP  CSI r ; c H  (and HVP  CSI r ; c f)
    void CsiEraseDisplay();  // ED   CSI n J
    void CsiEraseLine();     // EL   CSI K
    void CsiInsertLines();   // IL   CSI n L
    void CsiDeleteLines();   // DL   CSI n M
    void CsiDeleteChars();   // DCH  CSI n P
    void CsiScrollUp();      // SU   CSI S
    void CsiScrollRegion();  // DECSTBM  CSI t ; b r
    void CsiSaveCursor();    // SCOSC  CSI s
    void CsiRestoreCursor(); // SCORC  CSI u
    void CsiSetMode();       // DECSET  CSI ? n h
    void CsiResetMode();     // DECRST  CSI ? n l
    void EraseToEndOfLine();
    int FirstParam() const;
    int SecondParam(int missing) const;

    // Rendition, private modes and the SCO-style functions (TerminalScreenModes.cpp).
    void CsiGraphicRendition(); // SGR  CSI ... m
    void ApplySgr(int value);
    void SetPrivateMode(bool on);
    void CsiScoFunction(); // CSI p ; q I

    TLineStore m_store;
    int m_row = 0;
    int m_col = 0;
    int m_savedRow = -1;
    int m_savedCol = -1;
    int m_scrollTop = 0;
    int m_scrollBottom = 24;
    uint8_t m_attribute = TLine::DefaultAttr;
    bool m_forceHighBit = false;
    bool m_reverse = false;
    bool m_underline = false;
    int m_rows = 25;
    int m_cols = 80;
    int m_backRows = 0;
    int m_backEnd = 0;
    char m_escape[MaxEscapeLength] = {};
    int m_escapeLen = 0;
    bool m_escaping = false;
    bool m_cursorOff = false;
    bool m_cursorKeyMode = false;
    int m_literalCount = 0;
    bool m_scoFlag2 = false;
    const TCharTable* m_inTable = &CharTableA();
    const TCharTable* m_outTable = &CharTableA();
    char m_charSets[4] = {'B', 'B', 'B', 'B'};
    TChangedArea m_changed;
};
