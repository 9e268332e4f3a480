#include "features/media/MediaJobHost.h"

#include "app/MainWindow.h"
#include "app/platform/Dialogs.h"
#include "features/common/TransferPercentage.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

TMediaJobHost::TMediaJobHost(TMainWindow& window, const TWidgets& widgets)
    : m_window(window)
    , m_widgets(widgets) {}

void TMediaJobHost::Log(const QString& line) {
    m_window.Log(line);
}

void TMediaJobHost::Status(const QString& text) {
    m_widgets.status->setText(text);
    m_widgets.status->repaint();
}

// A report runs at every write of a transfer: beyond the percentage, which changes a hundred
// times in all, it only reads the clock once, and the rest waits for the message pace. A
// transfer's first report (nothing moved yet) starts the speed's clock; the report of no file
// at its end takes the bar back to 0, while the text keeps the last percentage.
void TMediaJobHost::Progress(const TJobProgress& progress) {
    if (progress.file.isEmpty()) {
        m_widgets.bar->setValue(0);
        m_shownPercentage = -1;
        return;
    }
    if (progress.done == progress.offset) {
        m_rate.Start();
        m_widgets.rate->clear();
    }
    ShowPercentage(progress);
    if (!m_messagePace.Due())
        return;
    if (m_rate.Due()) {
        const qint64 left =
            progress.total >= 0 ? std::max<qint64>(progress.total - progress.done, 0) : -1;
        m_widgets.rate->setText(
            TransferRateText(progress.done - progress.offset, m_rate.ElapsedMs(), left));
    }
    TMainWindow::ProcessMessages();
}

void TMediaJobHost::ShowPercentage(const TJobProgress& progress) {
    const int percentage =
        TransferPercentage(progress.done, progress.total, m_widgets.bar->maximum());
    if (percentage == m_shownPercentage) // the text is built only when it changes
        return;
    m_widgets.bar->setValue(percentage);
    m_widgets.percentage->setText(QString::number(percentage) + QLatin1Char('%'));
    m_shownPercentage = percentage;
}

bool TMediaJobHost::AskYesNo(const QString& question, const QStringList& details) {
    return details.isEmpty() ? m_window.Dialogs().AskYesNo(question)
                             : m_window.Dialogs().AskYesNoAbout(question, details);
}

TEachAnswer TMediaJobHost::AskEach(const QString& question) {
    return m_window.Dialogs().AskEach(question);
}

std::optional<int> TMediaJobHost::Choose(const QString& question, const QStringList& choices) {
    TChoiceOptions options;
    options.text = question;
    options.items = choices;
    return m_window.Dialogs().Choose(options);
}

// The Cancel click is one of the messages waiting.
bool TMediaJobHost::Cancelled() {
    HandleMessages();
    return m_cancelRequested;
}

void TMediaJobHost::HandleMessages() {
    if (m_messagePace.Due())
        TMainWindow::ProcessMessages();
}
