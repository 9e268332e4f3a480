#pragma once

// The console vexo-cli runs in: whether a stream is a terminal (progress and questions need
// one; cron and pipes get neither), its width, lines read from the keyboard (a password
// without echo), text written in the console's encoding, and Ctrl-C asking the running job to
// stop.

#include <QString>
#include <cstdio>
#include <optional>

namespace Terminal {

bool IsTerminal(std::FILE* stream);
// Standard input and standard error are both terminals: a person can be asked.
bool CanAsk();
// Columns of the terminal on standard error; 80 when it cannot be told.
int Width();

// A line typed on standard input without its line end; nothing at the end of the input. With
// echo off the typed characters are not shown (a password).
std::optional<QString> ReadLine(bool echo = true);

// The text in the local encoding, flushed at once.
void Write(std::FILE* stream, const QString& text);

// From now on Ctrl-C sets a flag the job looks at instead of ending the program at once; a
// second Ctrl-C ends it.
void CatchInterrupt();
bool Interrupted();

} // namespace Terminal
