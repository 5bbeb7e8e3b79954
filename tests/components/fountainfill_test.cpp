// The gradient fill control: its defaults, the writers' repaint and palette rules,
// what it paints, and the mouse and drop events it passes on.
#include "ComponentTestApp.h"
#include "components/FountainFill.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace zelbar;
using componenttest::PaintCounter;

namespace {

// Turns a TColor into the packed RGB value that QImage::pixel returns, so expected colours compare
// directly with grabbed pixels.
QRgb px(TColor c) { return toQColor(c).rgb(); }

class FountainFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        // The window is the Qt parent and deletes the fill when each test ends, so no test deletes
        // it.
        fill = new TFountainFill(&window);
        window.show();
        // Stops the test if the window is never exposed, since every later grab and repaint needs
        // a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Members are built in declaration order, so appFirst exists before the window and the fill
    // are created, and is destroyed after them.
    componenttest::AppFirst appFirst;
    QWidget window;
    TFountainFill *fill = nullptr;
};

TEST_F(FountainFill, Defaults)
{
    EXPECT_EQ(fill->size(), QSize(50, 50));
    EXPECT_FALSE(fill->DrawOnScreen());
    EXPECT_EQ(fill->FromColor(), 0x00FFFF00);
    EXPECT_EQ(fill->ToColor(), 0);
    EXPECT_EQ(fill->Steps(), 20);
    EXPECT_EQ(fill->Style(), fsHorizontal);
    EXPECT_TRUE(fill->UsePalette());
    EXPECT_TRUE(fill->testAttribute(Qt::WA_OpaquePaintEvent));
    // A parentless fill that was never shown has never painted. The fixture's fill has been
    // exposed and may already hold a palette.
    TFountainFill unpainted;
    EXPECT_EQ(unpainted.Palette(), nullptr); // built by the first paint
}

TEST_F(FountainFill, StepsAreKeptBetweenOneAnd255)
{
    // Pairs of written and read values: anything below 1 reads back as 1, anything above 255 as
    // 255.
    const std::pair<int, int> cases[] = {{0, 1}, {-7, 1}, {1, 1}, {2, 2}, {255, 255}, {256, 255}, {300, 255}};
    for (auto [written, read] : cases) {
        fill->SetSteps(written);
        EXPECT_EQ(fill->Steps(), read) << written;
    }
}

// Each writer: a new value repaints at once (no event loop between) and drops the
// palette unless it is Style; the same value does neither.
TEST_F(FountainFill, WritersRepaintAtOnceAndDropThePaletteOnlyWhenTheColoursMayChange)
{
    // Writer.same writes the current value back; changed writes a different one. dropsPalette says
    // whether the cached palette must be rebuilt after the change.
    struct Writer {
        const char *name;
        std::function<void()> same, changed;
        bool dropsPalette;
    } writers[] = {
        {"FromColor", [&] { fill->SetFromColor(fill->FromColor()); },
         [&] { fill->SetFromColor(fill->FromColor() ^ 0x0000FF); }, true},
        {"ToColor", [&] { fill->SetToColor(fill->ToColor()); },
         [&] { fill->SetToColor(fill->ToColor() ^ 0x00FF00); }, true},
        {"Steps", [&] { fill->SetSteps(fill->Steps()); },
         [&] { fill->SetSteps(fill->Steps() == 20 ? 30 : 20); }, true},
        {"Style", [&] { fill->SetStyle(fill->Style()); },
         [&] { fill->SetStyle(fill->Style() == fsVertical ? fsCircular : fsVertical); }, false},
        {"UsePalette twice", [&] { fill->SetUsePalette(true); },
         [&] {
             // Off and then on ends at the starting value, but it passes through a real change, so
             // the palette is still dropped and rebuilt.
             fill->SetUsePalette(false);
             fill->SetUsePalette(true);
         },
         true},
    };
    PaintCounter paints(fill);
    for (const Writer &w : writers) {
        // A synchronous repaint builds the palette before each writer runs. It also undoes the
        // state the previous writer left.
        fill->repaint();
        const TGradientPalette *cached = fill->Palette();
        ASSERT_NE(cached, nullptr) << w.name;
        // The count is reset after that repaint so only the writer's own paints are counted.
        paints.count = 0;
        w.same();
        EXPECT_EQ(paints.count, 0) << w.name;
        EXPECT_EQ(fill->Palette(), cached) << w.name;
        w.changed();
        // At least one paint, because the UsePalette case writes twice and may paint twice.
        EXPECT_GE(paints.count, 1) << w.name;
        if (w.dropsPalette) {
            // The repaint built a new palette for the new colours, or none when off.
            const TPalettePtr expected =
                CreateGradientPalette(fill->FromColor(), fill->ToColor(), fill->Steps());
            ASSERT_NE(fill->Palette(), nullptr) << w.name;
            // Entries are compared, not pointers, because the rebuilt palette is a new object made
            // from the current From, To and Steps.
            EXPECT_EQ(fill->Palette()->Entries(), expected->Entries()) << w.name;
        } else {
            // Style changes the layout of the bands but not their colours, so the same palette
            // object stays.
            EXPECT_EQ(fill->Palette(), cached) << w.name;
        }
    }
}

