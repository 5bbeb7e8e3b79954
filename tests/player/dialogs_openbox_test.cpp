// The player's dialogs under a real window manager (openbox on an X server of the
// test's own), read back from the X server: the title bars carry the buttons the
// windows have and no others (the Preferences window, whose gradient caption is its
// title bar, has no frame of the manager's at all); a dialog opened while the bar
// docks stands clear of the bar; the colour dialog starts on the button's colour and
// leaves the Preferences window in sight; the windows that draw a caption of their
// own have no title bar of the manager's above it. Skipped without Xvfb or openbox.
// labels: xvfb
#include "PlaylistWindowFixture.h"
#include "support/Eventually.h"
#include "support/XServerWindows.h"

#include "components/CoolColorPickBtn.h"
#include "components/MsgBox.h"
#include "player/windows/FormSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/GradientCaption.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace zelbar;
using namespace testsupport;

namespace {

// The rectangle the window takes on the screen with its frame, as the X server has it.
QRect onScreen(const QWidget *window)
{
    const QRect client = serverPlace(window).client;
    return withFrame(client, frameExtents(window));
}

// Waits, while a modal dialog's event loop runs, until the manager has framed the
// window and the program has had time to act on its frame.
bool framed(const QWidget *window)
{
    QElapsedTimer clock;
    clock.start();
    while (frameExtents(window).size() != 4) {
        // A loaded machine (the suite runs many tests at once) can take its time.
        if (clock.elapsed() > 20000)
            return false;
        QTest::qWait(50);
    }
    QTest::qWait(300);
    return true;
}

// Runs `open` (which opens a modal dialog and returns when it closes); once the
// dialog of the given class is up, `look` gets it, and the dialog is closed.
void whileOpen(const char *className, const std::function<void()> &open, const std::function<void(QWidget *)> &look)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->inherits(className) || !dialog->isVisible())
            return;
        poll.stop();
        seen = true;
        look(dialog);
        if (QApplication::activeModalWidget() == dialog)
            dialog->close();
    });
    poll.start(20);
    QTimer::singleShot(20000, &poll, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    open();
    EXPECT_TRUE(seen) << className << " did not show";
}

qint64 coveredArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

