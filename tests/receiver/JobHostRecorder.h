#pragma once

// A job host for tests of the jobs without a window: it keeps every line, status, progress
// report and question, answers the questions from queues (No when a queue is empty), and
// cancels the job once a test's condition on a progress report holds.

#include "receiver/JobHost.h"

#include <QList>
#include <QStringList>
#include <functional>

class TJobHostRecorder : public TJobHost {
public:
    void Log(const QString& line) override { logs << line; }
    void Status(const QString& text) override { statuses << text; }
    void Progress(const TJobProgress& progress) override {
        reports << progress;
        if (onProgress)
            onProgress(progress);
        if (cancelWhen && cancelWhen(progress))
            cancelled = true;
    }

    bool AskYesNo(const QString& question, const QStringList& details = {}) override {
        yesNoQuestions << question;
        yesNoDetails << details;
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    TEachAnswer AskEach(const QString& question) override {
        eachQuestions << question;
        return eachAnswers.isEmpty() ? TEachAnswer::No : eachAnswers.takeFirst();
    }
    std::optional<int> Choose(const QString& question, const QStringList&) override {
        chooseQuestions << question;
        return std::nullopt;
    }
    bool Cancelled() override { return cancelled; }

    // What the job told and asked.
    QStringList logs;
    QStringList statuses;
    QList<TJobProgress> reports;
    QStringList yesNoQuestions;
    QList<QStringList> yesNoDetails;
    QStringList eachQuestions;
    QStringList chooseQuestions;

    // The answers, taken from the front.
    QList<bool> yesNoAnswers;
    QList<TEachAnswer> eachAnswers;

    // Called at every progress report (a test stops a server or changes a file there).
    std::function<void(const TJobProgress&)> onProgress;
    // Cancels the job from the first report it holds for.
    std::function<bool(const TJobProgress&)> cancelWhen;
    bool cancelled = false;
};
