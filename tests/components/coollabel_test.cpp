// The command label: its drawing passes, accelerators, path ellipsis, cursor, click
// and repaint rules.
#include "ComponentTestApp.h"
#include "support/Eventually.h"
#include "components/CoolLabel.h"

#include <QDesktopServices>
#include <QMap>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zelbar;
using componenttest::PaintCounter;

namespace {

// Receives the links the shell is asked to open with the test's own scheme.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QStringList *log = nullptr;
public slots:
    void open(const QUrl &url) { *log << QStringLiteral("open ") + url.toString(); }
};

class CoolLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        label = new TCoolLabel(&window);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(20);
        font.setStyleStrategy(QFont::NoAntialias); // crisp pixels, so the passes compare exactly
        label->SetFont(font);
        label->SetAutoSize(false);
        label->setGeometry(10, 10, 120, 30);
        label->SetColor(cl::White);
        label->SetFontColor(cl::Red);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QImage shot() { return label->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The pixels of the caption drawn once in place, in any colour.
    QList<QPoint> textMask()
    {
        const TEffect effect = label->Effect();
        const bool enabled = label->isEnabled();
        label->setEnabled(true);
        label->SetEffect(fxNone);
        const QImage plain = shot();
        label->SetEffect(effect);
        label->setEnabled(enabled);
        QList<QPoint> mask;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != qRgb(255, 255, 255))
                    mask << QPoint(x, y);
        return mask;
    }

    struct Pass {
        QPoint offset;
        TColor color;
    };
    // The white label with the caption's pixels painted by each pass in turn.
    QImage composed(const QList<Pass> &passes)
    {
        const QList<QPoint> mask = textMask();
        EXPECT_GT(mask.size(), 50); // the caption really is drawn
        QImage image(label->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        for (const Pass &pass : passes)
            for (const QPoint &p : mask) {
                const QPoint q = p + pass.offset;
                if (image.rect().contains(q))
                    image.setPixel(q, toQColor(pass.color).rgb());
            }
        return image;
    }

    componenttest::AppFirst appFirst;
    QWidget window;
    TCoolLabel *label = nullptr;
};

