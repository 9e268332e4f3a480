#pragma once

#include "terminal/screen/TerminalScreen.h"
#include "terminal/view/TerminalViewKeys.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

class QScrollBar;

enum TBorderStyle { bsNone, bsSingle };

// Which character set the font draws cell bytes in: code page 437 (an OEM font such as
// the default "Terminal") or the ANSI set, Windows-1252 (a font such as "Fixedsys").
enum TFontCharSet { fcsOem, fcsAnsi };

// A failed write to the terminal log.
class ETerminalLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The visible terminal: paints a TScreen's cells with the 16-colour palette inside margins,
// shows a scroll bar over the history and the cursor as a caret, logs what is displayed,
// and turns key strokes into characters (KeyPress) or function-key sequences (KeyBuffer)
// through one of three key tables.
//
// Extension points for a derived terminal (the telnet terminal):
//   - KeyPress(key): every typed character, after translation and OnKeyPress; override to
//     send it, calling the base first.
//   - KeyBuffer(buffer, len): every function-key sequence; the base fires OnKeyBuffer or
//     feeds the bytes to KeyPress one by one; override to send the sequence instead.
//   - mousePressEvent / mouseMoveEvent / mouseReleaseEvent: the base fires OnMouseDown /
//     OnMouseMove / OnMouseUp (and takes the focus on a left press); call it first.
//   - SetSelectionRect / SelectionRect: the outline drawn over the cells (top -1 = none).
// The view reads the screen only; nothing here touches a connection.
class TCustomTerminalView : public QWidget {
    Q_OBJECT

public:
    static constexpr int ScrollBarWidth = 16;
    static constexpr int MaxCols = TScreen::MaxCol; // 160
    static constexpr int MaxRows = 51;
    static constexpr int MaxBackRows = 1000;

    // Events; the first argument is always the sending view.
    using TKeyDownEvent =
        std::function<void(TCustomTerminalView* sender, int& virtKey, TShiftState& shift,
                           bool& shiftLock, uint8_t& scanCode, bool& ext)>;
    using TKeyBufferEvent =
        std::function<void(TCustomTerminalView* sender, const char* buffer, int len)>;
    using TKeyPressEvent = std::function<void(TCustomTerminalView* sender, char& key)>;
    using TMouseEvent = std::function<void(TCustomTerminalView* sender, Qt::MouseButton button,
                                           TShiftState shift, int x, int y)>;
    using TMouseMoveEvent =
        std::function<void(TCustomTerminalView* sender, TShiftState shift, int x, int y)>;
    using TNotifyEvent = std::function<void(TCustomTerminalView* sender)>;
    // Shows the key-definition box (caption, text); replaceable so tests see it.
    using TMessageBox = std::function<void(const QString& caption, const QString& text)>;

    explicit TCustomTerminalView(QWidget* parent = nullptr);
    ~TCustomTerminalView() override;

    // Output to the screen.
    void WriteChar(char ch);
    void WriteStr(std::string_view str);
    void WriteBuffer(const char* buffer, int len);
    void Clear();
    // Repaints what changed on the screen since the last call, and places the caret.
    void UpdateScreen();
    TScreen& Screen() { return *m_screen; }
    const TScreen& Screen() const { return *m_screen; }

    // Keyboard: a typed character (translated through the output table while the screen's
    // translate flag is clear, then OnKeyPress, then local echo), and a function-key sequence.
    virtual void KeyPress(char& key);
    virtual void KeyBuffer(const char* buffer, int len);

