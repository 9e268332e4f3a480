#include "terminal/screen/TerminalScreen.h"

#include <cstring>

// Byte dispatch: literal-count bypass, input translation, control characters, and the
// collection of ESC sequences into the escape buffer.

namespace {

constexpr uint8_t ESC = 27;

bool IsIn(uint8_t ch, const char* set) {
    return ch != 0 && std::strchr(set, ch) != nullptr;
}

// Characters that continue a sequence rather than end it.
bool IsParameterChar(uint8_t ch) {
    return ch == ' ' || ch == ';' || ch == '?' || (ch >= '0' && ch <= '9');
}

} // namespace

void TScreen::WriteChar(uint8_t ch) {
    if (m_literalCount > 0) {
        // CSI 1 ; n I: characters met while the remaining count is odd are written.
        if (m_literalCount % 2 == 1)
            WriteLiteralChar(ch);
        --m_literalCount;
        return;
    }
    if (Translate)
        ch = (*m_inTable)[ch];
    if (m_escaping)
        CollectEscape(ch);
    else
        ControlChar(ch);
}

void TScreen::ControlChar(uint8_t ch) {
    switch (ch) {
    case 0: // NUL
        return;
    case 7: // BEL
        Beep();
        return;
    case 8: // BS
        Backspace();
        return;
    case 9: // HT
        Tab();
        return;
    case 10: // LF
        LineFeed();
        if (AutoCR)
            m_col = 0;
        return;
    case 13: // CR
        CarriageReturn();
        return;
    case 14: // SO: line-drawing set
        SetTables(CharTableB(), CharTableB());
        return;
    case 15: // SI: normal set
        SetTables(CharTableA(), CharTableA());
        return;
    case ESC:
        m_escapeLen = 0;
        m_escaping = true;
        return;
    default:
        WriteLiteralChar(ch);
    }
}

void TScreen::CollectEscape(uint8_t ch) {
    const bool empty = m_escapeLen == 0;
    const bool designator = m_escapeLen == 1 && IsIn(uint8_t(m_escape[0]), "()*+");
    bool complete = (empty && IsIn(ch, "78<=>DEHM")) || designator;
    if (!complete && (IsParameterChar(ch) || (empty && IsIn(ch, "()*+[")))) {
        m_escape[m_escapeLen++] = char(ch);
        if (m_escapeLen >= MaxEscapeLength) {
            // Runaway sequence: give up on it; what follows is ordinary text.
            Beep();
            m_escapeLen = 0;
            m_escaping = false;
        }
        return;
    }
    ProcessEscape(ch);
    m_escapeLen = 0;
    m_escaping = false;
}

void TScreen::ProcessEscape(uint8_t final) {
    if (m_escapeLen == 0) {
        switch (final) {
        case '7': // DECSC
            SaveCursor();
            return;
        case '8': // DECRC
            RestoreCursor();
            return;
        case 'M': // RI
            ReverseLineFeed();
            return;
        case '<':
        case '=':
        case '>':
        case 'H':
        case 'D':
        case 'E':
            return;
        default: // unknown: the character is shown
            WriteLiteralChar(final);
            return;
        }
    }
    switch (m_escape[0]) {
    case '[':
        ProcessCsi(final);
        return;
    case '(':
    case ')':
    case '*':
    case '+':
        ProcessDesignator(final);
        return;
    default: // space, digits, ";" and "?" lead nowhere
        return;
    }
}

void TScreen::ProcessDesignator(uint8_t final) {
    // SCS: ESC ( F designates G0 (the only set in effect); ESC ) * + designate G1..G3.
    const int g = m_escape[0] == '(' ? 0 : m_escape[0] == ')' ? 1 : m_escape[0] == '*' ? 2 : 3;
    if (g > 0) {
        m_charSets[g] = char(final);
        return;
    }
    if (final != '0' && final != 'B')
        return;
    m_charSets[0] = char(final);
    const TCharTable& table = final == '0' ? CharTableB() : CharTableA();
    SetTables(table, table);
    Translate = TranslateInitial;
}

void TScreen::SaveCursor() {
    m_savedRow = m_row;
    m_savedCol = m_col;
}

void TScreen::RestoreCursor() {
    if (m_savedRow < 0 || m_savedCol < 0)
        GotoXY(0, 0);
    else
        GotoXY(m_savedCol, m_savedRow);
    m_savedRow = -1;
    m_savedCol = -1;
}
