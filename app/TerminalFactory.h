#pragma once

// The one place where the window's three telnet terminals are made and taken down, so the
// feature panels only say which terminal they want and where.

#include "terminal/screen/TerminalScreen.h"

#include <QRect>
#include <QString>

class QWidget;
class TTelnetTerminal;

// How a terminal of the window is set up. The font (the system's fixed font in 8 x 15 cells),
// the margins (top 4, left 6, right 6, bottom 4), the options (lines entering the history
// keep the back colour), Xlat on, Log and UpperLock off, FKeys 1 and the location "RXMGR"
// are the same for all three and live in the factory.
struct TTerminalSpec {
    QString name; // TelnetTerminal1, TelnetTerminal2, TelnetTerminal3
    QRect geometry;
    int rows = 24;
    int cols = 80;
    int backRows = 0;
    TBackColors backColor = vtsGreen;
    bool localEcho = false;
    bool autoLF = false;
    bool autoCR = false;
    bool monoChrome = false;
};

TTelnetTerminal* CreateTelnetTerminal(const TTerminalSpec& spec, QWidget* parent);

// Closes the terminal's connection, if it has one, before the window releases it.
void DisconnectTelnetTerminal(QWidget* terminal);