// What a label shows as it comes: 18 pixels high and filled with the button face (not
// transparent) before it has a caption; given one, it fits itself to the caption on
// one line however long (automatic size, no word wrap, no ellipsis), draws it once in
// place in the window-text colour (no effect), takes "&" as the accelerator mark, and
// shows the ordinary pointer (no command).
TEST_F(CoolLabel, AFreshLabelShowsItsCaptionPlainlyOnTheButtonFace)
{
    // On a navy window, so that a label that let the window show through would be seen.
    QPalette navy = window.palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    window.setPalette(navy);
    window.setAutoFillBackground(true);
    window.resize(900, 300);
    TCoolLabel fresh(&window);
    fresh.move(0, 60);
    fresh.show();
    const auto colours = [&] {
        const QImage image = window.grab(fresh.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QMap<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        return counts;
    };
    const QRgb face = toQColor(cl::BtnFace).rgb(), text = toQColor(cl::WindowText).rgb();
    ASSERT_NE(face, text);
    EXPECT_EQ(fresh.height(), 18);
    EXPECT_EQ(colours().keys(), QList<QRgb>{face});

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias);
    fresh.SetFont(font);
    const QFontMetrics metrics(font);
    const QString path = QStringLiteral("/home/user/Music/Some Artist/Some Album/07 - &Song.mp3");
    fresh.SetCaption(path);
    // One line as wide as the caption with "&" taken as the mark, which draws nothing.
    EXPECT_EQ(fresh.size(), metrics.size(Qt::TextShowMnemonic, path));
    EXPECT_LT(fresh.width(), metrics.horizontalAdvance(path));
    ASSERT_LT(fresh.width(), window.width());
    // Drawn once in the text colour: no pass of an effect adds the button's shadow or
    // highlight colour.
    const QMap<QRgb, int> drawn = colours();
    EXPECT_EQ(drawn.size(), 2);
    EXPECT_TRUE(drawn.contains(face) && drawn.contains(text));
    EXPECT_GT(drawn.value(text), 200);
    EXPECT_EQ(fresh.cursor().shape(), Qt::ArrowCursor);

    // Held narrower than the caption, it wraps the caption onto more lines rather than
    // shortening it with "..." (no ellipsis).
    fresh.SetAutoSize(false);
    fresh.resize(200, 5 * metrics.lineSpacing());
    const QImage wrapped = window.grab(fresh.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    int inkRows = 0;
    for (int y = metrics.lineSpacing(); y < wrapped.height(); ++y)
        for (int x = 0; x < wrapped.width(); ++x)
            if (wrapped.pixel(x, y) == text) {
                ++inkRows;
                break;
            }
    EXPECT_GT(inkRows, metrics.lineSpacing()) << "ink below the first line";
}

TEST_F(CoolLabel, EachEffectDrawsItsPassesInOrder)
{
    label->SetCaption(QStringLiteral("Equalizer"));
    const QPoint A(1, 1), B(-1, -1), C(0, 0);
    const TColor hi = cl::BtnHighlight, sh = cl::BtnShadow, font = cl::Red;
    struct Case {
        const char *name;
        TEffect effect;
        bool enabled;
        QList<Pass> passes;
    } cases[] = {
        {"none", fxNone, true, {{C, font}}},
        {"raised", fxRaised, true, {{A, sh}, {B, hi}, {C, font}}},
        {"lowered", fxLowered, true, {{A, hi}, {B, sh}, {C, font}}},
        {"shadow", fxShadow, true, {{A, sh}, {B, font}}},
        {"disabled raised", fxRaised, false, {{A, hi}, {C, sh}}},
        {"disabled link", fxHyperlink, false, {{A, hi}, {C, sh}}},
    };
    for (const Case &k : cases) {
        label->SetEffect(k.effect);
        label->setEnabled(k.enabled);
        EXPECT_EQ(shot(), composed(k.passes)) << k.name;
    }
}

TEST_F(CoolLabel, LinkIsBlueAndUnderlinedOnTheCanvasOnly)
{
    label->SetCaption(QStringLiteral("Link"));
    const QList<QPoint> mask = textMask();
    label->SetEffect(fxHyperlink);
    const QImage image = shot();
    const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    int bluePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            ASSERT_TRUE(c == blue || c == white) << x << "," << y;
            bluePixels += c == blue;
        }
    for (const QPoint &p : mask)
        EXPECT_EQ(image.pixel(p), blue);
    EXPECT_GT(bluePixels, mask.size()); // the underline
    EXPECT_FALSE(label->Font().underline());
}

TEST_F(CoolLabel, AmpersandShowsLiterallyWithoutAccelerators)
{
    label->SetCaption(QStringLiteral("X&&Y"));
    const QImage doubled = shot();
    label->SetCaption(QStringLiteral("X&Y"));
    const QImage accelerator = shot();
    label->SetShowAccelChar(false);
    const QImage literal = shot();
    EXPECT_EQ(literal, doubled); // "&&" with accelerators is one literal "&"
    EXPECT_NE(literal, accelerator);
}

TEST_F(CoolLabel, TransparentLeavesTheBackgroundAlone)
{
    label->SetCaption(QString());
    label->SetColor(cl::Lime);
    EXPECT_EQ(shot().pixel(5, 5), qRgb(0, 255, 0));
    window.setStyleSheet(QStringLiteral("background: rgb(0, 0, 128)"));
    window.setAutoFillBackground(true);
    label->SetTransparent(true);
    const QImage all = window.grab().toImage();
    EXPECT_EQ(all.pixel(15, 15), qRgb(0, 0, 128));
}

TEST_F(CoolLabel, PathEllipsisKeepsTheFileName)
{
    const QFontMetrics metrics(label->Font());
    const QString path = QStringLiteral("/home/user/Music/Some Artist/Some Album/07 - Song.mp3");
    EXPECT_EQ(PathEllipsis(QStringLiteral("short"), metrics, 200), QStringLiteral("short"));
    for (int room : {400, 250, 180}) {
        const QString shortened = PathEllipsis(path, metrics, room);
        EXPECT_LE(metrics.horizontalAdvance(shortened), room) << shortened.toStdString();
        EXPECT_TRUE(shortened.endsWith(QStringLiteral("...") + QStringLiteral("/07 - Song.mp3")))
            << shortened.toStdString();
        EXPECT_TRUE(shortened.startsWith(QStringLiteral("/home")) || room < 250);
    }
    const QString word = PathEllipsis(QStringLiteral("Supercalifragilistic"), metrics, 80);
    EXPECT_TRUE(word.endsWith(QStringLiteral("..."))) << word.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(word), 80);
    // Drawn: the label with Ellipsis shows the shortened text.
    label->SetCaption(path);
    const QImage full = shot();
    label->SetEllipsis(true);
    const QImage cut = shot();
    label->SetEllipsis(false);
    label->SetCaption(PathEllipsis(path, metrics, label->width()));
    EXPECT_NE(cut, full);
    EXPECT_EQ(cut, shot());
}

