#pragma once

#include "terminal/view/TerminalView.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

// A view laid out like the main window's terminals: fixed 8 x 15 cells, sized so that
// exactly `rows` rows and `cols` columns fit.
inline std::unique_ptr<TTerminalView> MakeView(int rows = 25, int cols = 80, int backRows = 0) {
    auto view = std::make_unique<TTerminalView>();
    view->SetCharWidth(8);
    view->SetLineHeight(15);
    view->SetRows(rows);
    view->SetCols(cols);
    view->SetBackRows(backRows);
    view->resize(2 + 6 + cols * 8 + 6 + TCustomTerminalView::ScrollBarWidth, 2 + 4 + rows * 15 + 4);
    return view;
}

// Shows the view and gives it the keyboard focus.
inline bool Focus(TTerminalView& view) {
    view.show();
    QApplication::setActiveWindow(&view);
    view.activateWindow();
    view.setFocus(Qt::OtherFocusReason);
    return QTest::qWaitForWindowActive(&view) && view.hasFocus();
}

inline QColor PixelAt(TTerminalView& view, QPoint at) {
    return view.grab().toImage().pixelColor(at);
}