    // Properties (defaults in brackets).
    bool AutoRepaint() const { return m_autoRepaint; } // [true]
    void SetAutoRepaint(bool on) { m_autoRepaint = on; }
    QFont Font() const { return m_font; } // ["Terminal", 12 pt, fixed pitch]
    void SetFont(const QFont& font);
    TFontCharSet FontCharSet() const { return m_charSet; } // [fcsOem]
    void SetFontCharSet(TFontCharSet charSet);
    bool LocalEcho() const { return m_localEcho; } // [false]
    void SetLocalEcho(bool on) { m_localEcho = on; }
    bool AutoLF() const { return m_screen->AutoLF; } // [false]
    void SetAutoLF(bool on) { m_screen->AutoLF = on; }
    bool AutoCR() const { return m_screen->AutoCR; } // [false]
    void SetAutoCR(bool on) { m_screen->AutoCR = on; }
    bool Xlat() const { return !m_screen->TranslateInitial; } // [true]
    void SetXlat(bool on);
    bool MonoChrome() const { return m_monoChrome; } // [false]
    void SetMonoChrome(bool on);
    bool Log() const { return m_log.isOpen(); } // [false]
    void SetLog(bool on);
    QString LogFileName() const { return m_logFileName; } // ["TERMINAL.LOG"]
    void SetLogFileName(const QString& name) { m_logFileName = name; }
    int Rows() const { return m_screen->Rows(); } // [25]
    void SetRows(int rows);
    int Cols() const { return m_screen->Cols(); } // [80]
    void SetCols(int cols);
    int BackRows() const { return m_screen->BackRows(); } // [0]
    void SetBackRows(int backRows);
    TBackColors BackColor() const { return m_screen->BackColor; } // [vtsWhite]
    void SetBackColor(TBackColors colour);
    TScreenOptions Options() const { return m_screen->Options; } // [vtoBackColor]
    void SetOptions(TScreenOptions options);
    int LineHeight() const { return m_lineHeight; } // [font height]
    void SetLineHeight(int height);
    int CharWidth() const { return m_charWidth; } // [font's maximum character width]
    void SetCharWidth(int width);
    int FKeys() const { return m_fkeys; } // [1]
    void SetFKeys(int fkeys) { m_fkeys = fkeys; }
    int TopMargin() const { return m_topMargin; }       // [4]
    int LeftMargin() const { return m_leftMargin; }     // [6]
    int RightMargin() const { return m_rightMargin; }   // [6]
    int BottomMargin() const { return m_bottomMargin; } // [4]
    void SetTopMargin(int pixels);
    void SetLeftMargin(int pixels);
    void SetRightMargin(int pixels);
    void SetBottomMargin(int pixels);
    int MarginColor() const { return m_marginColor; } // [0]; -1: attribute div 15
    void SetMarginColor(int index);
    TBorderStyle BorderStyle() const { return m_borderStyle; } // [bsSingle]
    void SetBorderStyle(TBorderStyle style);

