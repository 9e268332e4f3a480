// View repaint cost offscreen: the cells repainted after small writes (only the changed
// band should be), and the time of a full 80 x 25 repaint.

#include "StreamGenerator.h"
#include "terminal/view/TerminalView.h"

#include <QApplication>
#include <chrono>
#include <cstdio>

namespace {

// Events are processed before the write so that repaints still pending are not counted. They are
// processed again after the write so that the repaint it schedules is counted.
qint64 CellsPaintedBy(TTerminalView& view, const char* bytes) {
    QCoreApplication::processEvents();
    const qint64 before = view.PaintedCells();
    view.WriteStr(bytes);
    QCoreApplication::processEvents();
    return view.PaintedCells() - before;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TTerminalView view;
    view.SetCharWidth(8);
    view.SetLineHeight(15);
    // 80 columns of 8 pixels and 25 rows of 15 pixels, plus fixed margins and the scroll bar's
    // width.
    view.resize(2 + 6 + 80 * 8 + 6 + TCustomTerminalView::ScrollBarWidth, 2 + 4 + 25 * 15 + 4);
    view.show();
    view.setFocus();
    // Fills the screen with coloured text first, so the measured writes land on a screen that is
    // already full.
    view.WriteStr(GenerateStream(StreamKind::Colour, 6000));
    QCoreApplication::processEvents();

    std::printf("cells repainted after writing one character:   %lld\n",
                static_cast<long long>(CellsPaintedBy(view, "x")));
    std::printf("cells repainted after a 10-character word:     %lld\n",
                static_cast<long long>(CellsPaintedBy(view, "0123456789")));
    // Moving to row 25 first makes the line feed scroll the whole screen.
    std::printf("cells repainted after a line feed that scrolls: %lld\n",
                static_cast<long long>(CellsPaintedBy(view, "\x1b[25;1H\n")));

    constexpr int repaints = 300;
    const auto start = std::chrono::steady_clock::now();
    // repaint() paints at once instead of queuing a paint, so the loop times 300 complete paints.
    for (int i = 0; i < repaints; ++i)
        view.repaint();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("full 80x25 repaint: %.3f ms average over %d (frame budget 16 ms)\n",
                took.count() / repaints, repaints);
    return 0;
}
