// The tray icon on an X server of this program's own with a notification area (a
// window of the test holds the tray's selection, as a panel does): the player's icon
// has its picture before it is shown, so Qt never warns "No Icon set", and the tray
// icon component shows nothing until it has a picture; the picture at rest is made
// for the notification area. Skipped without Xvfb.
// labels: xvfb
#include "PlaylistWindowFixture.h"
#include "support/PrivateDisplay.h"

#include "platform/ProgramIcons.h"
#include "widgets/TrayIcon.h"

#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QSystemTrayIcon>

#include <X11/Xlib.h>

using namespace zelbar;

namespace {

QStringList &warnings()
{
    static QStringList list;
    return list;
}

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings().append(message);
}

QStringList trayWarnings()
{
    return warnings().filter(QStringLiteral("QSystemTrayIcon"));
}

class TrayIconOnX11 : public ::testing::Test {
protected:
    static inline bool ready = false;

    static void SetUpTestSuite()
    {
        static testsupport::PrivateDisplay display;
        if (!display.start())
            return;
        // The notification area: the owner of the screen's tray selection.
        static Display *tray = XOpenDisplay(nullptr);
        if (!tray)
            return;
        const Window area = XCreateSimpleWindow(tray, DefaultRootWindow(tray), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(tray, XInternAtom(tray, "_NET_SYSTEM_TRAY_S0", False), area, CurrentTime);
        XSync(tray, False);
        qInstallMessageHandler(collect);
        qputenv("QT_QPA_PLATFORM", "xcb");
        plwintest::player();
        ready = true;
    }

    void SetUp() override
    {
        if (!ready)
            GTEST_SKIP() << "needs Xvfb";
        ASSERT_TRUE(TRxTrayIcon::Available());
    }
};

// The icon in the notification area, made when the program first waits for events:
// the event loop runs until it has waited once.
QSystemTrayIcon *shownIcon(TRxTrayIcon *tray)
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    return tray->findChild<QSystemTrayIcon *>();
}

} // namespace

TEST_F(TrayIconOnX11, ThePlayersIconHasItsPictureBeforeItShows)
{
    ASSERT_TRUE(Form1->TrayIcon->Active());
    EXPECT_FALSE(Form1->TrayIcon->Icon().isNull());
    QSystemTrayIcon *shown = shownIcon(Form1->TrayIcon);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(trayWarnings().isEmpty()) << trayWarnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->icon().pixmap(16, 16).isNull());
    // At rest it is the player's own picture.
    EXPECT_EQ(shown->icon().pixmap(16, 16).toImage(), programIcon(QStringLiteral("zelbar")).pixmap(16, 16).toImage());
}

// The icon at rest holds the sizes of a notification-area slot, not the large ones
// of the icon theme, and the very pictures the program's other icons were given:
// each size of the player's picture is decoded once.
TEST_F(TrayIconOnX11, ThePlayersIconHasTheSlotsSizesDecodedOnce)
{
    const QIcon rest = shownIcon(Form1->TrayIcon)->icon();
    ASSERT_FALSE(rest.availableSizes().isEmpty());
    for (const QSize &size : rest.availableSizes())
        EXPECT_LE(size.width(), 48) << size.width();
    const QIcon everySize = programIcon(QStringLiteral("zelbar"));
    for (int size : {16, 24}) {
        EXPECT_TRUE(rest.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_EQ(rest.pixmap(size, size).cacheKey(), everySize.pixmap(size, size).cacheKey()) << size;
    }
}

TEST_F(TrayIconOnX11, AnIconWithoutAPictureWaitsForOne)
{
    warnings().clear();
    TRxTrayIcon tray;
    tray.setActive(true);
    EXPECT_TRUE(tray.Active());
    // Nothing has asked the desktop about its notification area yet.
    EXPECT_EQ(tray.findChild<QSystemTrayIcon *>(), nullptr);
    ASSERT_NE(shownIcon(&tray), nullptr);
    EXPECT_FALSE(shownIcon(&tray)->isVisible());
    QPixmap picture(16, 16);
    picture.fill(Qt::green);
    tray.setIcon(QIcon(picture));
    EXPECT_TRUE(shownIcon(&tray)->isVisible());
    tray.setActive(false);
    EXPECT_FALSE(shownIcon(&tray)->isVisible());
    EXPECT_TRUE(trayWarnings().isEmpty()) << trayWarnings().join(QLatin1Char('\n')).toStdString();
}
