#pragma once

// The places a local file browser offers in its drive chooser.

#include <QStringList>

// The home folder first, then the file-system root, then the mounted volumes a user keeps
// files on (disks and sticks, not the system's own pseudo file systems), without repeats.
QStringList LocalRoots();
