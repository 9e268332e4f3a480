#pragma once

// The About window's tune: a FastTracker 2 module composed by tools/make-tune.py.

#include <QByteArrayView>

// The module's bytes, held in the program's data for as long as it runs.
QByteArrayView ThemeModule();
