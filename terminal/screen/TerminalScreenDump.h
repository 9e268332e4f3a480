#pragma once

#include <string>

class TScreen;

// A plain-text picture of a screen, for the replay tool and for tests.
//
// One line per screen row, "NN|text|", the text cut after its last non-blank cell; bytes
// outside printable ASCII are written as \xHH. Then "cursor R,C". With `withAttributes`,
// each row is followed by "   attr col-col=HH ..." (runs of equal attribute over the shown
// columns), and the history lines in use come first, oldest at the top, numbered -N..-1.
std::string DumpScreen(const TScreen& screen, bool withAttributes);

// The shown text of one row, cut after its last non-blank cell.
std::string RowText(const TScreen& screen, int row);
