/*
 * Formats a running transfer's speed and remaining time as text, and limits how often that text is
 * renewed. TransferRateText computes bytes per second from bytes moved and elapsed milliseconds,
 * then the time left at that speed; TTransferRate supplies the clock, and Due() returns true at
 * most once per kRenewMs after Start().
 */
#include "receiver/TransferRate.h"

namespace {

QString Duration(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    // Minutes within the hour: 3725 s gives "1:02:05", while 65 s gives "1:05", since minutes are
    // zero-padded only when hours are shown.
    const qint64 minutes = seconds / 60 % 60;
    const QString rest = QStringLiteral("%1:%2")
                             .arg(hours > 0 ? QString::number(minutes).rightJustified(2, '0')
                                            : QString::number(minutes))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + rest : rest;
}

} // namespace

QString TransferRateText(qint64 moved, qint64 elapsedMs, qint64 left) {
    if (moved <= 0 || elapsedMs <= 0)
        return {};
    const double bytesPerSecond = double(moved) * 1000.0 / double(elapsedMs);
    QString text = QStringLiteral("%1 MB/s").arg(bytesPerSecond / 1e6, 0, 'f', 1);
    if (left >= 0)
        text +=
            QStringLiteral(", %1 left").arg(Duration(qint64(double(left) / bytesPerSecond + 0.5)));
    return text;
}

void TTransferRate::Start() {
    m_clock.start();
    m_lastShownMs = 0;
}

bool TTransferRate::Due() {
    const qint64 now = ElapsedMs();
    if (now - m_lastShownMs < kRenewMs)
        return false;
    // Stamps this showing so that the next true comes no sooner than kRenewMs later.
    m_lastShownMs = now;
    return true;
}
