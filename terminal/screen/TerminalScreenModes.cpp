#include "terminal/screen/TerminalScreen.h"
#include "terminal/screen/TerminalScreenParams.h"

#include <algorithm>

// Graphic rendition, DEC private modes and the SCO-style private functions.

void TScreen::CsiGraphicRendition() {
    const std::string_view b = EscapeBuffer();
    if (b.size() == 1) {
        m_attribute = TLine::DefaultAttr;
        m_reverse = false;
        return;
    }
    // Values are read left to right; spaces, ";" and "[" separate them. Any other
    // character (only a stray "?" can get here) is skipped like a separator.
    size_t pos = 1;
    while (pos < b.size()) {
        if (!TParamReader::IsDigit(b[pos])) {
            ++pos;
            continue;
        }
        int value = 0;
        for (; pos < b.size() && TParamReader::IsDigit(b[pos]); ++pos)
            value = std::min(value * 10 + (b[pos] - '0'), int(MaxParam));
        ApplySgr(value);
    }
    if (m_reverse) {
        // Reverse video swaps the colour fields at the end of every rendition sequence.
        const uint8_t fg = m_attribute & 0x07;
        const uint8_t bg = (m_attribute >> 4) & 0x07;
        m_attribute = static_cast<uint8_t>((m_attribute & 0x88) | (fg << 4) | bg);
    }
}

void TScreen::ApplySgr(int value) {
    if (value >= 30 && value <= 37) {
        m_attribute = static_cast<uint8_t>((m_attribute & 0xF8) | (value - 30));
        return;
    }
    if (value >= 40 && value <= 47) {
        m_attribute = static_cast<uint8_t>((m_attribute & 0x8F) | ((value - 40) << 4));
        return;
    }
    switch (value) {
    case 0: // reset
        m_attribute = TLine::DefaultAttr;
        m_reverse = false;
        m_underline = false;
        return;
    case 1: // bold: bright foreground
        m_attribute |= 0x08;
        return;
    case 4: // underline (recorded only)
        m_underline = true;
        return;
    case 5: // blink
        m_attribute |= 0x80;
        return;
    case 7: // reverse video
        m_reverse = true;
        return;
    case 8: // concealed: black on black
        m_attribute = 0;
        return;
    case 10: // primary font
        m_forceHighBit = false;
        return;
    case 12: // alternate font: high bit set on every character
        m_forceHighBit = true;
        return;
    case 22: // normal intensity
        m_attribute &= static_cast<uint8_t>(~0x08);
        return;
    case 27: // reverse off
        m_attribute = TLine::DefaultAttr;
        m_reverse = false;
        return;
    default:
        return;
    }
}

void TScreen::SetPrivateMode(bool on) {
    const std::string_view b = EscapeBuffer();
    if (b.size() < 2 || b[1] != '?')
        return;
    switch (TParamReader(b, 2, MaxParam).Next()) {
    case 1: // DECCKM (recorded only)
        m_cursorKeyMode = on;
        return;
    case 4: // accepted, no effect
        return;
    case 7: // DECAWM
        AutoWrap = on;
        return;
    case 25: // DECTCEM
        m_cursorOff = !on;
        if (OnCursorVisibility)
            OnCursorVisibility();
        return;
    default:
        return;
    }
}

// CSI p ; q I
void TScreen::CsiScoFunction() {
    TParamReader reader(EscapeBuffer(), 1, MaxParam);
    const int p = reader.Next();
    const bool hasQ = reader.Separator();
    const int q = hasQ ? reader.Next() : 0;
    switch (p) {
    case 0: // translation on
        Translate = true;
        return;
    case 1: // pass the next q characters through uninterpreted
        m_literalCount = hasQ ? q : 1;
        return;
    case 2:
        m_scoFlag2 = q != 0;
        return;
    case 4: // translation off
        Translate = false;
        return;
    default: // 3 reads further parameters to no effect
        return;
    }
}
