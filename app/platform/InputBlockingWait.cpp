/*
 * Scales each requested wait by one process-wide factor, then runs a nested event loop that a
 * precise single-shot timer quits, with user input held back until then.
 */
#include "app/platform/InputBlockingWait.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cmath>

namespace {

std::atomic<double> g_scale{1.0};

} // namespace

void SetWaitScale(double factor) {
    // Negative factors clamp to zero, so every wait then ends on the next loop pass.
    g_scale = factor < 0 ? 0.0 : factor;
}

double WaitScale() {
    return g_scale;
}

void WaitBlockingInput(int milliseconds) {
    const int scaled = static_cast<int>(std::lround(milliseconds * WaitScale()));
    QEventLoop loop;
    QTimer::singleShot(scaled < 0 ? 0 : scaled, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