TEST_F(CoolLabel, CommandShowsTheHandAndEmptyBringsBackTheConstructedCursor)
{
    EXPECT_TRUE(HasOwnScreenCursor(crHandPress));
    EXPECT_EQ(label->Cursor(), crDefault);
    label->SetCursor(crCross); // set after construction: not the one remembered
    label->SetExecuteCmd(QStringLiteral("https://example.org/"));
    EXPECT_EQ(label->Cursor(), crHandPress);
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(label->cursor().hotSpot(), QPoint(11, 5));
    label->SetExecuteCmd(QString());
    EXPECT_EQ(label->Cursor(), crDefault);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CoolLabel, EveryNewLabelInstallsTheHandAsScreenCursorOne)
{
    SetScreenCursor(crHandPress, QCursor(Qt::CrossCursor));
    TCoolLabel another;
    EXPECT_EQ(ScreenCursor(crHandPress).shape(), Qt::BitmapCursor);
    EXPECT_EQ(ScreenCursor(crHandPress).hotSpot(), QPoint(11, 5));
    const QImage hand = ScreenCursor(crHandPress).pixmap().toImage();
    EXPECT_EQ(hand.size(), QSize(32, 32));
    // The hot spot lies on the finger tip: drawn there, nothing above the tip.
    EXPECT_GT(hand.pixelColor(11, 5).alpha(), 0);
    EXPECT_EQ(hand.pixelColor(11, 2).alpha(), 0);
    // Two colours only: black, white, or nothing.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = hand.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            EXPECT_EQ(c.alpha(), 255);
            EXPECT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white)) << x << "," << y;
        }
    EXPECT_EQ(ScreenCursor(crHandPoint).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ScreenCursor(12345).shape(), Qt::ArrowCursor);
}

TEST_F(CoolLabel, ClickOpensTheCommandThenRaisesOnClick)
{
    QStringList log;
    LinkCatcher catcher;
    catcher.log = &log;
    QDesktopServices::setUrlHandler(QStringLiteral("zelbartest"), &catcher, "open");
    label->OnClick = [&] { log << QStringLiteral("click"); };
    QTest::mouseClick(label, Qt::LeftButton);
    label->SetExecuteCmd(QStringLiteral("zelbartest:equalizer"));
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::RightButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("zelbartest"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("click"), QStringLiteral("open zelbartest:equalizer"),
                                QStringLiteral("click")}));
}

TEST_F(CoolLabel, WritersRepaintLaterAndOnlyOnChange)
{
    QCoreApplication::processEvents();
    PaintCounter paints(label);
    label->SetEffect(fxRaised);
    EXPECT_EQ(paints.count, 0); // invalidated, not painted yet
    ASSERT_EVENTUALLY(paints.count > 0, 5000);
    paints.count = 0;
    label->SetEffect(fxRaised);
    label->SetEllipsis(false);
    label->SetExecuteCmd(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    label->SetEllipsis(true);
    ASSERT_EVENTUALLY(paints.count > 0, 5000);
}

TEST_F(CoolLabel, AutoSizeFitsTheCaption)
{
    label->SetAutoSize(true);
    label->SetCaption(QStringLiteral("Hi"));
    const QSize small = label->size();
    label->SetCaption(QStringLiteral("Hi there, a longer caption"));
    EXPECT_GT(label->width(), small.width());
    EXPECT_EQ(label->height(), small.height());
    label->SetWordWrap(true);
    label->resize(60, label->height());
    label->SetCaption(QStringLiteral("Hi there, a longer caption that wraps"));
    EXPECT_EQ(label->width(), 60);
    EXPECT_GT(label->height(), small.height());
}

} // namespace

#include "coollabel_test.moc"
