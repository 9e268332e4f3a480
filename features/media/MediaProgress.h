#pragma once

// What the media panel shows of the recordings job's transfers: the bar, the percentage, the
// speed and the time left, and the Cancel click passed back to the job. It feeds the window's
// job host (TWindowJobHost), which takes the job's lines, status and questions.
//
// The window keeps painting and Cancel can be clicked while a recording moves: the messages
// waiting (repaints, the Cancel click, the keep-alive) are handled at the progress reports and
// whenever the job asks whether to stop, every few milliseconds rather than at each of a
// transfer's 32 KiB pieces (thousands of times a second cost the transfer several per cent of
// its speed, and the eye sees no difference).

#include "features/common/RedrawPacer.h"
#include "receiver/JobHost.h"
#include "receiver/TransferRate.h"

class QLabel;
class QProgressBar;

class TMediaProgress {
public:
    TMediaProgress(QProgressBar* bar, QLabel* percentage, QLabel* rate);

    // A transfer's first report (nothing moved yet) starts the speed's clock; the report of
    // no file at its end takes the bar back to 0, while the text keeps the last percentage.
    void Show(const TJobProgress& progress);
    // What the job hears when it asks whether to stop.
    bool Cancelled();

    // A new job run: no cancel asked for yet.
    void BeginRun() { m_cancelRequested = false; }
    // "Cancel" was clicked: the job ends its transfer at its next report.
    void RequestCancel() { m_cancelRequested = true; }

private:
    void ShowPercentage(const TJobProgress& progress);
    void HandleMessages();

    QProgressBar* m_bar;
    QLabel* m_percentage;
    QLabel* m_rate;
    TTransferRate m_clock;
    TRedrawPacer m_messagePace{5};
    int m_shownPercentage = -1; // on the bar and in the text; -1 after a transfer's end
    bool m_cancelRequested = false;
};
