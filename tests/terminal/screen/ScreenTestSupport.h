#pragma once

#include "terminal/screen/TerminalScreen.h"

#include <QByteArray>
#include <QString>
#include <memory>

// A screen configured from a short text: "rows=5 cols=8 back=20 wrap noxlat copyback".
// noxlat stands for the view's Xlat off, which switches input translation on.
std::unique_ptr<TScreen> MakeScreen(const QString& config);

// Every piece of interpreter state a split could disturb, as text.
QString StateDump(const TScreen& screen);

// Feeds `bytes` whole, then split in two at every byte boundary, then one WriteChar per
// byte, each into a fresh screen; returns an empty string when every state equals the
// whole feed's, otherwise a description of the first split that differs.
QString SplitMismatch(const QString& config, const QByteArray& bytes);

// Cell text of a row as a string (shown columns, trailing blanks cut).
QString RowString(const TScreen& screen, int row);
