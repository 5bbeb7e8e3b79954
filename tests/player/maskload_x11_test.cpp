// The skinned window's outline on a real X server (the suite's Xvfb display): the
// window's bounding shape, as the server holds it, is the back picture's pixels that
// differ from the mask colour. Skipped without a display.
#include "PlaylistWindowFixture.h"

#include "MaskFixtures.h"
#include "support/Eventually.h"
#include "widgets/FormShaper.h"

#include <QGuiApplication>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

using namespace zelbar;
using namespace maskfixtures;

namespace {

// The bounding shape of the window as the X server holds it.
QRegion serverShape(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    Display *display = x11->display();
    XSync(display, False);
    int count = 0;
    int ordering = 0;
    XRectangle *rects =
        XShapeGetRectangles(display, static_cast<Window>(window->winId()), ShapeBounding, &count, &ordering);
    QRegion region;
    for (int i = 0; i < count; ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    return region;
}

// The pixels of the picture that differ from the colour.
QRegion pixelsOtherThan(const QImage &picture, QRgb colour)
{
    QRegion region;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
                region += QRect(x, y, 1, 1);
    return region;
}

class MaskOutlineOnX11 : public ::testing::Test {
protected:
    QTemporaryDir dir;

    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        plwintest::player();
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        Form1->hide();
    }

    void expectShape(const QImage &picture, QRgb maskColour)
    {
        Form8->show();
        ASSERT_EVENTUALLY(Form8->isVisible() && Form8->windowHandle()->isExposed(), 5000);
        const QRegion expected = pixelsOtherThan(picture, maskColour);
        ASSERT_FALSE(expected.isEmpty());
        QRegion shape;
        ASSERT_EVENTUALLY((shape = serverShape(Form8)).xored(expected).isEmpty(), 5000);
        Form8->hide();
    }
};

TEST_F(MaskOutlineOnX11, TheBuiltInBackPictureShapesTheWindow)
{
    expectShape(DefaultBackPicture(), qRgb(0, 255, 0));
}

TEST_F(MaskOutlineOnX11, AMaskWithHolesShapesTheWindowAroundThem)
{
    // A disc with two holes and a notch, in magenta.
    QImage back(160, 120, QImage::Format_RGB32);
    back.fill(QColor(255, 0, 255));
    {
        QPainter p(&back);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 90));
        p.drawEllipse(QRect(0, 0, 160, 120));
        p.setBrush(QColor(255, 0, 255));
        p.drawRect(QRect(40, 40, 20, 20));
        p.drawEllipse(QRect(100, 50, 30, 30));
        p.drawRect(QRect(70, 0, 20, 15));
    }
    ASSERT_TRUE(back.save(dir.filePath(QStringLiteral("disc.bmp")), "BMP"));
    MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("disc.bmp");
    mask.BackColor = 0xFF00FF;
    LoadMask(Form8, writeMask(dir.path(), QStringLiteral("disc.msk"), mask));
    expectShape(back, qRgb(255, 0, 255));
}

} // namespace