    // Geometry: the pixel rectangle of a screen cell (row in screen rows, history negative)
    // and the cell area's origin inside the widget.
    QRect CellRect(int row, int col) const;
    QPoint ClientOrigin() const;
    int FirstRow() const { return m_firstRow; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    // The caret: 2 pixels wide, drawn by the view at the cursor while focused, from 3 pixels
    // below the cell's top down to the cell's bottom (never into the next row, which the
    // cursor cell's repaint would not clear).
    bool CaretVisible() const { return m_caretCreated && m_caretShown && !m_screen->CursorOff(); }
    QRect CaretRect() const;

    // The selection outline (maintained by a derived view); Top -1 means none.
    struct TSelection {
        int Left = 0, Top = -1, Right = 0, Bottom = 0;
    };
    TSelection SelectionRect() const { return m_selection; }
    void SetSelectionRect(const TSelection& selection);

    // The fixed palette entry for an index 0..15.
    static QColor PaletteColor(int index);
    // Cells painted since construction (a repaint statistic).
    qint64 PaintedCells() const { return m_paintedCells; }

    TKeyDownEvent OnKeyDown;
    TKeyBufferEvent OnKeyBuffer;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;
    TMessageBox ShowMessage;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void MeasureFont();
    void UpdateScrollBar();
    void LayoutScrollBar();
    void ScrollBarMoved(int position);
    void CursorVisibilityChanged();
    void HideCaret();
    void ShowCaret();
    void InvalidateCells(int top, int left, int bottom, int right);
    void InvalidateCursorCell();
    void LogBytes(const char* bytes, int len);
    QRect CellsArea() const;
    // Painting (TerminalViewPaint.cpp).
    void PaintMargins(class QPainter& painter);
    void PaintCells(QPainter& painter, const QRect& dirty);
    int BaselineOffset() const;
    void PaintRow(QPainter& painter, int row, int firstCol, int lastCol);
    void PaintSelection(QPainter& painter);
    void PaintCaret(QPainter& painter);
    QColor Background(uint8_t attr) const;
    QColor Foreground(uint8_t attr) const;
    QChar Glyph(uint8_t byte) const;
    // Keyboard (TerminalViewKeyboard.cpp).
    bool HandleKeyDown(QKeyEvent& event);
    bool HandleVirtKey(int virtKey, TShiftState shift, bool shiftLock, uint8_t scanCode,
                       char& produced, bool& hasChar);
    void ShowKeyDefinition(uint8_t scanCode, TShiftState shift, bool ext);
    char ApplyDeadKeys(char ch);

    std::unique_ptr<TScreen> m_screen;
    QScrollBar* m_scrollBar = nullptr;
    QFont m_font;
    TFontCharSet m_charSet = fcsOem;
    int m_firstRow = 0;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_topMargin = 4;
    int m_leftMargin = 6;
    int m_rightMargin = 6;
    int m_bottomMargin = 4;
    int m_marginColor = 0;
    int m_fkeys = 1;
    bool m_autoRepaint = true;
    bool m_localEcho = false;
    bool m_monoChrome = false;
    TBorderStyle m_borderStyle = bsSingle;
    bool m_caretCreated = false;
    bool m_caretShown = false;
    bool m_deadCircumflex = false;
    bool m_deadDiaeresis = false;
    TSelection m_selection;
    QString m_logFileName = QStringLiteral("TERMINAL.LOG");
    QFile m_log;
    qint64 m_paintedCells = 0;
};

// The terminal view with its properties published; the telnet terminal derives from it.
class TTerminalView : public TCustomTerminalView {
    Q_OBJECT
    Q_PROPERTY(bool AutoRepaint READ AutoRepaint WRITE SetAutoRepaint)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool LocalEcho READ LocalEcho WRITE SetLocalEcho)
    Q_PROPERTY(bool AutoLF READ AutoLF WRITE SetAutoLF)
    Q_PROPERTY(bool AutoCR READ AutoCR WRITE SetAutoCR)
    Q_PROPERTY(bool Xlat READ Xlat WRITE SetXlat)
    Q_PROPERTY(bool MonoChrome READ MonoChrome WRITE SetMonoChrome)
    Q_PROPERTY(bool Log READ Log WRITE SetLog)
    Q_PROPERTY(QString LogFileName READ LogFileName WRITE SetLogFileName)
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(int Cols READ Cols WRITE SetCols)
    Q_PROPERTY(int BackRows READ BackRows WRITE SetBackRows)
    Q_PROPERTY(TBackColors BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(TScreenOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int LineHeight READ LineHeight WRITE SetLineHeight)
    Q_PROPERTY(int CharWidth READ CharWidth WRITE SetCharWidth)
    Q_PROPERTY(int FKeys READ FKeys WRITE SetFKeys)
    Q_PROPERTY(int TopMargin READ TopMargin WRITE SetTopMargin)
    Q_PROPERTY(int LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(int BottomMargin READ BottomMargin WRITE SetBottomMargin)
    Q_PROPERTY(int MarginColor READ MarginColor WRITE SetMarginColor)

public:
    explicit TTerminalView(QWidget* parent = nullptr)
        : TCustomTerminalView(parent) {}
};
