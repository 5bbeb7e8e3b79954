// The programs' icons: every size of each is decoded once and shared by every icon
// made from it, the window icon holds the sizes a window manager shows and the tray
// icon the sizes of a notification-area slot, each the program's own picture.
#include "platform/ProgramIcons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

using namespace zelbar;

QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "platform_ProgramIcons_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *instance;
}

const QString IconNames[] = {QStringLiteral("zelbar"), QStringLiteral("zelbar-1"), QStringLiteral("zelbardrapel")};

QList<int> sizesOf(const QIcon &icon)
{
    QList<int> sizes;
    for (const QSize &size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sizes.append(size.width());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// An icon made twice, or for the windows and for the tray, holds the same decoded
// pixmap of a size (Qt gives each decoded picture a key of its own), not a second
// decode of the same file.
TEST(ProgramIcons, EachSizeIsDecodedOnceForEveryIconMadeOfIt)
{
    app();
    for (const QString &name : IconNames) {
        SCOPED_TRACE(name.toStdString());
        const QList<int> drawn = programIconSizes(name);
        ASSERT_FALSE(drawn.isEmpty());
        const QIcon first = programIcon(name);
        const QIcon second = programIcon(name);
        const QIcon window = programWindowIcon(name);
        const QIcon tray = programTrayIcon(name);
        for (int size : drawn) {
            SCOPED_TRACE(size);
            const qint64 key = first.pixmap(size, size).cacheKey();
            EXPECT_EQ(second.pixmap(size, size).cacheKey(), key);
            if (sizesOf(window).contains(size)) {
                EXPECT_EQ(window.pixmap(size, size).cacheKey(), key);
            }
            if (sizesOf(tray).contains(size)) {
                EXPECT_EQ(tray.pixmap(size, size).cacheKey(), key);
            }
        }
    }
}

// The window icon goes to the X server with every window made: it holds the small
// sizes of title bars, task lists and window switchers, not the large ones that
// only the icon theme needs; the tray icon no size larger than a slot. Each size is
// the program's own picture of that size.
TEST(ProgramIcons, WindowsAndTrayGetTheSizesTheyShow)
{
    app();
    for (const QString &name : IconNames) {
        SCOPED_TRACE(name.toStdString());
        const QList<int> drawn = programIconSizes(name);
        ASSERT_GT(drawn.last(), 64) << "the icon is drawn larger than any window manager shows it";
        const QList<int> window = sizesOf(programWindowIcon(name));
        const QList<int> tray = sizesOf(programTrayIcon(name));
        for (int shown : {16, 24, 32, 48})
            EXPECT_TRUE(window.contains(shown)) << shown;
        EXPECT_LE(window.last(), 64);
        for (int shown : {16, 24})
            EXPECT_TRUE(tray.contains(shown)) << shown;
        EXPECT_LE(tray.last(), 48);
        EXPECT_EQ(sizesOf(programIcon(name)), drawn);
        for (const QIcon &icon : {programWindowIcon(name), programTrayIcon(name)}) {
            for (int size : sizesOf(icon)) {
                EXPECT_TRUE(drawn.contains(size)) << size;
                const QImage own(programIconFile(name, size));
                ASSERT_FALSE(own.isNull()) << size;
                EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          own.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                    << size;
            }
        }
    }
}

TEST(ProgramIcons, AnUnknownNameGivesANullIcon)
{
    app();
    for (const QString &name : {QStringLiteral("nothing"), QString(), QStringLiteral("../zelbar")}) {
        EXPECT_TRUE(programIcon(name).isNull()) << name.toStdString();
        EXPECT_TRUE(programWindowIcon(name).isNull()) << name.toStdString();
        EXPECT_TRUE(programTrayIcon(name).isNull()) << name.toStdString();
    }
}

} // namespace
