#pragma once

// The percentage a transfer's progress shows.

#include <QtGlobal>

// The whole part of maximum × count ÷ total, kept within 0 to maximum. An unknown or zero
// total (the server gave no size, an empty file) shows 0 instead of dividing by it; the
// listing that runs before a small file's transfer can count past its total and shows the
// maximum.
int TransferPercentage(qint64 count, qint64 total, int maximum);
