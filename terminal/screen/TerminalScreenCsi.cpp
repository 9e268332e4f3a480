/*
 * Control sequences are dispatched through a 128-slot table of member pointers built at compile
 * time from a list of finals. ProcessCsi looks up the final and calls its handler, if there is
 * one. Each handler reads its parameters from the collected escape buffer, then edits the cursor
 * line, moves the cursor or rotates screen rows, and records the changed cells for the view.
 */
#include "terminal/screen/TerminalScreen.h"
#include "terminal/screen/TerminalScreenParams.h"

#include <algorithm>
#include <array>

// Control sequences (ESC [ ... final): one small handler per final character.

namespace {

using CsiHandler = void (TScreen::*)();

// One row of the list that the lookup table is built from.
struct CsiEntry {
    char final;
    CsiHandler handler;
};

} // namespace

// The handlers by final character, looked up in one step; finals not listed (T, n, >, g and
// all others) leave the screen as it is.
const TScreen::CsiTable& TScreen::CsiHandlers() {
    static constexpr CsiEntry entries[] = {
        {'@', &TScreen::CsiInsertChars},      {'A', &TScreen::CsiCursorUp},
        {'B', &TScreen::CsiCursorDown},       {'C', &TScreen::CsiCursorForward},
        {'D', &TScreen::CsiCursorBack},       {'H', &TScreen::CsiCursorPos},
        {'f', &TScreen::CsiCursorPos},        {'I', &TScreen::CsiScoFunction},
        {'J', &TScreen::CsiEraseDisplay},     {'K', &TScreen::CsiEraseLine},
        {'L', &TScreen::CsiInsertLines},      {'M', &TScreen::CsiDeleteLines},
        {'P', &TScreen::CsiDeleteChars},      {'S', &TScreen::CsiScrollUp},
        {'h', &TScreen::CsiSetMode},          {'l', &TScreen::CsiResetMode},
        {'m', &TScreen::CsiGraphicRendition}, {'r', &TScreen::CsiScrollRegion},
        {'s', &TScreen::CsiSaveCursor},       {'u', &TScreen::CsiRestoreCursor},
    };
    // Slots left unlisted stay null, and ProcessCsi skips them; every listed final is below 128,
    // so each index is in range.
    static constexpr CsiTable table = [] {
        CsiTable t{};
        for (const CsiEntry& entry : entries)
            t[uint8_t(entry.final)] = entry.handler;
        return t;
    }();
    return table;
}

void TScreen::ProcessCsi(uint8_t final) {
    // Finals of 128 and above fall outside the table and are ignored.
    if (final < CsiTableSize) {
        if (const CsiHandler handler = CsiHandlers()[final])
            (this->*handler)();
    }
}

int TScreen::FirstParam() const {
    return TParamReader(EscapeBuffer(), 1, MaxParam).Next();
}

// The second parameter counts only when a separator follows the first: "5;9" gives 9, while "5"
// gives `missing`.
int TScreen::SecondParam(int missing) const {
    TParamReader reader(EscapeBuffer(), 1, MaxParam);
    reader.Next();
    return reader.Separator() ? reader.Next() : missing;
}

// ICH - Insert Character
void TScreen::CsiInsertChars() {
    const int n = std::max(FirstParam(), 1);
    // When the insertion reaches the end of the shown line, the rest of the line is erased
    // instead: 80 columns, column 75 and n = 5 give 0. A cursor at or past the last column then
    // changes nothing.
    if (m_cols - m_col - n <= 0) {
        EraseToEndOfLine();
        return;
    }
    TLine& line = CursorLine();
    // Cells from the cursor shift right by n, and the last n shown cells are lost: column 10 and n
    // = 3 move cells 10..76 to 13..79. Cells beyond the shown columns are untouched.
    std::copy_backward(line.Txt.begin() + m_col, line.Txt.begin() + (m_cols - n),
                       line.Txt.begin() + m_cols);
    std::copy_backward(line.Att.begin() + m_col, line.Att.begin() + (m_cols - n),
                       line.Att.begin() + m_cols);
    std::fill_n(line.Txt.begin() + m_col, n, TLine::Blank);
    std::fill_n(line.Att.begin() + m_col, n, m_attribute);
    MarkCells(m_row, m_col, m_cols - 1);
}

// CUU - Cursor Up
void TScreen::CsiCursorUp() {
    // Moves at least one row and ignores the scrolling region.
    m_row = std::max(m_row - std::max(FirstParam(), 1), 0);
}

// CUD - Cursor Down
void TScreen::CsiCursorDown() {
    m_row = std::min(m_row + std::max(FirstParam(), 1), m_rows - 1);
}

// CUF - Cursor Forward
void TScreen::CsiCursorForward() {
    m_col += std::max(FirstParam(), 1);
    if (m_col < m_cols)
        return;
    if (AutoWrap) {
        // With wrapping, the excess carries onto the next row: 80 columns, column 78 and n = 5
        // give column 3 on the next row, capped at the last row.
        m_col = std::min(m_col - m_cols, m_cols - 1);
        m_row = std::min(m_row + 1, m_rows - 1);
    } else {
        m_col = m_cols - 1;
    }
}

// CUB - Cursor Backward
void TScreen::CsiCursorBack() {
    m_col = std::max(m_col - std::max(FirstParam(), 1), 0);
}

// CUP - Cursor Position (also HVP)
void TScreen::CsiCursorPos() {
    TParamReader reader(EscapeBuffer(), 1, MaxParam);
    const int row = reader.Next();
    const int col = reader.Separator() ? reader.Next() : 1;
    // Parameters are 1-based; GotoXY clamps a 0 or an oversized value. "5;10" puts the cursor at
    // column 9, row 4.
    GotoXY(col - 1, row - 1);
}

