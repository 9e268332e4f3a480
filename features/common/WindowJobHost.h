#pragma once

// A job's host in the main window: its log lines go to the Information list, its status to
// the panel's status label, its progress to the panel, and its questions to the window's
// boxes. The window keeps painting while the job runs: the widgets the panel names are
// painted at a pace as the bytes move, and the window's messages run at a pace as the job
// logs and tells its status. The window gives no way to cancel a job unless the panel does.

#include "features/common/RedrawPacer.h"
#include "receiver/JobHost.h"

#include <QList>
#include <functional>

class QLabel;
class QWidget;
class TMainWindow;

// What of a panel shows its job.
struct TWindowJobView {
    QLabel* statusLabel = nullptr;                     // null: the status is not shown
    std::function<void(const TJobProgress&)> progress; // empty: the progress is not shown
    QList<QWidget*> painted; // painted as the bytes move (the lists, buttons, bar)
};

class TWindowJobHost : public TJobHost {
public:
    TWindowJobHost(TMainWindow& window, TWindowJobView view);

    // The object name and window title of the box Choose shows.
    void SetChoiceBox(QString objectName, QString title);
    // What Cancelled answers; empty: never cancelled.
    void SetCancelled(std::function<bool()> cancelled);

    void Log(const QString& line) override;
    void Status(const QString& text) override;
    void Progress(const TJobProgress& progress) override;
    bool AskYesNo(const QString& question, const QStringList& details = {}) override;
    TEachAnswer AskEach(const QString& question) override;
    std::optional<int> Choose(const QString& question, const QStringList& choices) override;
    bool Cancelled() override;

private:
    // Paints what is marked when the pace allows: in one pass of the window, with one flush
    // to the screen, instead of one synchronous paint and flush per widget.
    void Redraw();
    // Lets pending window messages run (repaints, the keep-alive timer) when the pace allows.
    void LetMessagesRun();

    TMainWindow& m_window;
    TWindowJobView m_view;
    QString m_choiceName;
    QString m_choiceTitle;
    std::function<bool()> m_cancelled;
    TRedrawPacer m_redrawPace;
    TRedrawPacer m_messagePace;
};
