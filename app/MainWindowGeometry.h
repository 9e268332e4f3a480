#pragma once

// Geometry of the main window at its starting size, which is also its smallest: the controls
// sit at these places as the user knows them from every release; a larger window moves and
// stretches them (Anchors).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace MainWindowGeometry {

constexpr QSize kClientSize{794, 473};
constexpr QPoint kPosition{100, 160};

constexpr QRect kBanner{0, 0, 801, 89};
constexpr QRect kStrip{0, 89, 800, 30};
constexpr QRect kControlPanel{3, 121, 115, 340};
constexpr QRect kFeaturePanel{120, 121, 672, 351};

// Control Panel buttons: 105 x 20, one every 29 pixels.
constexpr QSize kControlButtonSize{105, 20};
constexpr int kControlButtonLeft = 5;
constexpr int kControlButtonTop = 18;
constexpr int kControlButtonStep = 29;

// A feature panel's group box fills the panel; inside it a terminal of 80 columns fits
// exactly: 80 x 8 pixels of cells, 6 + 6 pixels of margins and the 16-pixel scroll bar.
constexpr int kGroupInnerLeft = 2;
constexpr int kTerminalWidth = 80 * 8 + 6 + 6 + 16;

// Height of a terminal showing the given number of rows of 15 pixels, margins 4 + 4.
constexpr int TerminalHeight(int rows) {
    return rows * 15 + 4 + 4;
}

} // namespace MainWindowGeometry
