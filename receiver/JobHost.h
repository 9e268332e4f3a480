#pragma once

// What a job tells its caller and asks of it. A job has no window: the window answers
// through dialogs, progress bars and its Information list, the command line through a prompt,
// a flag and a progress bar on the terminal. Every call comes on the thread the job runs on.

#include "receiver/EachAnswer.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Where a job stands in the bytes it moves: done of total (-1: not known) of the file it is
// at; offset bytes of it were there before (a resumed transfer), so the rate counts from them.
struct TJobProgress {
    QString file;
    qint64 done = 0;
    qint64 total = -1;
    qint64 offset = 0;
};

class TJobHost {
public:
    virtual ~TJobHost() = default;

    // A line for the log (the window's Information list, the command line's standard error).
    virtual void Log(const QString& line) = 0;
    // What the job is doing now, in a few words; empty when it is between steps.
    virtual void Status(const QString& text) = 0;
    virtual void Progress(const TJobProgress& progress) = 0;

    // A question with Yes and No; details are lines the user sees with it (which files
    // differ). False for No.
    virtual bool AskYesNo(const QString& question, const QStringList& details = {}) = 0;
    // A question asked for one of several things, with Yes to All and No to All.
    virtual TEachAnswer AskEach(const QString& question) = 0;
    // One of the choices, or nothing when the user gave up.
    virtual std::optional<int> Choose(const QString& question, const QStringList& choices) = 0;

    // True once the user asked the job to stop; a job looks at it between its steps and while
    // its bytes move.
    virtual bool Cancelled() = 0;
};
