// Placing the modal dialogs: the placing rule and the application event filter that
// applies it to each modal dialog as it is shown and framed.
#include "platform/DialogPlacement.h"

#include "platform/ScreenPlace.h"
#include "platform/WindowType.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <limits>
#include <tuple>

namespace zelbar {

namespace {

// How long after a dialog is shown its place is checked again once its frame is
// known; later moves are the user's.
constexpr qint64 FrameWaitMs = 3000;
const char PlaceUntilProperty[] = "zelbarPlaceDialogUntil";
const char FrameAtProperty[] = "zelbarDialogFrameAt";

// The frame of the last window the window manager framed; before any, a guess on the
// generous side, so that a dialog rather stands a little too far from a dock.
QMargins &lastFrameMargins()
{
    static QMargins margins(4, 28, 4, 4);
    return margins;
}

qint64 coveredArea(const QRect &place, const QList<QRect> &rects)
{
    qint64 area = 0;
    for (const QRect &r : rects) {
        const QRect common = place.intersected(r);
        if (!common.isEmpty())
            area += qint64(common.width()) * common.height();
    }
    return area;
}

// The rectangle moved inside the screen that holds most of it.
QRect slidIn(const QRect &place)
{
    const QScreen *screen = ScreenHolding(place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return place;
    return QRect(PlaceInside(screen->geometry(), place.topLeft(), place.size()), place.size());
}

bool framedByManager(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return !flags.testFlag(Qt::FramelessWindowHint) &&
           !flags.testFlag(Qt::X11BypassWindowManagerHint);
}

// The frame's widths as the toolkit knows them, or, before the manager has framed the
// window, as they will most likely be; none for a window that no manager frames.
QMargins frameMargins(const QWidget *window)
{
    if (!framedByManager(window))
        return {};
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    if (outer != inner) {
        lastFrameMargins() = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                      outer.right() - inner.right(), outer.bottom() - inner.bottom());
        return lastFrameMargins();
    }
    return lastFrameMargins();
}

bool frameKnown(const QWidget *window)
{
    return window->frameGeometry() != window->geometry();
}

// The window a dialog is centred over: its owner while that shows (a hidden bar
// stands for the skinned window that shows in its place), else the active window.
const QWidget *centreWindow(const QWidget *dialog)
{
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        return owner;
    const QWidget *active = QApplication::activeWindow();
    if (active && active != dialog && active->isVisible())
        return active;
    return nullptr;
}

// The frame's top-left corner brought inside the available area of the screen that
// holds most of it, and clear of the docks.
QPoint placeOnScreen(const QRect &frame)
{
    return placeClear(frame, dockPlaces(), {}, AreaAround(frame));
}

// Moves the dialog so that its frame stands at `at`. Before the manager has framed
// it, the toolkit places its client area at the point it is given.
void moveFrameTo(QWidget *dialog, QPoint at)
{
    if (frameKnown(dialog)) {
        dialog->move(at);
        return;
    }
    const QMargins m = frameMargins(dialog);
    dialog->move(at + QPoint(m.left(), m.top()));
}

// As the dialog is shown: the place the program gave it, or the middle of the window
// it is opened from, brought on the screen and clear of the docks.
void placeShownDialog(QWidget *dialog)
{
    const bool known = frameKnown(dialog);
    QRect frame(QPoint(), dialog->size().grownBy(frameMargins(dialog)));
    if (dialog->testAttribute(Qt::WA_Moved)) {
        frame.moveTopLeft(known ? dialog->frameGeometry().topLeft() : dialog->pos());
    } else if (const QWidget *over = centreWindow(dialog)) {
        frame.moveCenter(outerRect(over).center());
    } else {
        frame.moveCenter(ScreenArea().center());
    }
    const QPoint at = placeOnScreen(frame);
    dialog->setProperty(FrameAtProperty, at);
    // A dialog not yet framed is always moved: the toolkit would centre it by a
    // place meant for its frame and put its client area there.
    if (!known || at != frame.topLeft())
        moveFrameTo(dialog, at);
}

// Once the manager has framed the dialog: its real frame put where the frame was
// meant to stand (the guess of its size may have been off), on the screen.
void placeFramedDialog(QWidget *dialog)
{
    const QRect frame = dialog->frameGeometry();
    const QVariant meant = dialog->property(FrameAtProperty);
    const QPoint at = placeOnScreen(meant.isValid() ? QRect(meant.toPoint(), frame.size()) : frame);
    if (at != frame.topLeft())
        dialog->move(at);
}

bool isPlacedDialog(const QWidget *window)
{
    if (!window || !window->isWindow() || !window->isModal() || isDockWindow(window))
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

class DialogPlaces : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::WindowActivate)
            return false;
        auto *dialog = qobject_cast<QWidget *>(watched);
        if (!dialog || !isPlacedDialog(dialog))
            return false;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (type == QEvent::Show) {
            placeShownDialog(dialog);
            // A framed dialog is looked at again once its frame is known.
            dialog->setProperty(PlaceUntilProperty, framedByManager(dialog) && !frameKnown(dialog)
                                                        ? QVariant(now + FrameWaitMs)
                                                        : QVariant());
            return false;
        }
        const QVariant until = dialog->property(PlaceUntilProperty);
        if (!until.isValid())
            return false;
        if (now > until.toLongLong()) {
            dialog->setProperty(PlaceUntilProperty, QVariant());
        } else if (frameKnown(dialog)) {
            dialog->setProperty(PlaceUntilProperty, QVariant());
            placeFramedDialog(dialog);
        }
        return false;
    }
};

} // namespace

QPoint placeClear(const QRect &frame, const QList<QRect> &mustAvoid,
                  const QList<QRect> &shouldAvoid, const QRect &area)
{
    QList<int> xs{frame.x()};
    QList<int> ys{frame.y()};
    for (const QList<QRect> *rects : {&mustAvoid, &shouldAvoid})
        for (const QRect &r : *rects) {
            xs << r.x() - frame.width() << r.x() + r.width();
            ys << r.y() - frame.height() << r.y() + r.height();
        }
    QPoint best = frame.topLeft();
    auto bestScore = std::make_tuple(std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max());
    for (int x : xs)
        for (int y : ys) {
            const QPoint at = PlaceInside(area, QPoint(x, y), frame.size());
            const QRect place(at, frame.size());
            const auto score = std::make_tuple(coveredArea(place, mustAvoid), coveredArea(place, shouldAvoid),
                                               (at - frame.topLeft()).manhattanLength());
            if (score < bestScore) {
                bestScore = score;
                best = at;
            }
        }
    return best;
}

QList<QRect> dockPlaces()
{
    QList<QRect> places;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (isDockWindow(window) && window->isVisible())
            places << slidIn(window->geometry());
    return places;
}

QRect outerRect(const QWidget *window)
{
    if (frameKnown(window) || !framedByManager(window))
        return window->frameGeometry();
    // Not framed yet: the window's position is where its frame will stand.
    return QRect(window->pos(), window->size().grownBy(frameMargins(window)));
}

void placeDialogs()
{
    static DialogPlaces *places = nullptr;
    if (places || !qApp)
        return;
    places = new DialogPlaces(qApp);
    qApp->installEventFilter(places);
}

} // namespace zelbar
