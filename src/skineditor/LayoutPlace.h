#pragma once
// Where the layout window stands when it comes up with a new picture. The user drags
// its placeholders while reading the main window's object list and its size and
// place fields, so the two windows stand side by side wherever the screen has room
// for both: the layout window beside the main window where that fits, else the main
// window moved along the screen as little as makes room for the pair. On a screen too
// small for both, the layout window stands clear of those fields, covering as little
// of the rest of the main window as it can; where it cannot stay wholly on the
// screen and clear of them, the fields win and it runs past the screen's edge.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zelbar::drapel {

struct LayoutPlaces {
    QPoint main;   // top-left corner of the main window's frame
    QPoint layout; // top-left corner of the layout window
};

// The space left between the two windows.
inline constexpr int LayoutGap = 8;

// area: the screen's available area; main: the main window's frame; layout: the size
// of the layout window; fields: the part of the main window to keep in sight, in the
// same coordinates as main.
LayoutPlaces layoutPlaces(const QRect &area, const QRect &main, QSize layout, const QRect &fields);

} // namespace zelbar::drapel
