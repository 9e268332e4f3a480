#pragma once

// Reads one FTP reply as a list of lines: blank lines skipped, continuation lines gathered
// until the end line. The line source is a function so the reader works on any transport.

#include <QString>
#include <QStringList>
#include <functional>

// At most this many lines (blank ones included) are read for one reply.
inline constexpr int kMaxReplyLines = 1000;

// Spaces and control characters removed at both ends.
QString TrimControl(const QString& line);

// True for the last line of a reply: "123 text", or a number of at most three characters.
bool IsReplyEndLine(const QString& line);

// Reads trimmed, non-blank lines until the end line; EMaxLineCountExceeded past the cap.
QStringList ReadReplyLines(const std::function<QString()>& readLine);