class DialogsOnOpenbox : public OwnOpenboxTest {
protected:
    static void SetUpTestSuite()
    {
        if (!startOwnDisplay({"Xvfb", "openbox", "xprop", "xwininfo"}))
            return;
        // The program connects first: the server ends when its last client leaves.
        plwintest::player();
        if (!startOpenbox())
            return;
        // The manager is up once it names its check window on the root.
        for (int i = 0; i < 600; ++i) {
            if (outputOf(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id")))
                break;
            QTest::qWait(50);
        }
    }

    void SetUp() override
    {
        OwnOpenboxTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The dialogs under test show for real; every other one is cancelled.
        dialogs::setAnswerer([this](const dialogs::Request &request) -> std::optional<QVariant> {
            if (realDialogs.contains(request.kind))
                return std::nullopt;
            return request.cancel;
        });
        resetPlayerState();
        Form2->UseMask->setChecked(false);
        Form2->DockPlayList->setChecked(false);
        Form2->RightDock->setChecked(true);
        Form2->LeftDock->setChecked(false);
    }
    void TearDown() override { dialogs::setAnswerer({}); }

    // The bar docked at the right edge, shown and kept there.
    QRect showBar()
    {
        Form2->ApplyPreferences();
        Form1->HideTimer->stop();
        Form1->move(ScreenArea().right() + 1 - Form1->width(), 0);
        Form1->show();
        QTest::qWait(300);
        return Form1->geometry();
    }

    QStringList realDialogs;
};

} // namespace

TEST_F(DialogsOnOpenbox, TitleBarsCarryOnlyTheButtonsOfTheirWindows)
{
    realDialogs = {QStringLiteral("TMsgBox")};
    auto hasNoMinMax = [](const QWidget *window, const char *name) {
        const QString actions = windowProperty(window, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE"))) << name << ": " << actions.toStdString();
        EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE"))) << name << ": " << actions.toStdString();
        EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE"))) << name << ": " << actions.toStdString();
    };

    // The about box: a tool window's title with the close button.
    Form4->show();
    ASSERT_TRUE(framed(Form4));
    EXPECT_GT(frameExtents(Form4).value(2), 0) << "a title bar";
    hasNoMinMax(Form4, "about box");
    Form4->hide();

    // The message box of the first-run question: no frame of the manager's, so no
    // buttons at all; it draws its caption in a title strip of its own.
    Form1->MsgBox->SetButtonStyles(btsYesNo);
    Form1->MsgBox->SetCaption(QStringLiteral("Zelbar"));
    Form1->MsgBox->SetLines({QStringLiteral("Do you want to make Zelbar your original MP3 player?")});
    whileOpen("QDialog", [] { Form1->MsgBox->Execute(Form1); }, [&](QWidget *box) {
        ASSERT_TRUE(framed(box));
        EXPECT_EQ(frameExtents(box), (QList<int>{0, 0, 0, 0}));
        hasNoMinMax(box, "message box");
    });

    // The Preferences: no frame of the manager's, so no buttons; its own caption strip
    // runs across its top, from navy at the left to aqua at the right.
    whileOpen("zelbar::TForm2", [] { Form2->exec(); }, [&](QWidget *preferences) {
        ASSERT_TRUE(framed(preferences));
        EXPECT_EQ(frameExtents(preferences), (QList<int>{0, 0, 0, 0}));
        const QRect place = onScreen(preferences);
        const QImage top = QGuiApplication::primaryScreen()
                               ->grabWindow(0, place.x(), place.y(), place.width(), 12)
                               .toImage();
        const QColor left = top.pixelColor(2, 2);
        const QColor right = top.pixelColor(top.width() - 3, 2);
        EXPECT_LT(left.red() + left.green(), 60) << "navy at the left";
        EXPECT_GT(left.blue(), 100) << "navy at the left";
        EXPECT_GT(right.green(), 200) << "aqua at the right";
        EXPECT_GT(right.blue(), 200) << "aqua at the right";
    });
}

TEST_F(DialogsOnOpenbox, ADialogOpenedWhileTheBarDocksStandsClearOfIt)
{
    realDialogs = {QStringLiteral("TOpenDialog")};
    const QRect bar = showBar();
    ASSERT_EQ(bar.right(), ScreenArea().right());
    whileOpen("zelbar::TForm2", [] { Form2->exec(); }, [&](QWidget *preferences) {
        ASSERT_TRUE(framed(preferences));
        EXPECT_FALSE(onScreen(preferences).intersects(bar));
        // The user drags the Preferences to the screen's right edge, under the bar,
        // and asks for a mask.
        preferences->move(ScreenArea().right() + 1 - preferences->width(), 100);
        QTest::qWait(300);
        whileOpen("QFileDialog", [] { Form2->LoadBtnClick(); }, [&](QWidget *files) {
            ASSERT_TRUE(framed(files));
            const QRect place = onScreen(files);
            EXPECT_FALSE(place.intersects(bar))
                << "file dialog at " << place.x() << "," << place.y() << " " << place.width() << "x"
                << place.height() << ", bar from x " << bar.x();
            EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(place));
        });
    });
    Form1->hide();
}

TEST_F(DialogsOnOpenbox, TheColourDialogStartsOnTheColourAndLeavesThePreferencesInSight)
{
    realDialogs = {QStringLiteral("TColorDialog")};
    Form2->CP1->SetSelectedColor(0x0080C0);
    whileOpen("zelbar::TForm2", [] { Form2->exec(); }, [&](QWidget *preferences) {
        ASSERT_TRUE(framed(preferences));
        const QRect behind = onScreen(preferences);
        whileOpen("QColorDialog", [] { Form2->CP1->Click(); }, [&](QWidget *dialog) {
            EXPECT_EQ(static_cast<QColorDialog *>(dialog)->currentColor(), toQColor(0x0080C0));
            ASSERT_TRUE(framed(dialog));
            const QRect place = onScreen(dialog);
            EXPECT_LT(coveredArea(place, behind) * 2, qint64(behind.width()) * behind.height())
                << "colour dialog at " << place.x() << "," << place.y() << " " << place.width() << "x"
                << place.height();
        });
    });
}

// The windows that paint a caption of their own (file information, tag editor, add
// files, statistics, equalizer) show it as their only title bar: the manager frames
// them with nothing, so no second title bar with buttons of the manager's stands
// above their own, and the top rows of the window on the screen are their caption.
TEST_F(DialogsOnOpenbox, WindowsWithACaptionOfTheirOwnHaveNoSecondTitleBar)
{
    struct Case {
        const char *name;
        QWidget *window;
        QWidget *caption; // what stands at the window's top
    } cases[] = {
        {"file information", Form5, Form5->PGCaptionBar1},
        {"tag editor", Form6, Form6->RxGradientCaption1},
        {"add files", Form7, Form7->FountainFill1},
        {"statistics", Form9, Form9->FountainFill1},
        {"equalizer", Form11, Form11->FountainFill1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        ASSERT_TRUE(framed(c.window));
        EXPECT_EQ(frameExtents(c.window), (QList<int>{0, 0, 0, 0}));
        const QRect place = onScreen(c.window);
        EXPECT_EQ(place.size(), c.window->size()) << "no frame round the window";
        EXPECT_EQ(c.caption->mapTo(c.window, QPoint(0, 0)), QPoint(0, 0)) << "its caption runs across its top";
        // The caption's own pixels stand at the window's top on the screen.
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, place.x(), place.y(), place.width(), 4)
                                 .toImage();
        const QImage drawn = c.caption->grab(QRect(0, 0, place.width(), 4)).toImage();
        EXPECT_EQ(shown.pixelColor(place.width() / 2, 2), drawn.pixelColor(place.width() / 2, 2));
        c.window->hide();
    }
}
