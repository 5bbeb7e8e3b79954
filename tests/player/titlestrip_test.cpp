// The title bars the borderless windows draw themselves: the title strip of the add
// files, statistics and equalizer windows and the tag editor's gradient caption. Each
// moves its window while the left button is held on it, as a title bar does, and the
// strip's close button closes (hides) its window from wherever the strip's right end
// stands; a press on a control moves nothing. The gradient frame that carries the
// title strip keeps to its window's edges.
#include "PlaylistWindowFixture.h"

#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "player/windows/TitleStrip.h"
#include "widgets/GradientCaption.h"

#include <QListWidget>
#include <QTest>

using namespace zelbar;

namespace {

// A point of the window's own background, where no control stands.
QPoint backgroundPoint(QWidget *window)
{
    for (int y = window->height() - 12; y > 24; y -= 3)
        for (int x = 12; x < window->width() - 12; x += 3)
            if (!window->childAt(QPoint(x, y)))
                return {x, y};
    return {};
}

// Presses the left button at `at` on the handle, moves the mouse by `by` with the
// button held and lets it go.
void drag(QWidget *handle, QPoint at, QPoint by)
{
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + by), QPointF(handle->mapToGlobal(at + by)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at + by);
}

class TitleStrips : public ::testing::Test {
protected:
    void SetUp() override { plwintest::player(); }
};

} // namespace

TEST_F(TitleStrips, DraggingTheTitleMovesTheWindow)
{
    struct Case {
        const char *name;
        QWidget *window;
        QWidget *handle; // nullptr: the window's background
        QPoint at;
        bool moves;
    } cases[] = {
        {"add files: strip", Form7, Form7->FountainFill1, {200, 10}, true},
        {"add files: title", Form7, Form7->TitleLabel, {5, 5}, true},
        {"add files: background", Form7, nullptr, {}, true},
        {"add files: file list", Form7, Form7->FileListBox1, {10, 10}, false},
        {"statistics: strip", Form9, Form9->FountainFill1, {150, 10}, true},
        {"statistics: title", Form9, Form9->TitleLabel, {5, 5}, true},
        {"equalizer: strip", Form11, Form11->FountainFill1, {200, 10}, true},
        {"equalizer: title", Form11, Form11->CoolLabel1, {5, 5}, true},
        {"equalizer: left strip", Form11, Form11->FountainFill2, {3, 60}, true},
        {"equalizer: background", Form11, nullptr, {}, true},
        {"equalizer: check box", Form11, Form11->EnableCheckBox, {60, 8}, false},
        {"tag editor: caption", Form6, Form6->RxGradientCaption1, {200, 10}, true},
        {"tag editor: title field", Form6, Form6->MaskEdit1, {10, 10}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        c.window->move(100, 100);
        QWidget *handle = c.handle ? c.handle : c.window;
        QPoint at = c.at;
        if (!c.handle) {
            at = backgroundPoint(c.window);
            ASSERT_FALSE(at.isNull()) << "the window shows some background";
        }
        const bool checked = Form11->EnableCheckBox->isChecked();
        drag(handle, at, {30, 20});
        EXPECT_EQ(c.window->pos(), c.moves ? QPoint(130, 120) : QPoint(100, 100));
        Form11->EnableCheckBox->setChecked(checked);
        c.window->hide();
    }
}

TEST_F(TitleStrips, TheCloseButtonStandsAtTheStripsRightEndAndClosesTheWindow)
{
    struct Case {
        const char *name;
        QWidget *window;
        TitleStrip *strip;
    } cases[] = {
        {"add files", Form7, Form7->TitleStrip1},
        {"statistics", Form9, Form9->TitleStrip1},
        {"equalizer", Form11, Form11->TitleStrip1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *button = c.strip->CloseButton();
        QWidget *gradient = button->parentWidget();
        EXPECT_EQ(gradient->geometry(), QRect(0, 0, c.window->width(), 20)) << "the strip runs across the top";
        const int width = gradient->width();
        for (int stripWidth : {width, width + 120}) {
            SCOPED_TRACE(stripWidth);
            gradient->resize(stripWidth, gradient->height());
            c.window->show();
            EXPECT_EQ(button->geometry(), QRect(stripWidth - 16, 4, 12, 12));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
            EXPECT_FALSE(c.window->isVisible()) << "closed by its X";
        }
        gradient->resize(width, gradient->height());
    }
}

TEST_F(TitleStrips, TheFrameKeepsToTheWindowsEdgesWhenItsSizeChanges)
{
    struct Case {
        const char *name;
        QWidget *window;
        TFountainFill *top, *left, *bottom, *right;
    } cases[] = {
        {"add files", Form7, Form7->FountainFill1, Form7->FountainFill2, Form7->FountainFill3, Form7->FountainFill4},
        {"statistics", Form9, Form9->FountainFill1, Form9->FountainFill2, Form9->FountainFill3, Form9->FountainFill4},
        {"equalizer", Form11, Form11->FountainFill1, Form11->FountainFill2, Form11->FountainFill3,
         Form11->FountainFill4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        const QSize made = c.window->size();
        for (const QSize size : {made + QSize(60, 40), made}) {
            SCOPED_TRACE(size.width());
            c.window->resize(size);
            const int w = size.width();
            const int h = size.height();
            EXPECT_EQ(c.top->geometry(), QRect(0, 0, w, 20));
            EXPECT_EQ(c.left->geometry(), QRect(0, 20, 8, h - 28));
            EXPECT_EQ(c.bottom->geometry(), QRect(0, h - 8, w, 8));
            EXPECT_EQ(c.right->geometry(), QRect(w - 8, 20, 8, h - 28));
        }
        c.window->hide();
    }
}
