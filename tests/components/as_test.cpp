// TAS: opening silent AVI clips, the failure messages, sizing, transparency and the
// play range.
#include "ComponentTestSupport.h"

#include "components/AS.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbar;
using testsupport::AviSpec;
using testsupport::buildAvi;
using testsupport::HookAnswers;
using testsupport::indexedFrame;

namespace {

// The length comes from the list rather than from a terminating zero, so zero bytes inside the
// list, which most of the frame data holds, stay in the array.
QByteArray bytes(std::initializer_list<char> values)
{
    return QByteArray(values.begin(), static_cast<qsizetype>(values.size()));
}

const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255), Red = qRgb(255, 0, 0),
           Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255);

class ASTest : public ::testing::Test {
protected:
    // testsupport::app() only hands back the object made by the global test environment, whose
    // SetUp runs before any suite's.
    static void SetUpTestSuite() { testsupport::app(); }

    // Writes the bytes into the fixture's temporary directory; a failed open is recorded as a test
    // failure, but the path is still returned so the case goes on.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Four frames of 3 x 2 pixels, frame i with pixel (0,0) of palette index i + 1 on a
    // black ground, at 100 frames a second.
    static AviSpec fourFrames()
    {
        AviSpec spec;
        spec.width = 3;
        spec.height = 2;
        spec.palette = {Black, Red, Green, Blue, White};
        // Frame k gets palette index k + 1 at (0,0): Red, Green, Blue, then White. indexedFrame
        // pads each 3-byte row to 4 and stores the rows bottom-up, so every frame is 8 bytes.
        for (char i = 1; i <= 4; ++i)
            spec.frames.append(indexedFrame({bytes({i, 0, 0}), QByteArray(3, 0)}));
        return spec;
    }

    // Each test gets its own directory, which is removed with its files when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

// The ErrorBox requests that the control raised.
QStringList errorBoxes(const HookAnswers &hook)
{
    QStringList texts;
    for (const auto &r : hook.requests)
        if (r.kind == QStringLiteral("ErrorBox"))
            texts.append(r.text);
    return texts;
}

// Answers each request with the value the request itself gives for cancel, so no real box is
// waited on.
std::optional<QVariant> answerCancel(const dialogs::Request &r)
{
    return r.cancel;
}

QList<QRgb> pixels(const QImage &image)
{
    QList<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.append(image.pixel(x, y) | 0xFF000000);
    return out;
}

} // namespace

TEST_F(ASTest, AClipThatCannotBeOpenedIsReportedWithTheFixedText)
{
    AviSpec sound = fourFrames();
    sound.withSound = true;
    AviSpec sixteenBits = fourFrames();
    sixteenBits.bitCount = 16;
    const QString missing = m_dir.filePath(QStringLiteral("missing.avi"));
    const QString withSound = write(QStringLiteral("sound.avi"), buildAvi(sound));
    const QString text = write(QStringLiteral("text.avi"), "just some text, no clip");
    const QString deep = write(QStringLiteral("deep.avi"), buildAvi(sixteenBits));
    // The breaks are written as backslash and n, two characters each, so the messages hold no real
    // newline; the check on each message below relies on this.
    const QString tail = QStringLiteral("\\n\\nIt must be a silent AVI file/resource.");

    struct Case {
        const char *what;
        std::function<void(TAS &)> open;
        QString message;
    };
    const QList<Case> cases = {
        {"missing file", [&](TAS &as) { as.SetAVIName(missing); },
         QStringLiteral("Could not open AVI ") + missing + tail},
        {"clip with sound", [&](TAS &as) { as.SetAVIName(withSound); },
         QStringLiteral("Could not open AVI ") + withSound + tail},
        {"no AVI at all", [&](TAS &as) { as.SetAVIName(text); },
         QStringLiteral("Could not open AVI ") + text + tail},
        {"compression it cannot play", [&](TAS &as) { as.SetAVIName(deep); },
         QStringLiteral("Could not open AVI ") + deep + tail},
        {"resource by number", [](TAS &as) { as.OpenAVIResource(7); },
         QStringLiteral("Could not open AVI #7\\n\\n It must be a silent AVI file/resource.")},
        {"resource by name", [](TAS &as) { as.OpenAVIResource(QStringLiteral("Busy")); },
         QStringLiteral("Could not open AVI Busy") + tail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new hook for each case starts with no recorded requests and clears the answerer when
        // the case ends.
        HookAnswers hook(answerCancel);
        TAS as;
        EXPECT_NO_THROW(c.open(as));
        EXPECT_EQ(errorBoxes(hook), QStringList{c.message});
        EXPECT_FALSE(c.message.contains(QLatin1Char('\n'))); // shown as written
        EXPECT_EQ(as.frameCount(), 0);
        EXPECT_FALSE(as.isRunning());
    }
}

TEST_F(ASTest, OpensOnlyWhenAutoPlayOrAStateAsksForIt)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.avi"));
    HookAnswers hook(answerCancel);
    TAS as;
    as.SetAutoPlay(false);
    // The control is still closed, so without auto play the bad name is only stored;
    // SetState(tacmOpen) then opens it and raises the single error.
    as.SetAVIName(missing); // closed and no auto play: nothing is opened
    EXPECT_TRUE(errorBoxes(hook).isEmpty());
    as.SetState(tacmOpen);
    EXPECT_EQ(errorBoxes(hook).size(), 1);
}

