#include "terminal/screen/TerminalScreen.h"

#include <algorithm>
#include <cstring>

// The line store, the cursor, scrolling and the writing of characters into cells.

namespace {

// The background bits of the first `cols` attributes replaced by a colour index, eight
// attributes to a machine word (a line enters the history at every scroll).
void PaintBackground(TLine& line, int cols, uint8_t colour) {
    constexpr uint64_t everyByte = 0x0101010101010101u;
    const auto background = static_cast<uint8_t>((colour & 7) << 4);
    const uint64_t backgroundWord = background * everyByte;
    uint8_t* att = line.Att.data();
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
        uint64_t word;
        std::memcpy(&word, att + c, sizeof word);
        word = (word & (0x8F * everyByte)) | backgroundWord;
        std::memcpy(att + c, &word, sizeof word);
    }
    for (; c < cols; ++c)
        att[c] = static_cast<uint8_t>((att[c] & 0x8F) | background);
}

// Cell copies and fills of any length without a library call for the short ones: the text
// between two escape sequences is mostly a word or two, where the call costs more than the
// copy. Two overlapping moves of the widest fitting word cover every length up to 16.
template <typename Word> void MoveOverlapping(uint8_t* dst, const uint8_t* src, size_t n) {
    Word head;
    Word tail;
    std::memcpy(&head, src, sizeof head);
    std::memcpy(&tail, src + n - sizeof tail, sizeof tail);
    std::memcpy(dst, &head, sizeof head);
    std::memcpy(dst + n - sizeof tail, &tail, sizeof tail);
}

void CopyCells(uint8_t* dst, const uint8_t* src, size_t n) {
    if (n > 16) {
        std::memcpy(dst, src, n);
    } else if (n >= 8) {
        MoveOverlapping<uint64_t>(dst, src, n);
    } else if (n >= 4) {
        MoveOverlapping<uint32_t>(dst, src, n);
    } else if (n > 0) {
        dst[0] = src[0];
        dst[n / 2] = src[n / 2];
        dst[n - 1] = src[n - 1];
    }
}

void FillCells(uint8_t* dst, uint8_t value, size_t n) {
    if (n > 16) {
        std::memset(dst, value, n);
        return;
    }
    uint8_t pattern[16];
    std::memset(pattern, value, sizeof pattern);
    CopyCells(dst, pattern, n);
}

} // namespace

TScreen::TScreen() {
    ResizeStore(m_rows, m_backRows);
}

TScreen::~TScreen() = default;

void TScreen::ResizeStore(int rows, int backRows) {
    m_store.Resize(rows, backRows);
    m_rows = rows;
    m_backRows = backRows;
}

int TScreen::HistoryCapacity() const {
    // The history keeps BackRows - 1 lines; a single back row cannot hold any.
    return m_backRows > 1 ? m_backRows - 1 : 0;
}

void TScreen::SetRowCount(int rows) {
    rows = std::clamp(rows, 1, MaxRows);
    ResizeStore(rows, m_backRows);
    m_scrollBottom = rows - 1;
    if (m_scrollTop > m_scrollBottom)
        m_scrollTop = 0;
    MarkAll();
}

void TScreen::SetBackRowCount(int backRows) {
    backRows = std::clamp(backRows, 0, MaxBackRows);
    ResizeStore(m_rows, backRows);
    m_backEnd = std::max(m_backEnd, -HistoryCapacity());
    MarkAll();
}

void TScreen::SetColCount(int cols) {
    m_cols = std::clamp(cols, 1, MaxCol);
    MarkAll();
}

TLine& TScreen::GetLine(int row) {
    return LineAt(std::clamp(row, -m_backRows, m_rows - 1));
}

const TLine& TScreen::GetLine(int row) const {
    return m_store.At(std::clamp(row, -m_backRows, m_rows - 1));
}

void TScreen::GotoXY(int col, int row) {
    m_col = std::clamp(col, 0, m_cols - 1);
    m_row = std::clamp(row, 0, m_rows - 1);
}

void TScreen::ClearScreen() {
    ClearLines(0, m_rows - 1, m_attribute);
    m_row = 0;
    m_col = 0;
    MarkAll();
}

void TScreen::ClearLines(int from, int to, uint8_t attr) {
    for (int r = std::max(from, 0); r <= to && r < m_rows; ++r)
        LineAt(r).Clear(attr);
}

void TScreen::MarkCells(int row, int left, int right) {
    m_changed.Extend(std::min(row, m_rows - 1), left, right);
}

void TScreen::Beep() {
    if (OnBeep)
        OnBeep();
}

// --- Scrolling -----------------------------------------------------------------------------

