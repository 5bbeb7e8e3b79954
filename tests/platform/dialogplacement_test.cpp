// Dialogs and the dock windows: a modal dialog shown while a window docks at the
// screen's edge stands clear of the place the dock takes when it has slid in; the
// placing rule picks the nearest place that covers what must stay uncovered least.
#include "TestSupport.h"
#include "platform/DialogPlacement.h"
#include "platform/WindowType.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace zelbar;

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "platform_dialogplacement_test";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *application = new QApplication(argc, argv);
        // As the programs' application object does.
        placeDialogs();
        return application;
    }();
    return *instance;
}

// Where the window stands while it is shown: the dialog is shown modally (exec) or,
// when not modal, plainly, and looked at once it is up.
QRect shownPlace(QDialog &dialog, bool modal)
{
    QRect seen;
    if (!modal) {
        dialog.show();
        QCoreApplication::processEvents();
        seen = dialog.frameGeometry();
        dialog.hide();
        return seen;
    }
    QTimer::singleShot(0, &dialog, [&] {
        seen = dialog.frameGeometry();
        dialog.reject();
    });
    dialog.exec();
    return seen;
}

} // namespace

TEST(DialogPlacement, AModalDialogShownWhileABarDocksStandsClearOfIt)
{
    app();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int right = screen.x() + screen.width();
    // The bar's place when slid in: 80 pixels at the right edge, from the top.
    const QRect barShown(right - 80, screen.y(), 80, 385);
    struct Case {
        const char *name;
        int barLeft; // where the bar stands now
        QPoint dialogAt;
        bool modal;
        bool moves;
    };
    const Case cases[] = {
        {"over the shown bar", right - 80, {right - 300, 100}, true, true},
        {"over the place of a bar slid off", right - 1, {right - 300, 100}, true, true},
        {"below the bar", right - 80, {right - 420, 400}, true, false},
        {"left of the bar", right - 80, {right - 520, 100}, true, false},
        {"not modal", right - 80, {right - 300, 100}, false, false},
    };
    auto bar = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    bar->resize(80, 385);
    setDockWindow(bar.get(), true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bar->move(c.barLeft, screen.y());
        bar->show();
        QDialog dialog;
        dialog.resize(400, 150);
        dialog.move(c.dialogAt);
        const QRect place = shownPlace(dialog, c.modal);
        if (c.moves) {
            EXPECT_FALSE(place.intersects(barShown)) << place.x() << "," << place.y();
            EXPECT_TRUE(screen.contains(place));
            // Moved sideways, the least way (the offscreen platform frames a window
            // round the place it is moved to, which shifts the frame a little).
            EXPECT_LE(std::abs(place.y() - c.dialogAt.y()), 4) << place.y();
        } else {
            EXPECT_EQ(place.topLeft(), c.dialogAt);
        }
        bar->hide();
    }
}

TEST(DialogPlacement, TheNearestPlaceThatCoversLeast)
{
    const QRect screen(0, 0, 1280, 1024);
    const QRect bar(1200, 0, 80, 385);
    const QRect list(840, 0, 360, 385);
    struct Case {
        const char *name;
        QRect frame;
        QList<QRect> must, should;
        QRect area;
        QPoint expected;
    };
    const QList<Case> cases = {
        {"clear stays", {100, 100, 400, 300}, {bar}, {}, screen, {100, 100}},
        {"left of the bar", {1000, 100, 400, 300}, {bar}, {}, screen, {800, 100}},
        {"below the bar when that moves less", {1150, 330, 200, 300}, {bar}, {}, screen, {1080, 385}},
        {"left of the bar and the list beside it", {900, 100, 400, 700}, {bar, list}, {}, screen, {440, 100}},
        {"kept inside the area", {1100, 900, 400, 300}, {bar}, {}, screen, {880, 724}},
        {"wider than the room beside the bar: below it", {100, 100, 1250, 300}, {bar}, {}, screen, {30, 385}},
        {"where it covers the least of the owner", {390, 300, 500, 400}, {}, {{400, 360, 483, 293}}, screen, {0, 624}},
        {"clear of the bar and the owner", {1000, 0, 300, 300}, {bar}, {{600, 0, 400, 300}}, screen, {900, 300}},
        {"over the owner rather than the bar", {1000, 0, 300, 300}, {bar}, {{0, 0, 1000, 600}},
         QRect(0, 0, 1280, 600), {900, 0}},
        {"nowhere clear: where the least is covered", {0, 0, 1280, 1024}, {bar}, {}, screen, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(placeClear(c.frame, c.must, c.should, c.area), c.expected) << c.name;
}
