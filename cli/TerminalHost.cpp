/*
 * Reports a job on standard error and answers its questions from the keyboard. Log, Status and
 * Progress write only when m_show is set. The progress line is one line overwritten in place, and
 * m_lineShown tracks it so that every other write clears it first. A question is answered by --yes
 * first, with the question still echoed. Otherwise the person is prompted when Terminal::CanAsk(),
 * and failing that a No is given, said on standard error and recorded in m_answeredNo. Cancelled()
 * reports the Ctrl-C flag set by Terminal.
 */
#include "cli/TerminalHost.h"

#include "cli/ProgressLine.h"
#include "cli/Terminal.h"

TTerminalHost::TTerminalHost(bool show, bool yes)
    : m_show(show)
    , m_yes(yes) {}

TTerminalHost::~TTerminalHost() {
    // Leaves no half-drawn progress line behind when the host goes away.
    ClearLine();
}

void TTerminalHost::Log(const QString& line) {
    if (!m_show)
        return;
    ClearLine();
    Terminal::Write(stderr, line.trimmed() + QLatin1Char('\n'));
}

void TTerminalHost::Status(const QString& text) {
    if (!m_show)
        return;
    // An empty status clears the line instead of drawing a blank one.
    if (text.isEmpty())
        ClearLine();
    else
        Draw(text);
}

// Drawn a few times a second and once more at the end of each file.
void TTerminalHost::Progress(const TJobProgress& progress) {
    if (!m_show)
        return;
    // A new file restarts m_rate, so the elapsed time counts from this file's start.
    if (progress.file != m_file) {
        m_file = progress.file;
        m_rate.Start();
    }
    // Redraws are limited by m_rate.Due(), but the update with done equal to total is always
    // drawn, so each file ends on its final figures.
    if (m_rate.Due() || progress.done == progress.total)
        Draw(ProgressLineText(progress, m_rate.ElapsedMs(), Terminal::Width()));
}

void TTerminalHost::Draw(const QString& text) {
    // One column short of the width keeps the cursor from wrapping; at width 80, 79 characters are
    // kept. qMax keeps the count at 0 or above.
    const QString line = text.left(qMax(0, Terminal::Width() - 1));
    // The rest of a longer line before it is blanked out.
    Terminal::Write(stderr, QStringLiteral("\r\x1b[K") + line);
    m_lineShown = true;
}

void TTerminalHost::ClearLine() {
    if (!m_lineShown)
        return;
    Terminal::Write(stderr, QStringLiteral("\r\x1b[K"));
    m_lineShown = false;
}

QString TTerminalHost::Prompt(const QString& prompt) {
    Terminal::Write(stderr, prompt);
    // End of input becomes an empty answer, which every caller takes as No or as giving up.
    // Lowercasing lets "Y" count as "y".
    return Terminal::ReadLine().value_or(QString()).trimmed().toLower();
}

void TTerminalHost::SayUnasked(const QString& question, const QString& answer) {
    ClearLine();
    Terminal::Write(stderr, QStringLiteral("vexo-cli: %1 %2 (no terminal to ask on%3)\n")
                                .arg(question.trimmed(), answer,
                                     m_yes ? QStringLiteral(", --yes given")
                                           : QStringLiteral("; --yes answers Yes")));
}

// --yes answers before the prompt does: the question and its lines are still shown, so a
// person at the terminal sees what was agreed to.
bool TTerminalHost::AskYesNo(const QString& question, const QStringList& details) {
    if (m_yes) {
        SayAnswered(question, details, QStringLiteral("yes"));
        return true;
    }
    if (Terminal::CanAsk())
        return PromptYesNo(question, details);
    // Records that this No was given for lack of a terminal, not by a person.
    m_answeredNo = true;
    SayUnasked(question, QStringLiteral("No"));
    return false;
}

TEachAnswer TTerminalHost::AskEach(const QString& question) {
    if (m_yes) {
        SayAnswered(question, {}, QStringLiteral("yes to all"));
        // --yes answers every question of the run as Yes to All.
        return TEachAnswer::YesToAll;
    }
    if (Terminal::CanAsk())
        return PromptEach(question);
    m_answeredNo = true;
    SayUnasked(question, QStringLiteral("No to all"));
    return TEachAnswer::NoToAll;
}

void TTerminalHost::SayAnswered(const QString& question, const QStringList& details,
                                const QString& answer) {
    // Unlike SayUnasked, this stays silent when output is not shown.
    if (!m_show)
        return;
    ClearLine();
    for (const QString& line : details)
        Terminal::Write(stderr, QStringLiteral("  ") + line + QLatin1Char('\n'));
    Terminal::Write(stderr, question.trimmed() + QStringLiteral(" %1 (--yes)\n").arg(answer));
}

bool TTerminalHost::PromptYesNo(const QString& question, const QStringList& details) {
    ClearLine();
    for (const QString& line : details)
        Terminal::Write(stderr, QStringLiteral("  ") + line + QLatin1Char('\n'));
    const QString answer = Prompt(question.trimmed() + QStringLiteral(" [y/N] "));
    // Anything else, an empty line included, is No, the capital N in the prompt.
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

TEachAnswer TTerminalHost::PromptEach(const QString& question) {
    ClearLine();
    const QString answer =
        Prompt(question.trimmed() + QStringLiteral(" [y]es, [N]o, [a]ll, n[o]ne: "));
    if (answer == QLatin1String("y") || answer == QLatin1String("yes"))
        return TEachAnswer::Yes;
    if (answer == QLatin1String("a") || answer == QLatin1String("all"))
        return TEachAnswer::YesToAll;
    if (answer == QLatin1String("o") || answer == QLatin1String("none"))
        return TEachAnswer::NoToAll;
    // Unknown input and an empty line both count as No.
    return TEachAnswer::No;
}

// Without a terminal there is nobody to choose: the job hears that the user gave up.
std::optional<int> TTerminalHost::Choose(const QString& question, const QStringList& choices) {
    if (!Terminal::CanAsk()) {
        m_answeredNo = true;
        SayUnasked(question, QStringLiteral("not chosen"));
        return std::nullopt;
    }
    ClearLine();
    Terminal::Write(stderr, question.trimmed() + QLatin1Char('\n'));
    for (int i = 0; i < choices.size(); ++i)
        Terminal::Write(stderr, QStringLiteral("  %1) %2\n").arg(i + 1).arg(choices[i]));
    bool ok = false;
    // An empty or non-numeric answer fails toInt. With three choices, "2" returns index 1, and "0"
    // or "4" gives up.
    const int number = Prompt(QStringLiteral("Number (Enter gives up): ")).toInt(&ok);
    if (!ok || number < 1 || number > choices.size())
        return std::nullopt;
    return number - 1;
}

bool TTerminalHost::Cancelled() {
    return Terminal::Interrupted();
}