TEST_F(FountainFill, NoPaletteWhileUsePaletteIsOffOrTheColoursAreEqual)
{
    fill->SetUsePalette(false);
    fill->repaint();
    EXPECT_EQ(fill->Palette(), nullptr);
    fill->SetUsePalette(true);
    // No explicit repaint is needed here: the writer's immediate repaint already built the
    // palette.
    EXPECT_NE(fill->Palette(), nullptr);
    // A system colour that currently equals the other colour: one colour, no palette.
    fill->SetFromColor(cl::BtnFace);
    // FromColor keeps the system colour while ToColor gets its resolved RGB value. They differ as
    // written but paint the same colour.
    fill->SetToColor(ColorToRGB(cl::BtnFace));
    EXPECT_EQ(fill->Palette(), nullptr);
    const QImage image = fill->grab().toImage();
    // Opposite corners both show BtnFace, so the fill is one flat colour.
    EXPECT_EQ(image.pixel(0, 0), px(cl::BtnFace));
    EXPECT_EQ(image.pixel(49, 49), px(cl::BtnFace));
}

TEST_F(FountainFill, DrawOnScreenAloneDoesNotRepaintAndPaintsTheSame)
{
    fill->resize(30, 100);
    const QImage offScreen = fill->grab().toImage();
    // Flushes the paints queued by the resize so the counter below sees only what SetDrawOnScreen
    // causes.
    QCoreApplication::processEvents();
    PaintCounter paints(fill);
    fill->SetDrawOnScreen(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_TRUE(fill->DrawOnScreen());
    EXPECT_EQ(fill->grab().toImage(), offScreen);
}

TEST_F(FountainFill, PaintsTheBandsOfItsStyle)
{
    fill->resize(40, 100);
    fill->SetFromColor(cl::Aqua);
    fill->SetToColor(cl::Black);
    QImage image = fill->grab().toImage();
    // Horizontal style at height 100 with 20 steps gives bands 5 rows tall, top down. Row 5 x band
    // + 2 is a band's middle; for example, band 3 spans rows 15 to 19 and is sampled at 17.
    for (int band = 0; band < 20; ++band)
        EXPECT_EQ(image.pixel(20, 5 * band + 2), px(GradientColor(cl::Aqua, cl::Black, 20, band)));

    fill->SetStyle(fsVertical);
    fill->SetSteps(4);
    image = fill->grab().toImage();
    // Vertical style at width 40 with 4 steps gives bands 10 columns wide, left to right, each
    // sampled at x = 10 x band + 5.
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(image.pixel(10 * band + 5, 50), px(GradientColor(cl::Aqua, cl::Black, 4, band)));

    // With one step, the whole area is FromColor, as both corners show.
    fill->SetSteps(1);
    image = fill->grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), px(cl::Aqua));
    EXPECT_EQ(image.pixel(39, 99), px(cl::Aqua));
}

