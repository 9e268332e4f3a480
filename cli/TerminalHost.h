#pragma once

// What a job tells and asks, on the console. On a terminal (and without --quiet) the log
// lines go to standard error above one redrawn progress line; elsewhere nothing is shown, so
// a cron job's mail stays empty unless something failed. Questions are asked at a prompt when
// a person sits at the terminal. --yes answers Yes before any prompt (what was agreed to is
// still shown on a terminal); without it and without a person to ask, the safe answer is No,
// said on standard error.

#include "receiver/JobHost.h"
#include "receiver/TransferRate.h"

#include <QString>

class TTerminalHost : public TJobHost {
public:
    // show: log and progress are shown; yes: every yes/no question is answered Yes unasked.
    TTerminalHost(bool show, bool yes);
    ~TTerminalHost() override;

    void Log(const QString& line) override;
    void Status(const QString& text) override;
    void Progress(const TJobProgress& progress) override;
    bool AskYesNo(const QString& question, const QStringList& details = {}) override;
    TEachAnswer AskEach(const QString& question) override;
    std::optional<int> Choose(const QString& question, const QStringList& choices) override;
    bool Cancelled() override;

    // A question was answered No because nobody could be asked and --yes was not given.
    bool AnsweredForLackOfTerminal() const { return m_answeredNo; }
    // Removes the progress line, so what follows starts on a clean line.
    void ClearLine();
    // Ask at the prompt whatever --yes says; only when a person sits at the terminal
    // (Terminal::CanAsk).
    bool PromptYesNo(const QString& question, const QStringList& details);
    TEachAnswer PromptEach(const QString& question);

private:
    void Draw(const QString& text);
    // What the user typed at the prompt, lower case; empty at the end of the input.
    static QString Prompt(const QString& prompt);
    void SayUnasked(const QString& question, const QString& answer);
    void SayAnswered(const QString& question, const QStringList& details, const QString& answer);

    bool m_show;
    bool m_yes;
    bool m_answeredNo = false;
    bool m_lineShown = false;
    QString m_file;
    TTransferRate m_rate; // of the file moving now
};