TEST_F(ASTest, FramesAreDecodedInEveryStoredForm)
{
    struct Case {
        const char *what;
        AviSpec spec;
        QList<QList<QRgb>> frames; // pixels top to bottom, left to right
    };
    QList<Case> cases;
    {
        Case c{"8 bits, rows bottom-up", {}, {}};
        c.spec.width = 2;
        c.spec.height = 2;
        c.spec.palette = {Black, Red, Green, Blue};
        // The rows top-down are {1, 2} and {3, 0}, which give Red, Green on top and Blue, Black
        // below.
        c.spec.frames = {indexedFrame({bytes({1, 2}), bytes({3, 0})})};
        c.frames = {{Red, Green, Blue, Black}};
        cases.append(c);
    }
    {
        Case c{"8 bits, rows top-down", {}, {}};
        c.spec.width = 2;
        c.spec.height = -2;
        c.spec.palette = {Black, Red, Green, Blue};
        // Stored top row first, each padded to four bytes.
        c.spec.frames = {QByteArray("\1\2\0\0\3\0\0\0", 8)};
        c.frames = {{Red, Green, Blue, Black}};
        cases.append(c);
    }
    {
        Case c{"24 bits", {}, {}};
        c.spec.width = 1;
        c.spec.height = 2;
        c.spec.bitCount = 24;
        // Bottom row first: blue, then the top row red; BGR order, padded to 4 bytes.
        c.spec.frames = {QByteArray("\xFF\0\0\0\0\0\xFF\0", 8)};
        c.frames = {{Red, Blue}};
        cases.append(c);
    }
    {
        Case c{"RLE8 with a delta frame that keeps skipped pixels", {}, {}};
        c.spec.width = 4;
        c.spec.height = 2;
        c.spec.compression = 1;
        c.spec.palette = {Black, Red, Green, Blue};
        // Frame 1: bottom row four greens, top row literal 1,1,3,3.
        c.spec.frames.append(QByteArray("\4\2\0\0\0\4\1\1\3\3\0\1", 12));
        // Frame 2: skip two pixels on the bottom row, then one blue; end of bitmap.
        c.spec.frames.append(QByteArray("\0\2\2\0\1\3\0\1", 8));
        // Frame 3: dropped (empty), repeats frame 2.
        c.spec.frames.append(QByteArray());
        const QList<QRgb> second = {Red, Red, Blue, Blue, Green, Green, Blue, Green};
        c.frames = {{Red, Red, Blue, Blue, Green, Green, Green, Green}, second, second};
        cases.append(c);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AviClip clip;
        QString reason;
        ASSERT_TRUE(readAviClip(buildAvi(c.spec), clip, &reason)) << reason.toStdString();
        ASSERT_EQ(clip.frames.size(), c.frames.size());
        for (qsizetype i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(pixels(clip.frames[i]), c.frames[i]) << "frame " << i;
        // buildAvi's default rate of 100 with a scale of 1 is 100 frames a second, which is 10 ms
        // a frame.
        EXPECT_EQ(clip.frameMs, 10);
    }
}

TEST_F(ASTest, DamagedClipsAreRefusedWithoutHarm)
{
    const QByteArray good = buildAvi(fourFrames());
    AviClip clip;
    ASSERT_TRUE(readAviClip(good, clip));
    // Every cut short version: refused or read, never read past its end.
    for (qsizetype n = 0; n < good.size(); ++n) {
        AviClip part;
        readAviClip(good.left(n), part);
        EXPECT_LE(part.frames.size(), 4);
    }
    // Sizes that point far beyond the data, and frame sizes out of range.
    QByteArray hugeChunk = good;
    // Offset 16 follows "RIFF", the file size, "AVI " and "LIST", so it is the hdrl list's size
    // field.
    qToLittleEndian<quint32>(0x7FFFFFF0u, hugeChunk.data() + 16);
    EXPECT_FALSE(readAviClip(hugeChunk, clip));
    AviSpec wide = fourFrames();
    // Only the width changes; the frames stay 8 bytes each.
    wide.width = 100000;
    EXPECT_FALSE(readAviClip(buildAvi(wide), clip));
    AviSpec shortFrames = fourFrames();
    // A 3 x 2 frame at 8 bits needs two padded rows, 8 bytes, but this frame has 3.
    shortFrames.frames = {QByteArray(3, '\1')};
    EXPECT_FALSE(readAviClip(buildAvi(shortFrames), clip));
}

TEST_F(ASTest, WithoutCenterTheControlTakesTheFrameSize)
{
    AviSpec spec = fourFrames();
    spec.width = 48;
    spec.height = 20;
    // Each row is already 48 bytes, a multiple of four, so no padding is added; 20 rows give 960
    // bytes.
    spec.frames = {indexedFrame(QList<QByteArray>(20, QByteArray(48, '\1')))};
    const QString path = write(QStringLiteral("wide.avi"), buildAvi(spec));

    TAS centred;
    // With Center on, the control keeps its 32 x 32 size before and after the clip opens.
    EXPECT_EQ(centred.size(), QSize(32, 32));
    centred.SetAVIName(path);
    EXPECT_EQ(centred.frameCount(), 1);
    EXPECT_EQ(centred.size(), QSize(32, 32));

    TAS fitted;
    fitted.SetCenter(false);
    fitted.SetAVIName(path);
    EXPECT_EQ(fitted.size(), QSize(48, 20));
}

TEST_F(ASTest, TransparentLetsTheWindowBehindShowThroughTheFirstPixelsColour)
{
    const QString path = write(QStringLiteral("clip.avi"), buildAvi(fourFrames()));
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        QWidget window;
        window.resize(20, 20);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(255, 0, 255));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        auto *as = new TAS(&window);
        as->SetCenter(false);
        as->SetAutoPlay(false);
        as->SetTransparent(transparent);
        // The clip is only opened here, because the name is set after the state; with Center off
        // the control is sized to 3 x 2 at the window's top left.
        as->SetState(tacmOpen);
        as->SetAVIName(path);
        ASSERT_EQ(as->frameCount(), 4);
        const QImage shot = window.grab().toImage();
        // Frame 0: red at (0,0), the key colour; black elsewhere.
        EXPECT_EQ(shot.pixel(0, 0) | 0xFF000000,
                  transparent ? qRgb(255, 0, 255) : Red);
        EXPECT_EQ(shot.pixel(1, 1) | 0xFF000000, Black);
    }
}

