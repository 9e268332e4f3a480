#pragma once

// Paces the redraws of a long handler. A backup fetches hundreds of small files, each with a
// few progress events; painting the panel synchronously at every one of them costs more than
// the transfers (a few milliseconds per paint against one or two per file on a local
// network). The handler still changes its controls at every event, and redraws them when the
// pace allows: at most once per interval, which is still faster than the eye follows.

#include <QElapsedTimer>

class TRedrawPacer {
public:
    explicit TRedrawPacer(int intervalMs = 25)
        : m_intervalMs(intervalMs) {}

    // True when no redraw happened within the interval; the interval then starts again.
    bool Due() {
        if (m_last.isValid() && m_last.elapsed() < m_intervalMs)
            return false;
        m_last.start();
        return true;
    }

private:
    int m_intervalMs;
    QElapsedTimer m_last; // invalid until the first redraw: the first is always due
};
