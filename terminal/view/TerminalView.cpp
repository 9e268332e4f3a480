/*
 * A QWidget that shows a TScreen. Writes go to the log first, then to the screen model.
 * UpdateScreen turns the screen's changed area into repaint rectangles. Cell positions start at
 * ClientOrigin (a 1-pixel border for bsSingle), are offset by the margins and scrolled by
 * m_firstRow. UpdateScrollBar keeps m_firstRow within the range the vertical bar on the right edge
 * shows. Two flags govern the caret: m_caretCreated follows keyboard focus, and m_caretShown says
 * whether it is drawn. Writes hide it, and UpdateScreen shows it again. Mouse events are passed to
 * the owner's callbacks with a TShiftState, and each property setter stores its value and
 * repaints.
 */
#include "terminal/view/TerminalView.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <algorithm>

// Construction, properties, writing to the screen, repaint bookkeeping, caret, focus,
// scroll bar, mouse events and the log file.

namespace {

// The style hint and fixed pitch steer Qt's substitution toward a monospaced face when the named
// family is not installed.
QFont DefaultFont() {
    QFont font(QStringLiteral("Terminal"), 12);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// For a release event Qt's buttons() no longer includes the released button, so ssLeft and the
// others describe the buttons still held.
TShiftState MouseShift(const QMouseEvent& event) {
    TShiftState shift = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (event.modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    if (event.modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (event.buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (event.buttons() & Qt::RightButton)
        shift |= ssRight;
    if (event.buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

} // namespace

TCustomTerminalView::TCustomTerminalView(QWidget* parent)
    : QWidget(parent)
    , m_screen(std::make_unique<TScreen>())
    , m_font(DefaultFont()) {
    // Tells Qt the paint handler covers every pixel, so the background is not erased before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Move events arrive without a button held, so OnMouseMove also sees plain hovering.
    setMouseTracking(true);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &TCustomTerminalView::ScrollBarMoved);
    MeasureFont();
    m_screen->SetTables(CharTableA(), CharTableA());
    m_screen->OnCursorVisibility = [this] { CursorVisibilityChanged(); };
    m_screen->OnBeep = [] { QApplication::beep(); };
    ShowMessage = [this](const QString& caption, const QString& text) {
        QMessageBox::information(this, caption, text);
    };
    resize(250, 100);
    // The greeting is written to the screen directly, bypassing the log and the repaint path.
    m_screen->WriteStr("Terminal");
    m_screen->GotoXY(0, 1);
}

TCustomTerminalView::~TCustomTerminalView() {
    try {
        // A destructor must not throw, so a failure while writing <Close> or closing the log is
        // caught here.
        SetLog(false);
    } catch (const ETerminalLogError&) {
        // A log that cannot be closed cleanly is left as it is.
    }
}

// --- Writing -------------------------------------------------------------------------------

void TCustomTerminalView::WriteChar(char ch) {
    // The caret is hidden first so its cell repaints without it. The byte is logged before the
    // screen gets it, so a log failure throws before the screen changes.
    HideCaret();
    LogBytes(&ch, 1);
    m_screen->WriteChar(uint8_t(ch));
    // With auto-repaint off, changes build up in the screen's changed area until UpdateScreen is
    // called.
    if (m_autoRepaint)
        UpdateScreen();
}

void TCustomTerminalView::WriteStr(std::string_view str) {
    WriteBuffer(str.data(), int(str.size()));
}

void TCustomTerminalView::WriteBuffer(const char* buffer, int len) {
    if (len <= 0)
        return;
    HideCaret();
    LogBytes(buffer, len);
    m_screen->Write(buffer, size_t(len));
    if (m_autoRepaint)
        UpdateScreen();
}

void TCustomTerminalView::Clear() {
    m_screen->ClearScreen();
    UpdateScreen();
}

// The cursor cell is always invalidated, since the cursor may have moved. Clearing the changed
// area makes the next call cover only new changes, and the caret returns only when focused and the
// cursor is on.
void TCustomTerminalView::UpdateScreen() {
    const TChangedArea& changed = m_screen->ChangedArea();
    if (changed.AllChanged) {
        update();
    } else if (!changed.IsEmpty()) {
        InvalidateCells(changed.Top, changed.Left, changed.Bottom, changed.Right);
    }
    InvalidateCursorCell();
    m_screen->ClearChangedArea();
    if (m_caretCreated && !m_screen->CursorOff())
        ShowCaret();
}

// --- Geometry ------------------------------------------------------------------------------

QPoint TCustomTerminalView::ClientOrigin() const {
    // Only bsSingle takes a 1-pixel border, which shifts every cell and the scroll bar.
    const int border = m_borderStyle == bsSingle ? 1 : 0;
    return {border, border};
}

QRect TCustomTerminalView::CellsArea() const {
    const QPoint origin = ClientOrigin();
    return QRect(origin.x(), origin.y(), width() - 2 * origin.x() - ScrollBarWidth,
                 height() - 2 * origin.y());
}

QRect TCustomTerminalView::CellRect(int row, int col) const {
    const QPoint origin = ClientOrigin();
    // Rows are placed relative to m_firstRow: with border 1, top margin 0, line height 16 and
    // m_firstRow 10, row 12 starts at y = 1 + 2 * 16 = 33.
    return QRect(origin.x() + m_leftMargin + col * m_charWidth,
                 origin.y() + m_topMargin + (row - m_firstRow) * m_lineHeight, m_charWidth,
                 m_lineHeight);
}

QRect TCustomTerminalView::CaretRect() const {
    const QRect cell = CellRect(m_screen->Row(), m_screen->Col());
    // A bar 2 pixels wide, inset 2 and 3 pixels into the cell; line height 16 gives a height of
    // 13, never less than 1.
    return QRect(cell.left() + 2, cell.top() + 3, 2, std::max(m_lineHeight - 3, 1));
}

void TCustomTerminalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutScrollBar();
}

void TCustomTerminalView::LayoutScrollBar() {
    const QPoint origin = ClientOrigin();
    m_scrollBar->setGeometry(width() - origin.x() - ScrollBarWidth, origin.y(), ScrollBarWidth,
                             height() - 2 * origin.y());
    UpdateScrollBar();
}

// --- Scroll bar ----------------------------------------------------------------------------

void TCustomTerminalView::UpdateScrollBar() {
    // Example: 24 rows, 200 usable pixels and line height 16 give 12 visible rows and a range from
    // BackEndRow up to 12.
    const int rows = m_screen->Rows();
    const int usable = CellsArea().height() - m_topMargin - m_bottomMargin;
    const int visible = std::clamp(usable / std::max(m_lineHeight, 1), 0, rows);
    const int minimum = m_screen->BackEndRow();
    const int maximum = rows - visible;
    // std::max keeps the clamp bounds ordered when all rows fit and maximum falls below minimum.
    m_firstRow = std::clamp(m_firstRow, minimum, std::max(minimum, maximum));
    // Blocks valueChanged so that setting the range and value does not call ScrollBarMoved, which
    // would repaint and take focus.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(minimum, maximum);
    m_scrollBar->setValue(m_firstRow);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(std::max(visible, 1));
    m_scrollBar->setEnabled(minimum < maximum);
}

void TCustomTerminalView::ScrollBarMoved(int position) {
    m_firstRow = position;
    update();
    // Focus returns to the view so keys reach the terminal again after the bar is used.
    setFocus(Qt::OtherFocusReason);
}

// --- Caret and focus -----------------------------------------------------------------------

void TCustomTerminalView::InvalidateCells(int top, int left, int bottom, int right) {
    // Covers from the top-left of the first cell to the bottom-right of the last, clipped to the
    // cells area so the scroll bar is never invalidated.
    QRect pixels(CellRect(top, left).topLeft(), CellRect(bottom, right).bottomRight());
    if (left == 0)
        pixels.setLeft(CellsArea().left()); // column 0 is painted out to the left edge
    update(pixels & CellsArea());
}

void TCustomTerminalView::InvalidateCursorCell() {
    InvalidateCells(m_screen->Row(), m_screen->Col(), m_screen->Row(), m_screen->Col());
}

void TCustomTerminalView::HideCaret() {
    // Only a drawn caret needs its cell repainted.
    if (!m_caretShown)
        return;
    m_caretShown = false;
    InvalidateCursorCell();
}

void TCustomTerminalView::ShowCaret() {
    m_caretShown = true;
    InvalidateCursorCell();
}

// Called by the screen when its cursor is switched on or off; the caret is only shown while the
// view holds focus.
void TCustomTerminalView::CursorVisibilityChanged() {
    if (m_screen->CursorOff())
        HideCaret();
    else if (m_screen->Focused && m_caretCreated)
        ShowCaret();
}

void TCustomTerminalView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_screen->Focused = true;
    m_caretCreated = true;
    if (!m_screen->CursorOff())
        ShowCaret();
}

void TCustomTerminalView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_screen->Focused = false;
    HideCaret();
    m_caretCreated = false;
}

bool TCustomTerminalView::focusNextPrevChild(bool) {
    return false; // Tab and Shift+Tab are keys for the host, not focus moves
}

// --- Mouse ---------------------------------------------------------------------------------

void TCustomTerminalView::mousePressEvent(QMouseEvent* event) {
    // Only the left button takes focus; the other buttons are just reported.
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    if (OnMouseDown) {
        const QPoint at = event->position().toPoint();
        OnMouseDown(this, event->button(), MouseShift(*event), at.x(), at.y());
    }
}

void TCustomTerminalView::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) {
        const QPoint at = event->position().toPoint();
        OnMouseMove(this, MouseShift(*event), at.x(), at.y());
    }
}

