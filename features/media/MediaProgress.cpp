#include "features/media/MediaProgress.h"

#include "app/MainWindow.h"
#include "features/common/TransferPercentage.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

TMediaProgress::TMediaProgress(QProgressBar* bar, QLabel* percentage, QLabel* rate)
    : m_bar(bar)
    , m_percentage(percentage)
    , m_rate(rate) {}

// A report runs at every write of a transfer: beyond the percentage, which changes a hundred
// times in all, it only reads the clock once, and the rest waits for the message pace.
void TMediaProgress::Show(const TJobProgress& progress) {
    if (progress.file.isEmpty()) {
        m_bar->setValue(0);
        m_shownPercentage = -1;
        return;
    }
    if (progress.done == progress.offset) {
        m_clock.Start();
        m_rate->clear();
    }
    ShowPercentage(progress);
    if (!m_messagePace.Due())
        return;
    if (m_clock.Due()) {
        const qint64 left =
            progress.total >= 0 ? std::max<qint64>(progress.total - progress.done, 0) : -1;
        m_rate->setText(
            TransferRateText(progress.done - progress.offset, m_clock.ElapsedMs(), left));
    }
    TMainWindow::ProcessMessages();
}

void TMediaProgress::ShowPercentage(const TJobProgress& progress) {
    const int percentage = TransferPercentage(progress.done, progress.total, m_bar->maximum());
    if (percentage == m_shownPercentage) // the text is built only when it changes
        return;
    m_bar->setValue(percentage);
    m_percentage->setText(QString::number(percentage) + QLatin1Char('%'));
    m_shownPercentage = percentage;
}

// The Cancel click is one of the messages waiting.
bool TMediaProgress::Cancelled() {
    HandleMessages();
    return m_cancelRequested;
}

void TMediaProgress::HandleMessages() {
    if (m_messagePace.Due())
        TMainWindow::ProcessMessages();
}
