#pragma once

// Controls that follow their parent's size. A control is placed at the parent's starting
// size; when the parent grows, each of the control's edges moves by a share of the growth:
// 0 keeps the edge where it was, 1 moves it with the parent's right or bottom edge, 0.5 with
// the parent's middle (two lists side by side each take half the growth).

#include <QRect>
#include <QSize>
#include <initializer_list>

class QWidget;

struct TAnchor {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

namespace Anchor {

constexpr TAnchor kStretch{0, 0, 1, 1};      // a list or terminal filling its corner
constexpr TAnchor kStretchRight{0, 0, 1, 0}; // a field, bar or status line: wider only
constexpr TAnchor kStretchDown{0, 0, 0, 1};  // taller only
constexpr TAnchor kFollowRight{1, 0, 1, 0};  // a button right of a list
constexpr TAnchor kFollowBottom{0, 1, 0, 1}; // a button below a list
constexpr TAnchor kBottomWide{0, 1, 1, 1};   // a status line or bar below a list

// An edge of a half: the left half grows to the middle, the right half from it.
constexpr TAnchor kLeftHalf{0, 0, 0.5, 1};
constexpr TAnchor kRightHalf{0.5, 0, 1, 1};

} // namespace Anchor

// Keeps the control's edges at its place of now plus their shares of the parent's growth
// beyond the parent's size of now. Call it once the control and its parent have their
// starting geometry.
void SetAnchor(QWidget* control, TAnchor anchor);

// Anchors the parent's children named in the table; a name without a child is an error of
// the caller's table and stops the program in a debug build.
struct TNamedAnchor {
    const char* name;
    TAnchor anchor;
};
void AnchorChildren(QWidget* parent, std::initializer_list<TNamedAnchor> table);

// The control's rectangle for a parent grown (or shrunk) by the given size.
QRect AnchoredRect(const QRect& start, TAnchor anchor, QSize growth);