void TCustomTerminalView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), MouseShift(*event), at.x(), at.y());
    // A release outside the widget after a press inside it is not a click.
    if (OnClick && event->button() == Qt::LeftButton && rect().contains(at))
        OnClick(this);
}

// --- Properties ----------------------------------------------------------------------------

void TCustomTerminalView::MeasureFont() {
    const QFontMetrics metrics(m_font);
    // Both sizes are at least 1 pixel, so the cell arithmetic never works with a zero size.
    m_charWidth = std::max(metrics.maxWidth(), 1);
    m_lineHeight = std::max(metrics.height(), 1);
}

void TCustomTerminalView::SetFont(const QFont& font) {
    m_font = font;
    MeasureFont();
    UpdateScrollBar();
    update();
}

void TCustomTerminalView::SetFontCharSet(TFontCharSet charSet) {
    m_charSet = charSet;
    update();
}

void TCustomTerminalView::SetXlat(bool on) {
    m_screen->Translate = !on;
    m_screen->TranslateInitial = !on;
}

void TCustomTerminalView::SetMonoChrome(bool on) {
    m_monoChrome = on;
    update();
}

void TCustomTerminalView::SetRows(int rows) {
    // Out-of-range counts are clamped to 1..MaxRows. An unchanged count does nothing; any change
    // clears the screen.
    rows = std::clamp(rows, 1, MaxRows);
    if (rows == m_screen->Rows())
        return;
    m_screen->SetRowCount(rows);
    // The row count changes the scroll range, which a column change does not.
    UpdateScrollBar();
    Clear();
    update();
}

