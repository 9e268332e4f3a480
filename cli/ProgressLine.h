#pragma once

// The one line of progress vexo-cli redraws on a terminal while a job moves bytes:
//   [##########----------]  50 %  1.2 MB/s, 0:05 left  /etc/enigma2/lamedb
// A file of unknown size shows the bytes moved instead of the bar.

#include "receiver/JobHost.h"

#include <QString>

// The line for the progress after elapsedMs milliseconds of its file, cut to width columns.
QString ProgressLineText(const TJobProgress& progress, qint64 elapsedMs, int width);