void TScreen::ScrollUp() {
    const int bottom = std::min(m_scrollBottom, m_rows - 1);
    const int top = std::min(m_scrollTop, bottom);
    const int cap = HistoryCapacity();
    if (cap > 0) {
        if (m_backEnd > -cap)
            --m_backEnd;
        // The history ages by one row and row `top` becomes its newest line; the line that
        // came round from the oldest end is recycled as the spare.
        m_store.AgeHistory(1);
        m_store.Swap(-1, top);
        if (Options & vtoBackColor)
            PaintBackground(LineAt(-1), m_cols, BackColor);
    }
    m_store.RotateScreen(top, top + 1, bottom + 1);
    LineAt(bottom).Clear(TLine::DefaultAttr);
    MarkAll();
}

void TScreen::ScrollDown() {
    const int bottom = std::min(m_scrollBottom, m_rows - 1);
    const int top = std::min(m_scrollTop, bottom);
    m_store.RotateScreen(top, bottom, bottom + 1);
    LineAt(top).Clear(TLine::DefaultAttr);
    MarkAll();
}

void TScreen::CopyScreenToHistory() {
    const int cap = HistoryCapacity();
    if (cap == 0 || m_backRows < m_rows)
        return;
    const int newEnd = std::max(m_backEnd - m_rows, -cap);
    // Existing history lines age by Rows rows; the rows that come round are overwritten.
    m_store.AgeHistory(m_rows);
    for (int r = 0; r < m_rows; ++r) {
        const int target = r - m_rows;
        if (target < newEnd)
            continue;
        const TLine& src = LineAt(r);
        TLine& dst = LineAt(target);
        dst.Clear(TLine::DefaultAttr);
        std::copy_n(src.Txt.begin(), m_cols, dst.Txt.begin());
        std::copy_n(src.Att.begin(), m_cols, dst.Att.begin());
        if (Options & vtoBackColor)
            PaintBackground(dst, m_cols, BackColor);
    }
    m_backEnd = newEnd;
}

// --- Cursor movement by control characters -------------------------------------------------

void TScreen::LineFeed() {
    if (m_row > m_scrollBottom) {
        // Below the scrolling region: move down to the last row, never scroll the region.
        m_row = std::min(m_row + 1, m_rows - 1);
        return;
    }
    if (++m_row > m_scrollBottom) {
        m_row = m_scrollBottom;
        ScrollUp();
    }
}

void TScreen::ReverseLineFeed() {
    if (m_row < m_scrollTop) {
        // Above the scrolling region: move up to row 0, never scroll the region.
        m_row = std::max(m_row - 1, 0);
        return;
    }
    if (--m_row < m_scrollTop) {
        m_row = m_scrollTop;
        ScrollDown();
    }
}

void TScreen::CarriageReturn() {
    m_col = 0;
    if (AutoLF)
        LineFeed();
}

void TScreen::Tab() {
    // Next multiple of 8, but never past the last cell of the line.
    m_col = std::min(MaxCol, (m_col / 8 + 1) * 8);
}

void TScreen::Backspace() {
    if (m_col > 0)
        --m_col;
}

// --- Writing characters --------------------------------------------------------------------

void TScreen::WrapIfNeeded() {
    if (m_col < m_cols || !AutoWrap)
        return;
    m_col = 0;
    if (++m_row >= m_rows) {
        m_row = m_rows - 1;
        ScrollUp();
    }
}

void TScreen::WriteLiteralChar(uint8_t ch) {
    WrapIfNeeded();
    if (m_forceHighBit)
        ch |= 0x80;
    TLine& line = CursorLine();
    line.Txt[size_t(m_col)] = ch;
    line.Att[size_t(m_col)] = m_attribute;
    MarkCells(m_row, m_col, m_col);
    if (m_col < MaxCol)
        ++m_col;
}

void TScreen::WriteRun(const uint8_t* data, size_t len) {
    // A run of printable bytes: copied into the line in blocks between wrap points.
    while (len > 0) {
        WrapIfNeeded();
        TLine& line = CursorLine();
        const int limit = AutoWrap ? m_cols : MaxCol;
        const size_t n = std::min(len, size_t(std::max(limit - m_col, 0)));
        uint8_t* txt = line.Txt.data() + m_col;
        if (m_forceHighBit) {
            for (size_t i = 0; i < n; ++i)
                txt[i] = data[i] | 0x80;
        } else {
            CopyCells(txt, data, n);
        }
        FillCells(line.Att.data() + m_col, m_attribute, n);
        if (n > 0)
            MarkCells(m_row, m_col, m_col + int(n) - 1);
        m_col += int(n);
        data += n;
        len -= n;
        if (len > 0 && !AutoWrap && m_col == MaxCol) {
            // The last cell takes every further character; only the final one remains.
            WriteLiteralChar(data[len - 1]);
            len = 0;
        }
    }
}
