// The form shaper on a real X server of the test's own (Xvfb): an outline of millions
// of runs reaches the server and the window's shape, read back from the server, is the
// picture's outline; it follows changes while the window shows and a new native
// window; a shape the server cannot take leaves the window whole with the picture
// error. Skipped without Xvfb.
#include "platform/ClassLibError.h"
#include "X11TestApp.h"
#include "support/Eventually.h"
#include "support/StripedBitmap.h"
#include "widgets/BitmapFile.h"
#include "widgets/FormShaper.h"
#include "widgets/WindowShape.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <xcb/shape.h>
#include <xcb/xcb.h>

using namespace zelbar;

namespace {

auto *const environment = widgettest::privateX11Display("formshaper_x11_test");

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

bool shaped(WId window)
{
    xcb_shape_query_extents_reply_t *reply = xcb_shape_query_extents_reply(
        connection(), xcb_shape_query_extents(connection(), static_cast<xcb_window_t>(window)), nullptr);
    const bool result = reply && reply->bounding_shaped;
    std::free(reply);
    return result;
}

// How many rectangles the server holds for the window's bounding shape.
int serverRectangles(WId window)
{
    xcb_shape_get_rectangles_reply_t *reply = xcb_shape_get_rectangles_reply(
        connection(),
        xcb_shape_get_rectangles(connection(), static_cast<xcb_window_t>(window), XCB_SHAPE_SK_BOUNDING),
        nullptr);
    const int count = reply ? xcb_shape_get_rectangles_rectangles_length(reply) : -1;
    std::free(reply);
    return count;
}

// The id of the native window the widget has now (the widget's own may be stale).
WId nativeId(QWidget *widget)
{
    return widget->windowHandle()->winId();
}

// The window's bounding shape as the server holds it, one bit a pixel.
QImage serverShape(WId window, QSize size)
{
    QImage bits(size, QImage::Format_MonoLSB);
    bits.fill(0);
    xcb_shape_get_rectangles_reply_t *reply = xcb_shape_get_rectangles_reply(
        connection(),
        xcb_shape_get_rectangles(connection(), static_cast<xcb_window_t>(window), XCB_SHAPE_SK_BOUNDING),
        nullptr);
    if (!reply)
        return {};
    const xcb_rectangle_t *rects = xcb_shape_get_rectangles_rectangles(reply);
    const int count = xcb_shape_get_rectangles_rectangles_length(reply);
    const QRect inside(QPoint(0, 0), size);
    for (int i = 0; i < count; ++i) {
        const QRect r = QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height) & inside;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                bits.setPixel(x, y, 1);
    }
    std::free(reply);
    return bits;
}

// Where two bitmaps of one size differ, as "x,y", or empty.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixelIndex(x, y) != b.pixelIndex(x, y))
                return QStringLiteral("%1,%2").arg(x).arg(y);
    return {};
}

// A window whose native window can be made anew, as Qt does when a window moves
// between screens or changes its kind.
class Form : public QWidget {
public:
    Form() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    void makeNativeWindowAnew()
    {
        hide();
        destroy();
        create();
    }
};

class ShaperOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!environment->ready())
            GTEST_SKIP() << "needs Xvfb";
        ASSERT_TRUE(nativeWindowShapes());
        form = std::make_unique<Form>();
        back = new QLabel(form.get());
        shaper = new TFormShaper(form.get());
        shaper->setBackground(back);
    }

    // The window shows, the connection to the server stands and its shape is the
    // outline of the shaper's picture.
    void expectOutline()
    {
        ASSERT_EVENTUALLY(form->isVisible() && form->windowHandle()->isExposed(), 5000);
        QTest::qWait(100);
        ASSERT_EQ(xcb_connection_has_error(connection()), 0);
        const QImage expected = shaper->MaskedPicture().OutlineBitmap();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(firstDifference(serverShape(nativeId(form.get()), form->size()), expected), QString());
        // Qt holds no mask of its own that it could send again.
        EXPECT_TRUE(form->mask().isEmpty());
    }

    QTemporaryDir dir;
    std::unique_ptr<Form> form;
    QLabel *back = nullptr;
    TFormShaper *shaper = nullptr;
};

