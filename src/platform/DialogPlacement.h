#pragma once
// Where the programs' dialogs stand. Every modal dialog of both programs is placed
// as it is shown: centred over the window it is opened from (or where the program put
// it), then moved so that its whole frame, title bar and close button included, lies
// in the available area of the screen it opens on, and clear of the dock windows.
//
// The frame needs care on X11. The dialogs are typed so that openbox gives them a
// title bar without minimise and maximise buttons (TitleButtons.h), and openbox keeps
// windows of that kind on the screen no more: it puts the client area where the
// program asks and the title bar above it. Before the window manager has framed a
// dialog the toolkit knows no frame and places the client area at the corner it is
// given, so the dialog is moved by the frame's width and height as the manager framed
// the last window (or a guess on the generous side); once the manager has framed it,
// its outer size is known and the place is checked again.
//
// The bar and the docked playlist bypass the window manager (WindowType.h), so they
// stay above every other window and the manager places dialogs without knowing them:
// a dialog centred over its owner could stand under the bar, its buttons out of reach.
// While any window is a dock, a dialog therefore takes the nearest place clear of the
// docks' places on the screen (where they stand when slid in, since a bar slid off
// the edge comes back over whatever lies there). A dialog that fits nowhere clear
// stands where the least of it is covered.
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

// Starts placing the modal dialogs of the application as told above; the first call
// installs the rule, later calls do nothing. The application object of both programs
// calls it.
void placeDialogs();

} // namespace zelbar
