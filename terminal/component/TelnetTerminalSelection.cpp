// The telnet terminal's selection rectangle: a left-button drag draws a dotted focus rectangle
// from the cell where the drag started to the cell under the pointer; on release a rectangle at
// least one cell wide and one row high becomes the view's selection outline. Nothing is copied.

#include "terminal/component/TelnetTerminal.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// The top-left pixel of the cell under a point. The point is first kept inside the control
// less the scroll-bar strip (where the pointer is confined while dragging), then to the cells.
QPoint TTelnetTerminal::CellCorner(const QPoint& pixel) const {
    const QPoint p(std::clamp(pixel.x(), 0, std::max(0, width() - ScrollBarWidth - 1)),
                   std::clamp(pixel.y(), 0, std::max(0, height() - 1)));
    const QRect first = CellRect(FirstRow(), 0);
    const int col = std::clamp((p.x() - first.left()) / std::max(CharWidth(), 1), 0, Cols() - 1);
    const int maxRow = std::max(0, Rows() - 1 - FirstRow());
    const int row = std::clamp((p.y() - first.top()) / std::max(LineHeight(), 1), 0, maxRow);
    return CellRect(row + FirstRow(), col).topLeft();
}

void TTelnetTerminal::ShowFocusRect(const QRect& rect) {
    m_focusRect = rect;
    m_focusRectShowing = true;
    update(rect.adjusted(-1, -1, 1, 1));
}

void TTelnetTerminal::EraseFocusRect() {
    if (!m_focusRectShowing)
        return;
    m_focusRectShowing = false;
    update(m_focusRect.adjusted(-1, -1, 1, 1));
}

void TTelnetTerminal::mousePressEvent(QMouseEvent* event) {
    TTerminalView::mousePressEvent(event);
    m_mousePressed = true;
    EraseFocusRect();
    TSelection selection = SelectionRect();
    if (selection.Top != -1) {
        selection.Top = -1;
        SetSelectionRect(selection); // repaints
    }
}

void TTelnetTerminal::mouseMoveEvent(QMouseEvent* event) {
    TTerminalView::mouseMoveEvent(event);
    if (!m_mousePressed)
        return;
    const QPoint at = event->position().toPoint();
    if (!m_mouseCaptured) {
        // Qt already sends every move to the pressed widget until the release (an implicit
        // grab), so capturing is only noted here.
        m_mouseCaptured = true;
        m_anchor = CellCorner(at);
        return;
    }
    if (at == m_anchor)
        return;
    EraseFocusRect();
    const QPoint corner = CellCorner(at);
    // Right and bottom edges are exclusive, as in the selection outline.
    ShowFocusRect(QRect(m_anchor.x(), m_anchor.y(), corner.x() + CharWidth() - m_anchor.x(),
                        corner.y() + LineHeight() + 4 - m_anchor.y()));
}

void TTelnetTerminal::mouseReleaseEvent(QMouseEvent* event) {
    TTerminalView::mouseReleaseEvent(event);
    m_mousePressed = false;
    m_mouseCaptured = false;
    if (!m_focusRectShowing)
        return;
    EraseFocusRect();
    TSelection selection{m_focusRect.left(), m_focusRect.top(),
                         m_focusRect.left() + m_focusRect.width(),
                         m_focusRect.top() + m_focusRect.height()};
    if (m_focusRect.width() < CharWidth() || m_focusRect.height() < LineHeight())
        selection.Top = -1;
    SetSelectionRect(selection);
}

void TTelnetTerminal::paintEvent(QPaintEvent* event) {
    TTerminalView::paintEvent(event);
    if (!m_focusRectShowing || m_focusRect.width() <= 0 || m_focusRect.height() <= 0)
        return;
    // A dotted outline that shows on every background: black dashes over white.
    QPainter painter(this);
    const QRect outline = m_focusRect.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(outline);
}