TEST_F(ShaperOnX11, AnOutlineOfMillionsOfRunsReachesTheServer)
{
    // Every row alternates olive (the default mask colour) and blue: 2048 x 2048
    // pixels and over two million runs, from a file of 41 KB.
    const QRgb olive = qRgb(0x80, 0x80, 0x00);
    const QRgb blue = qRgb(0x20, 0x40, 0xC0);
    const QString path = dir.filePath(QStringLiteral("striped.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testsupport::stripedRle4Bitmap(2048, 2048, olive, blue));
    file.close();
    const QImage picture = ReadBitmapFile(path);
    ASSERT_EQ(picture.size(), QSize(2048, 2048));

    shaper->setMaskColor(cl::Olive);
    shaper->setPicture(picture);
    form->show();
    expectOutline();
    EXPECT_EQ(serverShape(form->winId(), form->size()).pixelIndex(0, 100), 0);
    EXPECT_EQ(serverShape(form->winId(), form->size()).pixelIndex(1, 100), 1);

    // A new mask colour while the window shows (as a mask load gives it) cuts the
    // other columns.
    shaper->setMaskColor(0xC04020);
    expectOutline();
    EXPECT_EQ(serverShape(form->winId(), form->size()).pixelIndex(0, 100), 1);

    // Off, the window is whole; on again, cut again.
    shaper->setActive(false);
    EXPECT_FALSE(shaped(form->winId()));
    shaper->setActive(true);
    expectOutline();

    // A native window made anew is cut again when it shows.
    const WId before = form->winId();
    form->makeNativeWindowAnew();
    form->show();
    ASSERT_NE(form->winId(), before);
    expectOutline();
}

TEST_F(ShaperOnX11, AShapeTheServerCannotTakeLeavesTheWindowWhole)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    picture.setPixelColor(5, 5, Qt::black);
    shaper->setMaskColor(cl::Lime);
    shaper->setPicture(picture);
    form->show();
    expectOutline();
    ASSERT_TRUE(shaped(form->winId()));

    // Wider than any X window can be.
    QImage tooWide(40000, 2, QImage::Format_MonoLSB);
    tooWide.fill(1);
    try {
        setNativeWindowShape(form->winId(), tooWide);
        ADD_FAILURE() << "no picture error";
    } catch (const ClassLibError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Bitmap image is not valid"));
    }
    EXPECT_FALSE(shaped(form->winId()));

    // More rectangles than a shape may have: the window's shape is taken away.
    shaper->setPicture(picture);
    expectOutline();
    const int side = 2 * int(std::sqrt(double(ShapeRectangleLimit))) + 4;
    QImage checker(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 255, 0) : qRgb(0, 0, 0));
    EXPECT_THROW(shaper->setPicture(checker), ClassLibError);
    QTest::qWait(100);
    EXPECT_FALSE(shaped(nativeId(form.get())));
    EXPECT_EQ(xcb_connection_has_error(connection()), 0);

    // Refused by the server: a window that does not exist.
    const WId gone = xcb_generate_id(connection());
    EXPECT_THROW(setNativeWindowShape(gone, shaper->MaskedPicture().OutlineBitmap()), ClassLibError);
    QTest::qWait(100);
    EXPECT_EQ(xcb_connection_has_error(connection()), 0);
}

// The shaper's count of an outline's rectangles, which it holds against the limit
// before it sends anything, is the count the server keeps for the shape.
TEST_F(ShaperOnX11, TheRectangleCountIsTheServersOwn)
{
    QImage noise(203, 97, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(2) ? qRgb(0, 255, 0) : qRgb(0, 0, 200));
    QImage ring(300, 300, QImage::Format_RGB32);
    ring.fill(QColor(0, 255, 0));
    {
        QPainter painter(&ring);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 30, 30), 40));
        painter.drawEllipse(QRect(30, 30, 240, 240));
    }
    QImage checker(90, 61, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 255, 0) : qRgb(0, 0, 0));
    QImage stripes = checker;
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 3) % 2 || y == 30 ? qRgb(0, 255, 0) : qRgb(0, 0, 0));
    const struct {
        const char *name;
        QImage picture;
    } cases[] = {{"noise", noise}, {"anti-aliased ring", ring}, {"checkerboard", checker}, {"stripes", stripes}};
    shaper->setMaskColor(cl::Lime);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shaper->setPicture(c.picture);
        form->show();
        expectOutline();
        EXPECT_EQ(serverRectangles(nativeId(form.get())),
                  shapeRectangleCount(shaper->MaskedPicture().OutlineBitmap()));
    }
}

// When the toolkit makes the native window anew as it shows the widget (after its
// stay-on-top flag changed while it showed), the window that shows is cut.
TEST_F(ShaperOnX11, AWindowTheToolkitMakesAnewAsItShowsIsCut)
{
    QImage picture(80, 50, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    QPainter(&picture).fillRect(QRect(10, 5, 50, 30), Qt::black);
    shaper->setMaskColor(cl::Lime);
    shaper->setPicture(picture);
    form->show();
    expectOutline();
    for (const bool onTop : {true, false, true}) {
        SCOPED_TRACE(onTop ? "on top" : "not on top");
        // As a topmost switch does it: the stacking of the window that shows.
        Qt::WindowFlags flags = form->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        form->overrideWindowFlags(flags);
        form->windowHandle()->setFlags(flags);
        const WId before = nativeId(form.get());
        form->hide();
        form->show();
        ASSERT_NE(nativeId(form.get()), before) << "the toolkit kept its window";
        expectOutline();
        EXPECT_TRUE(shaped(nativeId(form.get())));
    }
}

} // namespace
