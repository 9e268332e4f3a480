/*
 * Passes the recordings job's log lines, status, progress, choices and cancel checks straight to
 * the terminal's host, and answers the job's two questions from the command-line choices. AskYesNo
 * settles a broken part and sets m_restarting, which AskEach reads so that a restarted set
 * replaces without asking. BeginSet must run before each set to clear the per-set flags. m_all is
 * never cleared, so a person's "to all" answer holds across sets. Declining records a refusal, and
 * whether nobody could be asked, for Declined() and Unasked().
 */
#include "cli/RecordingsHost.h"

#include "cli/Terminal.h"
#include "cli/TerminalHost.h"

TRecordingsHost::TRecordingsHost(TTerminalHost& terminal, TPartChoice parts, bool yes,
                                 bool restartUnasked)
    : m_terminal(terminal)
    , m_parts(parts)
    , m_yes(yes)
    , m_restartUnasked(restartUnasked) {}

// m_all is left alone here, so Yes to All or No to All outlives the set.
void TRecordingsHost::BeginSet() {
    m_restarting = false;
    m_declined = false;
    m_unasked = false;
}

void TRecordingsHost::Log(const QString& line) {
    m_terminal.Log(line);
}

void TRecordingsHost::Status(const QString& text) {
    m_terminal.Status(text);
}

void TRecordingsHost::Progress(const TJobProgress& progress) {
    m_terminal.Progress(progress);
}

std::optional<int> TRecordingsHost::Choose(const QString& question, const QStringList& choices) {
    return m_terminal.Choose(question, choices);
}

bool TRecordingsHost::Cancelled() {
    return m_terminal.Cancelled();
}

bool TRecordingsHost::AskYesNo(const QString& question, const QStringList& details) {
    if (m_parts == TPartChoice::Ask && Terminal::CanAsk()) {
        m_restarting = false; // a No is followed by the question about replacing
        return m_terminal.PromptYesNo(question, details);
    }
    const bool goOn = m_parts == TPartChoice::Continue;
    // Restart gives goOn false and m_restarting true, and Continue gives true and false. Ask with
    // no terminal and restartUnasked gives false and true, so the part is dropped and AskEach then
    // replaces without asking.
    m_restarting = m_parts == TPartChoice::Restart || (!goOn && m_restartUnasked);
    // Only Ask reports the answer as unasked, because Continue and Restart were given on the
    // command line.
    if (m_parts == TPartChoice::Ask)
        SayUnasked(question,
                   m_restarting ? QStringLiteral("No: started again") : QStringLiteral("No"),
                   QStringLiteral("--continue continues it"));
    return goOn;
}

TEachAnswer TRecordingsHost::AskEach(const QString& question) {
    // A restarted set replaces even after a remembered No to All, since its own broken transfer is
    // what is there.
    if (m_restarting || m_yes)
        return TEachAnswer::Yes;
    if (m_all)
        return *m_all ? TEachAnswer::Yes : Declining(false);
    // With no terminal, nothing is asked and the refusal is marked unasked.
    if (!Terminal::CanAsk()) {
        SayUnasked(question, QStringLiteral("No"), QStringLiteral("--yes replaces"));
        return Declining(true);
    }
    const TEachAnswer answer = m_terminal.PromptEach(question);
    // Only the "to all" answers are remembered, and the job only ever receives Yes or No.
    if (answer == TEachAnswer::YesToAll || answer == TEachAnswer::NoToAll)
        m_all = answer == TEachAnswer::YesToAll;
    const bool yes = answer == TEachAnswer::Yes || answer == TEachAnswer::YesToAll;
    return yes ? TEachAnswer::Yes : Declining(false);
}

TEachAnswer TRecordingsHost::Declining(bool unasked) {
    m_declined = true;
    m_unasked = unasked;
    return TEachAnswer::No;
}

// Said even with --quiet: a question answered for the user is never silent.
void TRecordingsHost::SayUnasked(const QString& question, const QString& answer,
                                 const QString& hint) {
    // The progress line is cleared first so the message starts on a clean line.
    m_terminal.ClearLine();
    Terminal::Write(stderr, QStringLiteral("vexo-cli: %1 %2 (no terminal to ask on; %3)\n")
                                .arg(question.trimmed(), answer, hint));
}