TEST_F(ASTest, PlaysTheRangeTheGivenNumberOfTimesThenStops)
{
    const QString path = write(QStringLiteral("clip.avi"), buildAvi(fourFrames()));
    TAS as;
    as.SetAutoPlay(false);
    as.SetPlayFrom(1);
    as.SetPlayTo(2);
    as.SetCycles(2);
    as.SetState(tacmPlaying);
    // Playing starts at frame 1 and, after two passes over frames 1 and 2 at 10 ms each, stops on
    // frame 2.
    as.SetAVIName(path);
    ASSERT_EQ(as.frameCount(), 4);
    EXPECT_EQ(as.currentFrame(), 1);
    EXPECT_TRUE(as.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !as.isRunning(); }, 5000));
    EXPECT_EQ(as.currentFrame(), 2);

    // Auto play runs the whole clip round and round.
    TAS looping;
    looping.SetAVIName(path);
    ASSERT_TRUE(looping.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return looping.currentFrame() == 3; }, 5000));
    // Seeing frame 3 and then frame 0 shows that play wrapped round rather than stopped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return looping.currentFrame() == 0; }, 5000));
    EXPECT_TRUE(looping.isRunning());

    // An empty name closes the clip.
    looping.SetAVIName(QString());
    EXPECT_EQ(looping.frameCount(), 0);
    EXPECT_FALSE(looping.isRunning());
}
