#pragma once

// A job's host for tests without a window: it records what the job tells (log lines,
// statuses, progress reports) and every question it asks, and answers the questions from
// queues the test fills. A question with no answer queued is counted and answered No (or
// with nothing chosen), so a test sees a question it did not expect.

#include "receiver/JobHost.h"

#include <QList>
#include <QQueue>
#include <functional>

class TRecordingJobHost : public TJobHost {
public:
    QStringList log;
    QStringList statuses;
    QList<TJobProgress> progress;
    QStringList questions;      // every question, in the order asked
    QList<QStringList> details; // the lines asked about with each yes/no question
    QQueue<bool> yesNoAnswers;
    QQueue<TEachAnswer> eachAnswers;
    QQueue<std::optional<int>> choiceAnswers;
    int unanswered = 0;     // questions asked with no answer queued
    bool cancelled = false; // what Cancelled answers
    // Called with each progress report after it is recorded (a test acts mid-transfer).
    std::function<void(const TJobProgress&)> onProgress;

    void Log(const QString& line) override { log << line; }
    void Status(const QString& text) override { statuses << text; }
    void Progress(const TJobProgress& report) override {
        progress << report;
        if (onProgress)
            onProgress(report);
    }

    bool AskYesNo(const QString& question, const QStringList& lines = {}) override {
        questions << question;
        details << lines;
        return Answer(yesNoAnswers, false);
    }
    TEachAnswer AskEach(const QString& question) override {
        questions << question;
        return Answer(eachAnswers, TEachAnswer::No);
    }
    std::optional<int> Choose(const QString& question, const QStringList& choices) override {
        questions << question + QStringLiteral(" [") + choices.join(QStringLiteral(" | ")) + u']';
        return Answer(choiceAnswers, std::optional<int>());
    }
    bool Cancelled() override { return cancelled; }

    // The files whose transfer ended (done reached total), in order, each once.
    QStringList EndedFiles() const {
        QStringList files;
        for (const TJobProgress& report : progress) {
            const bool ended = report.total >= 0 && report.done >= report.total;
            if (ended && (files.isEmpty() || files.last() != report.file))
                files << report.file;
        }
        return files;
    }

private:
    template <typename T> T Answer(QQueue<T>& queue, T none) {
        if (!queue.isEmpty())
            return queue.dequeue();
        ++unanswered;
        return none;
    }
};
