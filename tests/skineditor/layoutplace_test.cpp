// Where the layout window comes up beside the editor's main window, for screens and
// windows of many sizes: side by side where the screen has room for both, clear of
// the main window's bounds fields on a smaller one.
#include "skineditor/LayoutPlace.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelbar::drapel;

namespace {

// The main window as the editor makes it, 398 x 480, with its object list and size
// fields 176 to 270 pixels below its top, across its width.
constexpr QSize MainSize(398, 480);
QRect fieldsOf(const QRect &main)
{
    return QRect(main.left(), main.top() + 176, main.width(), 94);
}

std::string text(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

TEST(LayoutPlace, SideBySideWhereTheScreenHasRoomForBoth)
{
    struct Case {
        const char *what;
        QRect area;
        QPoint main;
        QSize layout;
        QPoint wantMain;
        QPoint wantLayout;
    } cases[] = {
        {"right of the centred main window", {0, 0, 1280, 1024}, {441, 272}, {221, 218}, {441, 272}, {847, 272}},
        {"left of a main window at the right edge", {0, 0, 1280, 1024}, {882, 100}, {300, 200}, {882, 100}, {574, 100}},
        {"a tall picture comes up the screen to stay on it", {0, 0, 1280, 1024}, {441, 500}, {300, 600}, {441, 500}, {847, 424}},
        {"the main window moves left to make room", {0, 0, 1024, 768}, {313, 144}, {500, 300}, {118, 144}, {524, 144}},
        {"the main window moves right to make room", {0, 0, 1024, 768}, {450, 144}, {500, 300}, {508, 144}, {0, 144}},
        {"a screen that starts left of the origin", {-1280, 0, 1280, 1024}, {-839, 272}, {221, 218}, {-839, 272}, {-433, 272}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect main(c.main, MainSize);
        const LayoutPlaces p = layoutPlaces(c.area, main, c.layout, fieldsOf(main));
        EXPECT_EQ(p.main, c.wantMain);
        EXPECT_EQ(p.layout, c.wantLayout);
        const QRect movedMain(p.main, MainSize);
        const QRect layout(p.layout, c.layout);
        EXPECT_TRUE(c.area.contains(movedMain) && c.area.contains(layout)) << text(movedMain) << " " << text(layout);
        EXPECT_FALSE(layout.intersects(movedMain));
    }
}

// Too small for both: the fields stay uncovered, the layout window on the screen
// where any place allows it, the main window moving up or down only when that is the
// one way.
TEST(LayoutPlace, OnASmallScreenTheFieldsStayInSight)
{
    struct Case {
        const char *what;
        QRect area;
        QPoint main;
        QSize layout;
        bool mainMoves;
    } cases[] = {
        {"below the fields", {0, 0, 800, 1000}, {201, 60}, {600, 300}, false},
        {"above the fields", {0, 0, 800, 1000}, {201, 500}, {600, 300}, false},
        {"the main window goes up to make room below", {0, 0, 1024, 700}, {313, 144}, {700, 400}, true},
        {"the main window goes down to make room above", {0, 0, 1024, 760}, {313, 200}, {700, 400}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect main(c.main, MainSize);
        const LayoutPlaces p = layoutPlaces(c.area, main, c.layout, fieldsOf(main));
        const QRect movedMain(p.main, MainSize);
        const QRect layout(p.layout, c.layout);
        EXPECT_TRUE(c.area.contains(movedMain) && c.area.contains(layout)) << text(movedMain) << " " << text(layout);
        EXPECT_FALSE(layout.intersects(fieldsOf(movedMain))) << text(movedMain) << " " << text(layout);
        EXPECT_EQ(p.main != c.main, c.mainMoves) << text(movedMain);
        EXPECT_EQ(p.main.x(), c.main.x()) << "the main window moves only up or down";
    }

    // A picture nearly as large as the screen: it runs past the screen's edge rather
    // than cover the fields, its top-left corner on the screen.
    for (const QSize size : {QSize(800, 600), QSize(2000, 1500)}) {
        SCOPED_TRACE(size.width());
        const QRect area(0, 0, 1024, 768);
        const QRect main(QPoint(313, 144), MainSize);
        const LayoutPlaces p = layoutPlaces(area, main, size, fieldsOf(main));
        const QRect movedMain(p.main, MainSize);
        EXPECT_TRUE(area.contains(movedMain)) << text(movedMain);
        EXPECT_TRUE(area.contains(p.layout));
        EXPECT_FALSE(QRect(p.layout, size).intersects(fieldsOf(movedMain))) << text(QRect(p.layout, size));
    }
}

} // namespace
