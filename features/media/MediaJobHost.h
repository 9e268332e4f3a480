#pragma once

// The media panel's side of the recordings job (TJobHost): the job's lines go into the
// window's Information list, its status into the panel's status line, its progress onto the
// bar with the percentage, the speed and the time left, its questions into the window's boxes,
// and the Cancel button's click back to the job. The panel's own host until a host shared by
// all panels takes its place.
//
// The window keeps painting while the job runs: the messages waiting (repaints, the Cancel
// click, the keep-alive) are handled at the progress reports and whenever the job asks
// whether to stop, every few milliseconds rather than at each of a transfer's 32 KiB pieces.

#include "features/common/RedrawPacer.h"
#include "receiver/JobHost.h"
#include "receiver/TransferRate.h"

class QLabel;
class QProgressBar;
class TMainWindow;

class TMediaJobHost : public TJobHost {
public:
    // The panel's status line, and its bar, percentage and speed texts.
    struct TWidgets {
        QLabel* status = nullptr;
        QProgressBar* bar = nullptr;
        QLabel* percentage = nullptr;
        QLabel* rate = nullptr;
    };

    TMediaJobHost(TMainWindow& window, const TWidgets& widgets);

    void Log(const QString& line) override;
    void Status(const QString& text) override;
    void Progress(const TJobProgress& progress) override;
    bool AskYesNo(const QString& question, const QStringList& details = {}) override;
    TEachAnswer AskEach(const QString& question) override;
    std::optional<int> Choose(const QString& question, const QStringList& choices) override;
    bool Cancelled() override;

    // A new job run: no cancel asked for yet.
    void BeginRun() { m_cancelRequested = false; }
    // "Cancel" was clicked: the job ends its transfer at the next report.
    void RequestCancel() { m_cancelRequested = true; }

private:
    void ShowPercentage(const TJobProgress& progress);
    void HandleMessages();

    TMainWindow& m_window;
    TWidgets m_widgets;
    TTransferRate m_rate;
    TRedrawPacer m_messagePace{5};
    int m_shownPercentage = -1; // on the bar and in the text; -1 after a transfer's end
    bool m_cancelRequested = false;
};
