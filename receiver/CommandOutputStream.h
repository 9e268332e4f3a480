#pragma once

// Follows the data of one shell command run between markers (ShellCommand::WithMarkers) and
// hands on what the command prints as it comes: from the line after the begin marker up to
// the exit-status marker, in the bytes the receiver sent. A piece at the end of a block that
// may be the start of the exit marker is held back until the next block tells. So a terminal
// can show a command's output live without the lines that carry the markers.

#include <QByteArray>
#include <functional>

class TCommandOutputStream {
public:
    using TSink = std::function<void(const QByteArray& bytes)>;

    explicit TCommandOutputStream(TSink sink);

    // A command was typed: its data follow.
    void Start();
    void Feed(const char* data, int len);
    // The command ended, or gave no answer in time: what is held back goes out.
    void Finish();

private:
    enum class TPhase { Idle, BeforeOutput, Output };
    void PassOutput();

    TSink m_sink;
    TPhase m_phase = TPhase::Idle;
    // Before the output: the end of the data so far, enough to hold the begin marker's line;
    // in the output: what is held back.
    QByteArray m_pending;
};
