// Windows colour values: plain colours by their bytes, system colours from the
// application's palette.
#include "platform/WinColor.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace cl = zelbar::cl;
using zelbar::TColor;

namespace {

// Made once and never freed. The offscreen platform is chosen before the application exists,
// unless a platform is already named.
QApplication &app()
{
    static int argc = 1;
    static char name[] = "platform_WinColor_test";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

TEST(WinColor, PlainColoursKeepRedInTheLowestByte)
{
    struct Case {
        TColor value;
        QColor expected;
    };
    // In a plain colour red is the lowest byte, green the next and blue the third. 32896 is
    // 0x008080: red 0x80, green 0x80, blue 0, which is olive. 12615680 is 0xC08000: red 0, green
    // 0x80, blue 0xC0.
    const Case cases[] = {
        {cl::Red, QColor(255, 0, 0)},          {cl::Blue, QColor(0, 0, 255)},
        {cl::Olive, QColor(128, 128, 0)},      {32896, QColor(128, 128, 0)},
        {12615680, QColor(0, 128, 192)},       {0x00336699, QColor(0x99, 0x66, 0x33)},
        {cl::White, QColor(255, 255, 255)},    {cl::Black, QColor(0, 0, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zelbar::toQColor(c.value), c.expected) << std::hex << c.value;
        // The way back yields only the low 24 bits, so any high byte of the value is not expected
        // back.
        EXPECT_EQ(zelbar::fromQColor(c.expected), c.value & 0xFFFFFF);
        // ColorToRGB leaves a plain colour as it is.
        EXPECT_EQ(zelbar::ColorToRGB(c.value), c.value);
    }
    // The alpha of 10 is dropped, and red 1 lands in the lowest byte.
    EXPECT_EQ(zelbar::fromQColor(QColor(1, 2, 3, 10)), 0x030201); // alpha dropped
}

TEST(WinColor, SystemColoursComeFromThePalette)
{
    app();
    // The application's palette is saved here and put back at the end, so later tests see it
    // unchanged.
    const QPalette saved = QApplication::palette();
    struct Case {
        TColor value;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // GrayText is the only case read from the Disabled group; every other case comes from Active.
    const Case cases[] = {
        {cl::BtnFace, QPalette::Active, QPalette::Button},
        {cl::Window, QPalette::Active, QPalette::Base},
        {cl::WindowText, QPalette::Active, QPalette::Text},
        {cl::Highlight, QPalette::Active, QPalette::Highlight},
        {cl::HighlightText, QPalette::Active, QPalette::HighlightedText},
        {cl::BtnText, QPalette::Active, QPalette::ButtonText},
        {cl::BtnShadow, QPalette::Active, QPalette::Dark},
        {cl::BtnHighlight, QPalette::Active, QPalette::Light},
        {cl::InfoBk, QPalette::Active, QPalette::ToolTipBase},
        {cl::InfoText, QPalette::Active, QPalette::ToolTipText},
        {cl::GrayText, QPalette::Disabled, QPalette::Text},
    };
    // A palette in which every role of every group has a colour of its own, so that
    // a wrong role cannot give the right colour by chance.
    QPalette palette;
    // n grows by one for every role of every group, so each pair gets its own n. The red part n*3
    // % 256 alone differs between any two pairs while n stays below 86.
    int n = 1;
    for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role, ++n)
            palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                             QColor(n * 3 % 256, n * 7 % 256, n * 11 % 256));
    QApplication::setPalette(palette);
    for (const Case &c : cases) {
        const QColor expected = palette.color(c.group, c.role);
        // On failure the message prints the index held in the value's lowest byte.
        EXPECT_EQ(zelbar::toQColor(c.value), expected) << "index " << (c.value & 0xFF);
        // For a system colour, ColorToRGB gives the palette colour in plain form.
        EXPECT_EQ(zelbar::ColorToRGB(c.value), zelbar::fromQColor(expected));
    }
    // An index that matches no palette role gives black.
    EXPECT_EQ(zelbar::toQColor(cl::SystemBase + 200), QColor(0, 0, 0)); // unknown index
    QApplication::setPalette(saved);
}

} // namespace
