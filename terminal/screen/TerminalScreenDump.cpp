/*
 * Renders a screen as text, one row at a time. RowText drops trailing blank cells and escapes each
 * byte that is not printable, and also the backslash, as \x plus two hex digits. Row adds the row
 * number and, if asked, the attribute runs. DumpScreen walks the history rows (from BackEndRow up
 * to -1) only when attributes are wanted, then the visible rows, then appends the cursor position.
 */
#include "terminal/screen/TerminalScreenDump.h"

#include "terminal/screen/TerminalScreen.h"

#include <cstdio>

namespace {

std::string Hex(int value) {
    char text[8];
    // Masking to 0xFF keeps the output at two hex digits whatever the int value, so it fits the
    // 8-byte buffer.
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

std::string AttributeRuns(const TLine& line, int cols) {
    std::string out = "   attr";
    int start = 0;
    // The loop runs to cols inclusive so that the run still open at the last column is written at
    // c == cols; attributes 7,7,0 over three columns give " 0-1=07 2-2=00".
    for (int c = 1; c <= cols; ++c) {
        if (c < cols && line.Att[size_t(c)] == line.Att[size_t(start)])
            continue;
        out += ' ' + std::to_string(start) + '-' + std::to_string(c - 1) + '=' +
               Hex(line.Att[size_t(start)]);
        start = c;
    }
    return out + '\n';
}

std::string Row(const TScreen& screen, int row, bool withAttributes) {
    const TLine& line = screen.GetLine(row);
    // Only rows 0..9 get a leading zero; history rows such as -3 are printed as "-3" with no
    // padding.
    std::string out = row < 10 && row >= 0 ? "0" : "";
    out += std::to_string(row) + '|' + RowText(screen, row) + "|\n";
    if (withAttributes)
        out += AttributeRuns(line, screen.Cols());
    return out;
}

} // namespace

std::string RowText(const TScreen& screen, int row) {
    const TLine& line = screen.GetLine(row);
    int end = screen.Cols();
    // An all-blank row trims to end == 0 and yields empty text.
    while (end > 0 && line.Txt[size_t(end - 1)] == TLine::Blank)
        --end;
    std::string text;
    for (int c = 0; c < end; ++c) {
        const uint8_t ch = line.Txt[size_t(c)];
        // The backslash is escaped too, so any "\x" in the output always starts an escape rather
        // than being literal text.
        if (ch >= 32 && ch < 127 && ch != '\\')
            text += char(ch);
        else
            text += "\\x" + Hex(ch);
    }
    return text;
}

std::string DumpScreen(const TScreen& screen, bool withAttributes) {
    std::string out;
    if (withAttributes) {
        for (int row = screen.BackEndRow(); row < 0; ++row)
            out += Row(screen, row, true);
    }
    for (int row = 0; row < screen.Rows(); ++row)
        out += Row(screen, row, withAttributes);
    out += "cursor " + std::to_string(screen.Row()) + ',' + std::to_string(screen.Col()) + '\n';
    return out;
}
