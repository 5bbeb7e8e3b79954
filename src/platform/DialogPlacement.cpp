// Keeping dialogs clear of the dock windows: the placing rule and the application
// event filter that applies it to each modal dialog as it is shown and framed.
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
const char ClearUntilProperty[] = "zelbarClearOfDocksUntil";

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

void moveClearOfDocks(QWidget *dialog)
{
    const QList<QRect> docks = dockPlaces();
    if (docks.isEmpty())
        return;
    const QRect frame = outerRect(dialog);
    if (coveredArea(frame, docks) == 0)
        return;
    const QPoint at = placeClear(frame, docks, {}, AreaAround(frame));
    if (at != frame.topLeft())
        dialog->move(at);
}

class DockClearance : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::WindowActivate)
            return false;
        auto *dialog = qobject_cast<QWidget *>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal() || isDockWindow(dialog))
            return false;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (type == QEvent::Show) {
            moveClearOfDocks(dialog);
            // A framed dialog is looked at again once its frame is known.
            dialog->setProperty(ClearUntilProperty,
                                framedByManager(dialog) ? QVariant(now + FrameWaitMs) : QVariant());
            return false;
        }
        const QVariant until = dialog->property(ClearUntilProperty);
        if (!until.isValid())
            return false;
        if (now > until.toLongLong()) {
            dialog->setProperty(ClearUntilProperty, QVariant());
        } else if (dialog->frameGeometry() != dialog->geometry()) {
            dialog->setProperty(ClearUntilProperty, QVariant());
            moveClearOfDocks(dialog);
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
    const QRect inner = window->geometry();
    if (!framedByManager(window))
        return inner;
    const QRect outer = window->frameGeometry();
    if (outer != inner) {
        lastFrameMargins() = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                      outer.right() - inner.right(), outer.bottom() - inner.bottom());
        return outer;
    }
    // Not framed yet: the window's position is where its frame will stand.
    const QMargins m = lastFrameMargins();
    return QRect(window->pos(), inner.size().grownBy(m));
}

void keepDialogsClearOfDocks()
{
    static DockClearance *clearance = nullptr;
    if (clearance || !qApp)
        return;
    clearance = new DockClearance(qApp);
    qApp->installEventFilter(clearance);
}

} // namespace zelbar