void TCustomTerminalView::SetCols(int cols) {
    cols = std::clamp(cols, 1, MaxCols);
    if (cols == m_screen->Cols())
        return;
    m_screen->SetColCount(cols);
    Clear();
    update();
}

void TCustomTerminalView::SetBackRows(int backRows) {
    m_screen->SetBackRowCount(std::clamp(backRows, 0, MaxBackRows));
    UpdateScrollBar();
    UpdateScreen();
}

void TCustomTerminalView::SetBackColor(TBackColors colour) {
    m_screen->BackColor = colour;
    update();
}

void TCustomTerminalView::SetOptions(TScreenOptions options) {
    m_screen->Options = options;
    update();
}

void TCustomTerminalView::SetLineHeight(int height) {
    // This overrides the font's height until the next SetFont measures it again.
    m_lineHeight = std::max(height, 1);
    UpdateScrollBar();
    update();
}

void TCustomTerminalView::SetCharWidth(int width) {
    m_charWidth = std::max(width, 1);
    update();
}

void TCustomTerminalView::SetTopMargin(int pixels) {
    m_topMargin = pixels;
    update();
}

void TCustomTerminalView::SetLeftMargin(int pixels) {
    m_leftMargin = pixels;
    update();
}

void TCustomTerminalView::SetRightMargin(int pixels) {
    m_rightMargin = pixels;
    update();
}

void TCustomTerminalView::SetBottomMargin(int pixels) {
    m_bottomMargin = pixels;
    update();
}

void TCustomTerminalView::SetMarginColor(int index) {
    m_marginColor = index;
    update();
}

void TCustomTerminalView::SetBorderStyle(TBorderStyle style) {
    m_borderStyle = style;
    // The border moves the client origin, so the scroll bar is laid out again.
    LayoutScrollBar();
    update();
}

void TCustomTerminalView::SetSelectionRect(const TSelection& selection) {
    m_selection = selection;
    update();
}

// --- Log -----------------------------------------------------------------------------------

void TCustomTerminalView::SetLog(bool on) {
    // Asking for the state the log is already in does nothing, so no second <Open> or <Close> is
    // written.
    if (on == m_log.isOpen())
        return;
    if (on) {
        m_log.setFileName(m_logFileName);
        // Appending to an existing log is tried first, truncating second; if both fail, an error
        // is thrown.
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append) &&
            !m_log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ETerminalLogError("Cannot open log file " + m_logFileName.toStdString() + ": " +
                                    m_log.errorString().toStdString());
        try {
            LogBytes("<Open>", 6);
        } catch (const ETerminalLogError&) {
            m_log.close(); // a log that cannot take its first line is not left half open
            throw;
        }
        return;
    }
    // The guard closes the file even when writing <Close> throws, so the log always ends up
    // closed.
    const auto close = qScopeGuard([this] { m_log.close(); });
    LogBytes("<Close>", 7);
}

void TCustomTerminalView::LogBytes(const char* bytes, int len) {
    if (!m_log.isOpen())
        return;
    // A short write or a failed flush throws; flushing on each write keeps the file up to date
    // with the screen.
    if (m_log.write(bytes, len) != len || !m_log.flush())
        throw ETerminalLogError("Write to log file " + m_logFileName.toStdString() +
                                " failed: " + m_log.errorString().toStdString());
}
