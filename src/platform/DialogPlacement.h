#pragma once
// Where the programs' dialogs stand. The bar and the docked playlist bypass the
// window manager (WindowType.h), so they stay above every other window and the
// manager places dialogs without knowing them: a dialog centred over its owner could
// stand under the bar, its buttons out of reach. While any window is a dock, every
// modal dialog is therefore moved, as it is shown, to the nearest place clear of the
// docks' places on the screen (where they stand when slid in, since a bar slid off
// the edge comes back over whatever lies there); once the window manager has framed
// it, its outer size is known and the place is checked again. A dialog that fits
// nowhere clear stands where the least of it is covered.
//
// The same rule serves the dialogs that keep clear of their owner as well (the
// colour dialog leaves its owner in sight): placeClear weighs the rectangles that
// must stay uncovered before those that should.
#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace zelbar {

// The top-left corner for a window of the outer rectangle `frame` inside `area`: the
// place, among `frame` itself and the places beside, above or below each rectangle
// to avoid (each brought inside `area`), that covers the least of `mustAvoid`, then
// the least of `shouldAvoid`, then moves the window the least.
QPoint placeClear(const QRect &frame, const QList<QRect> &mustAvoid,
                  const QList<QRect> &shouldAvoid, const QRect &area);

// The places of the shown dock windows, each moved inside the screen as the window
// stands when it has slid in.
QList<QRect> dockPlaces();

// The rectangle a top-level window takes on the screen with its window manager's
// frame; before the manager has framed it, the frame is taken to be as wide as the
// last one seen.
QRect outerRect(const QWidget *window);

// Starts moving modal dialogs clear of the docks; the first call installs the rule,
// later calls do nothing.
void keepDialogsClearOfDocks();

} // namespace zelbar
