#pragma once

// Shell command lines typed on the receiver: a file name made into one shell word, and a
// command followed by an echo of its exit status inside a marker, which the received data is
// then scanned for, and the log line an exit status gives. Pure functions and a small
// scanner, no terminal.

#include <QByteArray>
#include <QString>
#include <optional>

namespace ShellCommand {

// The word as the receiver's shell gets it: unchanged when it holds only letters, digits and
// "._+-" (and is not empty), else in single quotes with each quote written '\''. So a file
// name with spaces, ";", "$", backquotes or quotes reaches the command as one argument and
// runs nothing.
QString QuoteWord(const QString& word);

// command + "; echo" of the exit status between "<vexo-exit:" and ">". The typed line, as
// the shell echoes it back, holds "$?" where the answer holds digits, so only the answer
// matches.
QString WithExitMarker(const QString& command);

// The line the shell prints before a command's output, and the command with it in front and
// the exit-status marker behind, so the output lies between the two markers. Typed, it reads
// "vexo-""begin", so no echo of the line (by the shell's line editor, or by the terminal
// driver before the line editor took over) is taken for it.
inline constexpr char kBeginMarker[] = "<vexo-begin>";
QString WithMarkers(const QString& command);

} // namespace ShellCommand

// What the log says about a command: the success text on exit status 0, else failure +
// " failed (exit status N)", or failure + " failed: no answer from the receiver".
QString OutcomeLine(std::optional<int> status, const QString& success, const QString& failure);

// Finds the first exit-status marker in host data that arrives in blocks of any size (a
// marker split over two blocks is found too).
class TExitMarkerScanner {
public:
    void Reset();
    void Feed(const char* data, int len);
    // The status once a marker was seen.
    std::optional<int> Status() const { return m_status; }

private:
    QByteArray m_tail; // the end of the data so far, long enough to hold a split marker
    std::optional<int> m_status;
};
