/*
 * Wraps a coarse QTimer whose timeout re-emits Tick, so real ticks and Fire reach the same slots.
 */
#include "app/platform/PeriodicTimer.h"

TPeriodicTimer::TPeriodicTimer(int intervalMs, QObject* parent)
    : QObject(parent) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TPeriodicTimer::Tick);
}

void TPeriodicTimer::Start() {
    m_timer.start();
}
