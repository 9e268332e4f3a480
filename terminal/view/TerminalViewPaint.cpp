#include "terminal/view/TerminalView.h"
#include "terminal/view/TerminalViewGlyphs.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

// Painting: margins, the cells in runs of equal attribute, the selection outline, the caret.

namespace {

// The 16 fixed colours; entries 6 and 9 are deliberately not the usual cyan and light red.
constexpr QRgb kPalette[16] = {
    qRgb(0, 0, 0),     qRgb(168, 0, 0),    qRgb(0, 168, 0),    qRgb(168, 168, 0),
    qRgb(0, 0, 168),   qRgb(168, 0, 168),  qRgb(0, 112, 216),  qRgb(200, 200, 200),
    qRgb(84, 84, 84),  qRgb(255, 84, 212), qRgb(84, 255, 84),  qRgb(255, 255, 84),
    qRgb(84, 84, 255), qRgb(255, 84, 255), qRgb(84, 255, 255), qRgb(255, 255, 255),
};

} // namespace

QColor TCustomTerminalView::PaletteColor(int index) {
    return QColor(kPalette[index & 15]);
}

QColor TCustomTerminalView::Background(uint8_t attr) const {
    if (m_monoChrome)
        return attr >= 15 ? QColor(127, 127, 127) : QColor(Qt::white);
    return PaletteColor(attr / 16); // the blink bit paints as a bright background
}

QColor TCustomTerminalView::Foreground(uint8_t attr) const {
    if (m_monoChrome)
        return attr % 16 != 0 ? QColor(Qt::black) : QColor(Qt::white);
    return PaletteColor(attr % 16);
}

QChar TCustomTerminalView::Glyph(uint8_t byte) const {
    return CellGlyph(byte, m_charSet == fcsOem);
}

void TCustomTerminalView::paintEvent(QPaintEvent* event) {
    UpdateScrollBar();
    if (event->region().isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (m_borderStyle == bsSingle) {
        painter.setPen(QColor(127, 127, 127));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setClipRect(CellsArea(), Qt::IntersectClip);
    PaintMargins(painter);
    painter.setFont(m_font);
    // Only the cells under the invalidated rectangles are drawn.
    for (const QRect& dirty : event->region())
        PaintCells(painter, dirty);
    PaintSelection(painter);
    PaintCaret(painter);
}

void TCustomTerminalView::PaintCells(QPainter& painter, const QRect& dirty) {
    const QRect area = CellsArea();
    const int cols = m_screen->Cols();
    const int left = area.left() + m_leftMargin;
    const int firstCol = std::clamp((dirty.left() - left) / m_charWidth, 0, cols - 1);
    const int lastCol = std::clamp((dirty.right() - left) / m_charWidth, 0, cols - 1);
    for (int row = m_firstRow; row < m_screen->Rows(); ++row) {
        const QRect cells = CellRect(row, 0);
        if (cells.top() >= area.bottom() + 1 - m_bottomMargin || cells.top() > dirty.bottom())
            break;
        if (cells.bottom() >= dirty.top())
            PaintRow(painter, row, firstCol, lastCol);
    }
}

void TCustomTerminalView::PaintMargins(QPainter& painter) {
    QColor colour(Qt::white);
    if (!m_monoChrome) {
        const int index = m_marginColor == -1 ? m_screen->Attribute() / 15 : m_marginColor;
        colour = PaletteColor(((index % 16) + 16) % 16);
    }
    const QRect area = CellsArea();
    const int cellsRight = area.left() + m_leftMargin + m_screen->Cols() * m_charWidth;
    const int cellsBottom = CellRect(m_screen->Rows(), 0).top();
    painter.fillRect(QRect(area.left(), area.top(), area.width(), m_topMargin), colour);
    if (m_screen->Rows() - m_firstRow <= 50)
        painter.fillRect(
            QRect(area.left(), cellsBottom, area.width(), area.bottom() + 1 - cellsBottom), colour);
    painter.fillRect(QRect(cellsRight, area.top(), area.right() + 1 - cellsRight, area.height()),
                     colour);
}

int TCustomTerminalView::BaselineOffset() const {
    // Centred in the cell; a font taller than the cell loses the top of its ascent (mostly
    // accent room) rather than its descenders.
    const QFontMetrics metrics(m_font);
    const int centred = metrics.ascent() + std::max(0, (m_lineHeight - metrics.height()) / 2);
    return std::min(centred, m_lineHeight - metrics.descent());
}

void TCustomTerminalView::PaintRow(QPainter& painter, int row, int firstCol, int lastCol) {
    const TLine& line = m_screen->GetLine(row);
    const int baselineOffset = BaselineOffset();
    const QPoint origin = ClientOrigin();
    // Every glyph stays inside its own cell: a font taller or wider than the cell would
    // otherwise leave pixels in neighbouring cells that only a repaint of those clears.
    const QFontMetrics metrics(m_font);
    const bool clipEachCell = metrics.maxWidth() > m_charWidth;
    const QRect band = CellRect(row, 0);
    painter.save();
    painter.setClipRect(QRect(origin.x(), band.top(), width(), band.height()), Qt::IntersectClip);
    int start = firstCol;
    while (start <= lastCol) {
        // One run of equal attribute: colours are set once for all its cells.
        const uint8_t attr = line.Att[size_t(start)];
        int end = start;
        while (end + 1 <= lastCol && line.Att[size_t(end + 1)] == attr)
            ++end;
        QRect run = CellRect(row, start).united(CellRect(row, end));
        if (start == 0)
            run.setLeft(origin.x()); // column 0 reaches the left edge
        painter.fillRect(run, Background(attr));
        painter.setPen(Foreground(attr));
        for (int col = start; col <= end; ++col) {
            const uint8_t byte = line.Txt[size_t(col)];
            if (byte == TLine::Blank)
                continue;
            const QRect cell = CellRect(row, col);
            if (clipEachCell) {
                painter.save();
                painter.setClipRect(cell, Qt::IntersectClip);
            }
            painter.drawText(QPoint(cell.left(), cell.top() + baselineOffset),
                             QString(Glyph(byte)));
            if (clipEachCell)
                painter.restore();
        }
        m_paintedCells += end - start + 1;
        start = end + 1;
    }
    painter.restore();
}

void TCustomTerminalView::PaintSelection(QPainter& painter) {
    if (m_selection.Top == -1)
        return;
    const QRect outline(QPoint(m_selection.Left, m_selection.Top),
                        QPoint(m_selection.Right, m_selection.Bottom));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawRect(outline);
    painter.setPen(Qt::white);
    painter.drawRect(outline.adjusted(-1, -1, 1, 1));
}

void TCustomTerminalView::PaintCaret(QPainter& painter) {
    if (!CaretVisible())
        return;
    const uint8_t attr = m_screen->GetLine(m_screen->Row()).Att[size_t(m_screen->Col())];
    QColor colour = Foreground(attr);
    if (colour == Background(attr)) // concealed text: the caret must still show
        colour = QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    painter.fillRect(CaretRect(), colour);
}
