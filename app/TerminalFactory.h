#pragma once

// The one place where the window's three telnet terminals are made and taken down, so the
// feature panels only say which terminal they want and where.

#include <QRect>
#include <QString>

class QWidget;

// How a terminal of the window is set up. Font, cell size (8 x 15), margins (top 4, left 6,
// right 6, bottom 4), Xlat on, Log and UpperLock off, FKeys 1 and the location "RXMGR" are
// the same for all three and live in the factory.
struct TTerminalSpec {
    QString name; // TelnetTerminal1, TelnetTerminal2, TelnetTerminal3
    QRect geometry;
    int rows = 24;
    int cols = 80;
    int backRows = 0;
    bool greenBackground = true; // else white
    bool localEcho = false;
    bool autoLF = false;
    bool autoCR = false;
    bool monoChrome = false;
};

QWidget* CreateTelnetTerminal(const TTerminalSpec& spec, QWidget* parent);

// Closes the terminal's connection, if it has one, before the window releases it.
void DisconnectTelnetTerminal(QWidget* terminal);