// ED - Erase in Display
void TScreen::CsiEraseDisplay() {
    // Clamped in case a shrunken screen left the cursor below the last row.
    const int row = std::min(m_row, m_rows - 1);
    switch (FirstParam()) {
    case 0: // cursor to end of screen
        m_attribute = TLine::DefaultAttr;
        EraseToEndOfLine();
        ClearLines(row + 1, m_rows - 1, TLine::DefaultAttr);
        if (row == 0) {
            MarkAll();
        } else {
            // Extend turns these two marks into one full-width rectangle from the cursor row to
            // the bottom.
            MarkCells(row, 0, m_cols - 1);
            MarkCells(m_rows - 1, 0, m_cols - 1);
        }
        return;
    case 1: // start of screen to cursor, cursor row in full
        ClearLines(0, row, m_attribute);
        MarkCells(0, 0, m_cols - 1);
        MarkCells(row, 0, m_cols - 1);
        return;
    case 2: // whole screen, cursor home
        if (Options & vtoCopyBackOnClear)
            CopyScreenToHistory();
        ClearScreen();
        return;
    default:
        return;
    }
}

// EL - Erase in Line (always cursor to end of line)
void TScreen::CsiEraseLine() {
    // Any parameter is ignored.
    EraseToEndOfLine();
}

void TScreen::EraseToEndOfLine() {
    if (m_col >= m_cols)
        return;
    TLine& line = CursorLine();
    std::fill(line.Txt.begin() + m_col, line.Txt.begin() + m_cols, TLine::Blank);
    std::fill(line.Att.begin() + m_col, line.Att.begin() + m_cols, m_attribute);
    MarkCells(m_row, m_col, m_cols - 1);
}

// IL - Insert Line
void TScreen::CsiInsertLines() {
    // A cursor below the region's bottom clears nothing, but the column still becomes 0.
    const int n = std::max(FirstParam(), 1);
    const int row = std::min(m_row, m_rows - 1);
    const int bottom = std::min(m_scrollBottom, m_rows - 1);
    m_col = 0;
    if (row + n <= bottom) {
        // The rotation brings the region's last n rows up to the cursor row, where they are
        // cleared: row 5, bottom 24 and n = 3 rotate rows 22..24 to 5..7 and push rows 5..21 down
        // to 8..24.
        m_store.RotateScreen(row, bottom + 1 - n, bottom + 1);
        ClearLines(row, row + n - 1, m_attribute);
    } else {
        ClearLines(row, bottom, m_attribute);
    }
    MarkAll();
}

// DL - Delete Line
void TScreen::CsiDeleteLines() {
    const int n = std::max(FirstParam(), 1);
    const int row = std::min(m_row, m_rows - 1);
    const int bottom = std::min(m_scrollBottom, m_rows - 1);
    MarkAll();
    m_col = 0;
    if (row + n <= bottom) {
        // The deleted rows are cleared first, then rotated to the region's bottom: row 5, n = 3
        // and bottom 24 move rows 8..24 up to 5..21.
        ClearLines(row, row + n - 1, TLine::DefaultAttr);
        m_store.RotateScreen(row, row + n, bottom + 1);
    } else {
        ClearLines(row, bottom, m_attribute);
    }
}

// DCH - Delete Character
void TScreen::CsiDeleteChars() {
    // n is capped at the cells left on the shown line, and it is zero or less when the cursor is
    // at or past the last column.
    const int n = std::min(std::max(FirstParam(), 1), m_cols - m_col);
    if (n <= 0)
        return;
    TLine& line = CursorLine();
    std::copy(line.Txt.begin() + m_col + n, line.Txt.begin() + m_cols, line.Txt.begin() + m_col);
    std::copy(line.Att.begin() + m_col + n, line.Att.begin() + m_cols, line.Att.begin() + m_col);
    std::fill(line.Txt.begin() + (m_cols - n), line.Txt.begin() + m_cols, TLine::Blank);
    std::fill(line.Att.begin() + (m_cols - n), line.Att.begin() + m_cols, TLine::DefaultAttr);
    MarkCells(m_row, m_col, m_cols - 1);
}

// SU - Scroll Up (always one line)
void TScreen::CsiScrollUp() {
    // Any parameter is ignored; this scrolls one line through the history path.
    ScrollUp();
}

// DECSTBM - Set Top and Bottom Margins
void TScreen::CsiScrollRegion() {
    const int t = FirstParam();
    // The region is reset first, so a pair that fails the check below leaves the full screen.
    m_scrollTop = 0;
    m_scrollBottom = m_rows - 1;
    if (t == 0)
        return;
    const int top = t - 1;
    // When the second parameter is missing, bottom is 0, which fails top < bottom: "3" alone keeps
    // the full screen, while "3;20" gives rows 2..19.
    const int bottom = SecondParam(1) - 1;
    if (0 <= top && top < bottom && bottom < m_rows) {
        m_scrollTop = top;
        m_scrollBottom = bottom;
    }
}

// SCOSC - Save Cursor
void TScreen::CsiSaveCursor() {
    SaveCursor();
}

// SCORC - Restore Cursor
void TScreen::CsiRestoreCursor() {
    RestoreCursor();
}

// DECSET - DEC private mode set
void TScreen::CsiSetMode() {
    SetPrivateMode(true);
}

// DECRST - DEC private mode reset
void TScreen::CsiResetMode() {
    SetPrivateMode(false);
}