// The gradient a fill shows is the one drawn afresh for its current size and colours,
// for every style: after a resize, after each colour and step change, and for a paint
// of a part of it alone. The reference is a new fill drawing straight onto the screen,
// which keeps nothing between paints.
TEST_F(FountainFill, KeptGradientLooksExactlyLikeAFreshOne)
{
    TFountainFill fresh;
    fresh.SetDrawOnScreen(true);
    // Copies the fill's size, style, steps and colours onto the fresh fill and returns its
    // picture.
    auto reference = [&] {
        fresh.resize(fill->size());
        fresh.SetStyle(fill->Style());
        fresh.SetSteps(fill->Steps());
        fresh.SetFromColor(fill->FromColor());
        fresh.SetToColor(fill->ToColor());
        return fresh.grab().toImage();
    };
    struct Change {
        const char *name;
        std::function<void()> apply;
    } changes[] = {
        {"first paint", [] {}},
        {"resize", [&] { fill->resize(73, 41); }},
        {"FromColor", [&] { fill->SetFromColor(cl::Red); }},
        {"ToColor", [&] { fill->SetToColor(cl::Blue); }},
        {"Steps", [&] { fill->SetSteps(7); }},
        {"grown", [&] { fill->resize(120, 90); }},
    };
    // Each style restarts from the same 50 by 50 Aqua-to-Black fill with 20 steps. The changes
    // below then build on each other in order.
    for (TFountainStyle style : {fsHorizontal, fsVertical, fsCircular}) {
        fill->resize(50, 50);
        fill->SetFromColor(cl::Aqua);
        fill->SetToColor(cl::Black);
        fill->SetSteps(20);
        fill->SetStyle(style);
        for (const Change &c : changes) {
            c.apply();
            const QImage expected = reference();
            // Twice: the first grab may draw the gradient, the second uses what is kept.
            EXPECT_EQ(fill->grab().toImage(), expected) << style << ' ' << c.name;
            EXPECT_EQ(fill->grab().toImage(), expected) << style << ' ' << c.name;
            // A paint of one part only copies that part from the same place.
            const QRect part(fill->width() / 3, fill->height() / 4, fill->width() / 2,
                             fill->height() / 2);
            // The magenta fill makes visible any pixel in the part that the render fails to write.
            QImage partial(fill->size(), QImage::Format_RGB32);
            partial.fill(Qt::magenta);
            // Renders only the region part, placed at part.topLeft, so it lands on the same
            // coordinates as in the full grab.
            fill->render(&partial, part.topLeft(), QRegion(part));
            EXPECT_EQ(partial.copy(part), expected.copy(part)) << style << ' ' << c.name;
        }
    }
}

TEST_F(FountainFill, MouseEventsReachTheirHandlers)
{
    QStringList seen;
    fill->OnClick = [&] { seen << QStringLiteral("click"); };
    fill->OnDblClick = [&] { seen << QStringLiteral("dblclick"); };
    fill->OnMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        seen << QStringLiteral("down %1 %2,%3").arg(b == Qt::LeftButton ? "L" : "R").arg(x).arg(y);
    };
    fill->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        seen << QStringLiteral("up %1,%2").arg(x).arg(y);
    };
    QTest::mouseClick(fill, Qt::LeftButton, {}, QPoint(7, 9));
    QTest::mouseClick(fill, Qt::RightButton, {}, QPoint(3, 4));
    // A left click yields down, click, up in that order. A right click yields no click.
    EXPECT_EQ(seen, (QStringList{"down L 7,9", "click", "up 7,9", "down R 3,4", "up 3,4"}));
    seen.clear();
    // Only the presence of dblclick is checked; the other entries of a double click are left open.
    QTest::mouseDClick(fill, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(seen.contains(QStringLiteral("dblclick")));
}

TEST_F(FountainFill, DropsAreOfferedToOnDragOverAndDeliveredToOnDragDrop)
{
    QMimeData data;
    data.setText(QStringLiteral("payload"));
    auto enter = [&] {
        // Returns whether the enter event ended up accepted.
        QDragEnterEvent event(QPoint(12, 13), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fill, &event);
        return event.isAccepted();
    };
    // With no OnDragOver handler set, the enter event stays refused.
    EXPECT_FALSE(enter()); // nobody asked for drops

    bool allow = false;
    QPoint offeredAt;
    // The handler gets the mime data and the position in the fill's own coordinates. It decides
    // acceptance through the bool reference.
    fill->OnDragOver = [&](const QMimeData *m, int x, int y, bool &accept) {
        EXPECT_EQ(m->text(), QStringLiteral("payload"));
        offeredAt = QPoint(x, y);
        accept = allow;
    };
    // The offer reaches the handler and its position is recorded, but allow is false, so the enter
    // is refused.
    EXPECT_FALSE(enter());
    EXPECT_EQ(offeredAt, QPoint(12, 13));
    allow = true;
    EXPECT_TRUE(enter());

    QString dropped;
    fill->OnDragDrop = [&](const QMimeData *m, int x, int y) {
        dropped = QStringLiteral("%1 at %2,%3").arg(m->text()).arg(x).arg(y);
    };
    // The drop is sent directly after an accepted enter. OnDragDrop receives the text and the drop
    // position.
    QDropEvent drop(QPointF(20, 21), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fill, &drop);
    EXPECT_EQ(dropped, QStringLiteral("payload at 20,21"));
}

} // namespace
