#include "terminal/screen/TerminalScreen.h"

#include <array>
#include <string_view>

// Byte dispatch: literal-count bypass, input translation, control characters, and the
// collection of ESC sequences into the escape buffer.

namespace {

constexpr uint8_t ESC = 27;

// What a byte can do inside an ESC sequence, one lookup per byte.
enum TEscapeClass : uint8_t {
    ecAloneFinal = 1 << 0, // 7 8 < = > D E H M: ends a sequence whose buffer is empty
    ecIntroducer = 1 << 1, // ( ) * + [: opens a sequence's buffer
    ecDesignator = 1 << 2, // ( ) * +: a buffer of just this takes any next byte as final
    ecParameter = 1 << 3,  // space 0-9 ; ?: continues a sequence
};

constexpr std::array<uint8_t, 256> MakeEscapeClasses() {
    std::array<uint8_t, 256> classes{};
    for (char c : std::string_view("78<=>DEHM"))
        classes[uint8_t(c)] |= ecAloneFinal;
    for (char c : std::string_view("()*+["))
        classes[uint8_t(c)] |= ecIntroducer;
    for (char c : std::string_view("()*+"))
        classes[uint8_t(c)] |= ecDesignator;
    for (char c : std::string_view(" ;?0123456789"))
        classes[uint8_t(c)] |= ecParameter;
    return classes;
}

constexpr std::array<uint8_t, 256> kEscapeClass = MakeEscapeClasses();

// The first byte at or after `from` that is a control character (below 32), or `end`.
const uint8_t* FindControl(const uint8_t* from, const uint8_t* end) {
    while (from < end && *from >= 32)
        ++from;
    return from;
}

} // namespace

void TScreen::Write(const char* data, size_t len) {
    // The same steps as WriteChar byte by byte, with the common cases taken in bulk: runs of
    // printable text go to WriteRun, and sequence bytes to the collector directly.
    const auto* at = reinterpret_cast<const uint8_t*>(data);
    const uint8_t* const end = at + len;
    while (at < end) {
        if (m_literalCount > 0 || Translate) {
            WriteChar(*at++);
        } else if (m_escaping) {
            at = CollectParameters(at, end);
            if (at < end)
                CollectEscape(*at++);
        } else if (*at >= 32) {
            const uint8_t* stop = FindControl(at + 1, end);
            WriteRun(at, size_t(stop - at));
            at = stop;
        } else if (*at == ESC) {
            ++at;
            BeginEscape();
        } else {
            ControlChar(*at++);
        }
    }
}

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
        BeginEscape();
        return;
    default:
        WriteLiteralChar(ch);
    }
}

const uint8_t* TScreen::CollectParameters(const uint8_t* at, const uint8_t* end) {
    // The commonest sequences, CSI ones, have their "[" and parameter bytes appended in one
    // go, short of the byte that would fill the buffer: CollectEscape takes that one and
    // abandons the sequence. Every other byte goes through CollectEscape.
    if (m_escapeLen == 0 && at < end && *at == '[')
        m_escape[m_escapeLen++] = char(*at++);
    if (m_escapeLen == 0 ||
        (m_escapeLen == 1 && (kEscapeClass[uint8_t(m_escape[0])] & ecDesignator)))
        return at;
    int length = m_escapeLen;
    while (at < end && (kEscapeClass[*at] & ecParameter) && length < MaxEscapeLength - 1)
        m_escape[length++] = char(*at++);
    m_escapeLen = length;
    return at;
}

void TScreen::CollectEscape(uint8_t ch) {
    const uint8_t cls = kEscapeClass[ch];
    bool append;
    if (m_escapeLen == 0)
        append = !(cls & ecAloneFinal) && (cls & (ecParameter | ecIntroducer));
    else if (m_escapeLen == 1 && (kEscapeClass[uint8_t(m_escape[0])] & ecDesignator))
        append = false; // ESC ( F and its kin: any byte is the final
    else
        append = cls & ecParameter;
    if (append) {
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
