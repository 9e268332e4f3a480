#pragma once

// The recordings job's host for one run of "vexo-cli recordings": what the job tells goes to
// the terminal's host, and its two questions are answered as the command line says. Whether to
// continue a part left by a broken transfer: --continue, --restart, else a person at the
// terminal, else No (a download then starts again). Whether to replace what is there: a set
// started again replaces what its broken transfer left, --yes replaces, a person at the
// terminal answers (Yes to All and No to All hold for the rest of the run), and without one the
// answer is No. An answer nobody could be asked for is said on standard error.

#include "receiver/JobHost.h"

class TTerminalHost;

// How a part left by a broken transfer is taken up.
enum class TPartChoice { Ask, Continue, Restart };

class TRecordingsHost : public TJobHost {
public:
    // restartUnasked: a part nobody can be asked about is started again (a local part holds
    // nothing but the broken download); otherwise it is left, and replacing it is asked.
    TRecordingsHost(TTerminalHost& terminal, TPartChoice parts, bool yes, bool restartUnasked);

    // The job turns to the next set: the answers about the last one are forgotten.
    void BeginSet();
    // The set was not moved: replacing what is there was refused; Unasked: for want of a
    // terminal to ask on.
    bool Declined() const { return m_declined; }
    bool Unasked() const { return m_unasked; }

    void Log(const QString& line) override;
    void Status(const QString& text) override;
    void Progress(const TJobProgress& progress) override;
    std::optional<int> Choose(const QString& question, const QStringList& choices) override;
    bool Cancelled() override;
    // The job asks this only about a part: continue it?
    bool AskYesNo(const QString& question, const QStringList& details = {}) override;
    // Asked once a set: replace what is there?
    TEachAnswer AskEach(const QString& question) override;

private:
    TEachAnswer Declining(bool unasked);
    void SayUnasked(const QString& question, const QString& answer, const QString& hint);

    TTerminalHost& m_terminal;
    TPartChoice m_parts;
    bool m_yes;
    bool m_restartUnasked;
    std::optional<bool> m_all; // the person's "to all" answer of this run
    bool m_restarting = false; // this set starts again
    bool m_declined = false;
    bool m_unasked = false;
};
