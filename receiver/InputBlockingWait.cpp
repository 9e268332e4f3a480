#include "receiver/InputBlockingWait.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cmath>

namespace {

std::atomic<double> g_scale{1.0};
TWaitObserver g_observer;

// How often a conditional wait asks its condition when no event has ended the wait.
constexpr int kPollMilliseconds = 20;

int Scaled(int milliseconds) {
    const long scaled = std::lround(milliseconds * WaitScale());
    return scaled < 0 ? 0 : static_cast<int>(scaled);
}

} // namespace

void SetWaitScale(double factor) {
    g_scale = factor < 0 ? 0.0 : factor;
}

double WaitScale() {
    return g_scale;
}

void SetWaitObserver(TWaitObserver observer) {
    g_observer = std::move(observer);
}

void WaitBlockingInput(int milliseconds) {
    if (g_observer)
        g_observer(milliseconds);
    QEventLoop loop;
    QTimer::singleShot(Scaled(milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool WaitBlockingInputUntil(int limitMilliseconds, const std::function<bool()>& done) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto ask = [&] {
        if (done())
            loop.quit();
    };
    // Asked again each time the loop has handled what arrived and is about to sleep, so the
    // wait ends with the event that satisfied it rather than at the next poll; the poll stays
    // for conditions no event announces.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, ask);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, ask);
    limit.start(Scaled(limitMilliseconds));
    poll.start(kPollMilliseconds);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}
