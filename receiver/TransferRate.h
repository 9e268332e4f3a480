#pragma once

// The speed of a running transfer and the time it still needs, as shown beside its
// percentage: "12.3 MB/s, 1:05 left". A megabyte is 1,000,000 bytes, as disks count them.

#include <QElapsedTimer>
#include <QString>

// `moved` bytes in `elapsedMs` milliseconds, `left` bytes still to go (negative: unknown).
// Nothing moved yet, or no time passed, gives an empty text: there is no speed to show.
QString TransferRateText(qint64 moved, qint64 elapsedMs, qint64 left);

class TTransferRate {
public:
    // How often the text is renewed: twice a second at least, and not so often that the
    // label's repaints slow the transfer down.
    static constexpr qint64 kRenewMs = 250;

    void Start();
    qint64 ElapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    // True when the text is due again since it was last taken.
    bool Due();

private:
    QElapsedTimer m_clock;
    qint64 m_lastShownMs = 0;
};
