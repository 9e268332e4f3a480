#pragma once

// A job host for tests: keeps every log line, status text and progress report, answers No to
// every question and is never cancelled.

#include "receiver/JobHost.h"

#include <QList>

class TRecordingJobHost : public TJobHost {
public:
    void Log(const QString& line) override { lines << line; }
    void Status(const QString& text) override { statuses << text; }
    void Progress(const TJobProgress& progress) override { reports << progress; }
    bool AskYesNo(const QString&, const QStringList&) override { return false; }
    TEachAnswer AskEach(const QString&) override { return TEachAnswer::No; }
    std::optional<int> Choose(const QString&, const QStringList&) override { return {}; }
    bool Cancelled() override { return false; }

    QStringList lines;
    QStringList statuses;
    QList<TJobProgress> reports;
};
