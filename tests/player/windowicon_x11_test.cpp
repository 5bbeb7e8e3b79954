// The icon that both programs' windows carry to the X server (_NET_WM_ICON), read
// from an X server of the test's own while the real program runs: the sizes a window
// manager shows, each once and each the program's own picture, and none of the large
// sizes that only the icon theme needs (every window sends its icon when it is made,
// so a large set costs every start). Skipped without Xvfb.
#include "PlayerRun.h"
#include "support/EndWithTest.h"
#include "support/PrivateDisplay.h"

#include "platform/ProgramIcons.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

using namespace playertest;

namespace {

QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "player_windowicon_x11_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance = new QCoreApplication(argc, argv);
    return *instance;
}

struct Picture {
    int size = 0;
    QImage image;
};

// A window's property of 32-bit items, as the numbers Xlib gives (one long each).
QList<unsigned long> cardinals(Display *x, Window window, const char *name)
{
    QList<unsigned long> values;
    const Atom atom = XInternAtom(x, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(x, window, atom, 0, 1 << 24, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32) {
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.append(items[i]);
    }
    if (data)
        XFree(data);
    return values;
}

// The pictures of a _NET_WM_ICON value: width, height and that many ARGB pixels, in
// turn. A value that does not divide into whole pictures gives none.
QList<Picture> pictures(const QList<unsigned long> &icon)
{
    QList<Picture> result;
    qsizetype at = 0;
    while (at + 2 <= icon.size()) {
        const auto width = qsizetype(icon[at]);
        const auto height = qsizetype(icon[at + 1]);
        at += 2;
        if (width <= 0 || width != height || at + width * height > icon.size())
            return {};
        QImage image(int(width), int(height), QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int px = 0; px < width; ++px)
                image.setPixel(px, y, QRgb(icon[at + y * width + px] & 0xffffffffu));
        at += width * height;
        result.append({int(width), image});
    }
    return result;
}

// The top-level windows of the process that carry an icon, once one of them shows.
QList<Window> iconWindows(Display *x, qint64 pid)
{
    QList<Window> found;
    bool shown = false;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        const QList<unsigned long> owner = cardinals(x, children[i], "_NET_WM_PID");
        if (owner.size() != 1 || qint64(owner[0]) != pid)
            continue;
        if (cardinals(x, children[i], "_NET_WM_ICON").isEmpty())
            continue;
        found.append(children[i]);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
            shown = true;
    }
    if (children)
        XFree(children);
    return shown ? found : QList<Window>();
}

TEST(WindowIcon, TheWindowsCarryTheSizesAWindowManagerShows)
{
    app();
    testsupport::PrivateDisplay display;
    if (!display.start())
        GTEST_SKIP() << "Xvfb is not installed";
    std::unique_ptr<Display, int (*)(Display *)> x(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(x);

    struct Program {
        QString file;
        QString icon;
    };
    const Program programs[] = {
        {ZelbarProgram, QStringLiteral("zelbar")},
        {QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel"), QStringLiteral("zelbardrapel")},
    };
    for (const Program &program : programs) {
        SCOPED_TRACE(program.icon.toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // Settings present: the player asks no first-run question.
        writeText(home.filePath(QStringLiteral("Zelbar.cfg")), QString());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELBAR_HOME"), home.path());
        env.insert(QStringLiteral("ZELBAR_OUTPUT"), QStringLiteral("wav:") + home.filePath(QStringLiteral("out.wav")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.setWorkingDirectory(home.path());
        testsupport::endWithTest(run);
        run.start(program.file, {});
        ASSERT_TRUE(run.waitForStarted(10000));

        QList<Window> windows;
        ASSERT_TRUE(waitFor([&] { return !(windows = iconWindows(x.get(), run.processId())).isEmpty(); }, 30000));
        const QList<int> drawn = zelbar::programIconSizes(program.icon);
        ASSERT_GT(drawn.last(), 64);
        for (Window window : windows) {
            SCOPED_TRACE(window);
            const QList<unsigned long> icon = cardinals(x.get(), window, "_NET_WM_ICON");
            const QList<Picture> shown = pictures(icon);
            ASSERT_FALSE(shown.isEmpty()) << "a value of " << icon.size() << " items that is no list of pictures";
            QList<int> sizes;
            for (const Picture &picture : shown) {
                EXPECT_FALSE(sizes.contains(picture.size)) << picture.size << " twice";
                sizes.append(picture.size);
                EXPECT_LE(picture.size, 64) << "larger than any window manager shows";
                ASSERT_TRUE(drawn.contains(picture.size)) << picture.size;
                const QImage own(zelbar::programIconFile(program.icon, picture.size));
                // The toolkit holds the picture premultiplied; its edges' colours come
                // back rounded.
                EXPECT_EQ(picture.image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          own.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                    << picture.size;
            }
            for (int size : {16, 32, 48})
                EXPECT_TRUE(sizes.contains(size)) << size;
            // Each item is 4 bytes on the wire: a few tens of kilobytes, not hundreds.
            EXPECT_LT(icon.size() * 4, 40 * 1024);
        }
        run.terminate();
        if (!run.waitForFinished(20000))
            run.kill();
        run.waitForFinished(5000);
    }
}

} // namespace
