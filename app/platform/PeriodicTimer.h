#pragma once

// A timer that ticks at a fixed interval from Start on and is never stopped (the keep-alive).
// Fire() runs a tick at once, which is how tests drive it instead of waiting minutes.

#include <QObject>
#include <QTimer>

class TPeriodicTimer : public QObject {
    Q_OBJECT
public:
    TPeriodicTimer(int intervalMs, QObject* parent);

    void Start();
    int Interval() const { return m_timer.interval(); }
    bool IsActive() const { return m_timer.isActive(); }
    void Fire() { emit Tick(); }

signals:
    void Tick();

private:
    QTimer m_timer;
};
