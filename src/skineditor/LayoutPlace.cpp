// Placing the layout window beside the editor's main window.
#include "LayoutPlace.h"

#include "platform/ScreenPlace.h"

#include <QList>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace zelbar::drapel {

namespace {

qint64 covered(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

LayoutPlaces layoutPlaces(const QRect &area, const QRect &main, QSize layout, const QRect &fields)
{
    const int top = PlaceInside(area, QPoint(area.left(), main.top()), layout).y();
    const int rightOfMain = main.right() + 1 + LayoutGap;
    const int leftOfMain = main.left() - LayoutGap - layout.width();
    if (rightOfMain + layout.width() <= area.right() + 1)
        return {main.topLeft(), {rightOfMain, top}};
    if (leftOfMain >= area.left())
        return {main.topLeft(), {leftOfMain, top}};

    const int pair = main.width() + LayoutGap + layout.width();
    if (pair <= area.width()) {
        // The pair as a whole inside the area, the main window first or second,
        // whichever moves it less.
        const int lastLeft = area.right() + 1 - pair;
        const int mainFirst = std::clamp(main.left(), area.left(), lastLeft);
        const int layoutFirst = std::clamp(leftOfMain, area.left(), lastLeft);
        const int mainAfterLayout = layoutFirst + layout.width() + LayoutGap;
        if (std::abs(mainFirst - main.left()) <= std::abs(mainAfterLayout - main.left()))
            return {{mainFirst, main.top()}, {mainFirst + main.width() + LayoutGap, top}};
        return {{mainAfterLayout, main.top()}, {layoutFirst, top}};
    }

    // Too small for both: the layout window beside, above or below the fields or the
    // main window, or at an edge of the area; the main window where it stands or
    // moved to an edge of the area. The fields come first: where the layout window
    // cannot stand wholly on the screen without covering them, it may run past the
    // area's right or bottom edge, its top-left corner on the screen, from where it
    // is dragged. Among the places that cover the least of the fields: the one with
    // the least of the layout window off the screen, then the one that moves the
    // main window the least, covers the least of it, and lies nearest to its right.
    QList<int> mainTops{main.top()};
    if (main.height() <= area.height())
        mainTops << area.top() << area.bottom() + 1 - main.height();
    QList<int> mainLefts{main.left()};
    if (main.width() <= area.width())
        mainLefts << area.left() << area.right() + 1 - main.width();
    const auto cornerInside = [&](QPoint at) {
        return QPoint(std::clamp(at.x(), area.left(), std::max(area.left(), area.right())),
                      std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom())));
    };
    LayoutPlaces best{main.topLeft(), PlaceInside(area, QPoint(rightOfMain, top), layout)};
    auto bestScore = std::make_tuple(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<int>::max());
    for (int mainLeft : mainLefts)
        for (int mainTop : mainTops) {
            const QPoint shift(mainLeft - main.left(), mainTop - main.top());
            const QRect movedMain = main.translated(shift);
            const QRect movedFields = fields.translated(shift);
            const int besideMain = movedMain.right() + 1 + LayoutGap;
            const QList<int> xs{movedFields.right() + 1 + LayoutGap, movedFields.left() - LayoutGap - layout.width(),
                                besideMain, movedMain.left() - LayoutGap - layout.width(), area.left(),
                                area.right() + 1 - layout.width()};
            const QList<int> ys{mainTop, movedFields.bottom() + 1 + LayoutGap,
                                movedFields.top() - LayoutGap - layout.height(), area.top(),
                                area.bottom() + 1 - layout.height()};
            const QPoint wanted(besideMain, mainTop);
            for (int x : xs)
                for (int y : ys)
                    for (const QPoint at : {PlaceInside(area, QPoint(x, y), layout), cornerInside(QPoint(x, y))}) {
                        const QRect place(at, layout);
                        const qint64 off = qint64(layout.width()) * layout.height() - covered(place, area);
                        const auto score = std::make_tuple(covered(place, movedFields), off, shift.manhattanLength(),
                                                           covered(place, movedMain), (at - wanted).manhattanLength());
                        if (score < bestScore) {
                            bestScore = score;
                            best = {movedMain.topLeft(), at};
                        }
                    }
        }
    return best;
}

} // namespace zelbar::drapel
