// The Save Skin dialog, the about box and the command-line rule of the editor's entry.
#include "EditorFixture.h"

#include "components/HyperLink.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

using SaveDialogTest = EditorTest;

TEST_F(SaveDialogTest, SaveWritesTheMaskWithTheAuthorAndCloses)
{
    // Save1Click shows Form4 with an author already filled in; the test replaces it so that the
    // saved file shows the typed name and not the one the dialog started with.
    Form1->Save1Click();
    ASSERT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->Author->text(), QStringLiteral("Dorin Kasvel"));
    Form4->Author->setText(QStringLiteral("Mask Maker"));
    const QString target = ProgramFolder() + QStringLiteral("Masks/ZelbarMask.msk");
    // The reply is queued for the next request of this kind, so SaveBtnClick gets this path
    // without a real file dialog opening.
    answer(QStringLiteral("TSaveDialog"), target);
    Form4->SaveBtnClick();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(valueIn(maskLines(target), QStringLiteral("Author")), QStringLiteral("Mask Maker"));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, QStringLiteral("TSaveDialog"));
    // The save dialog is asked with the bare file name as its text, not the whole target path.
    EXPECT_EQ(requests.back().text, QStringLiteral("ZelbarMask.msk"));
}

TEST_F(SaveDialogTest, AtMost255CharactersCanBeTyped)
{
    QLineEdit *author = Form4->Author;
    author->clear();
    // 250 characters leave room for exactly 5 more under the 255 limit.
    QTest::keyClicks(author, QString(250, QLatin1Char('a')));
    // A paste that does not fit is cut to what does, as typing is.
    author->insert(QStringLiteral("0123456789"));
    // Of the 10 pasted characters only the first 5 fit: 250 + 5 = 255.
    EXPECT_EQ(author->text(), QString(250, QLatin1Char('a')) + QStringLiteral("01234"));
    // At 255 the two keystrokes are refused and the length stays 255.
    QTest::keyClicks(author, QStringLiteral("bc"));
    EXPECT_EQ(author->text().size(), 255);
    // Over a selection a keystroke replaces, and the text stays within the limit.
    author->setSelection(0, 3);
    // X replaces the 3 selected characters (255 - 3 + 1 = 253) and Y then fits (254), which is the
    // 2 + 247 + 5 of the expected text.
    QTest::keyClicks(author, QStringLiteral("XY"));
    EXPECT_EQ(author->text(), QStringLiteral("XY") + QString(247, QLatin1Char('a')) + QStringLiteral("01234"));
}

TEST_F(SaveDialogTest, CancelledOrFailedSavesLeaveTheDialogOpen)
{
    Form1->Save1Click();
    Form4->Author->setText(QStringLiteral("Kept"));
    // With no answer queued the save dialog comes back empty, which counts as cancelled.
    Form4->SaveBtnClick(); // the save dialog is cancelled
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->Author->text(), QStringLiteral("Kept"));

    // A folder that does not exist, so writing the mask fails.
    const QString nowhere = path(QStringLiteral("missing/m.msk"));
    answer(QStringLiteral("TSaveDialog"), nowhere);
    // The write error leaves as ClassLibError, and the dialog stays open with nothing created on
    // disk.
    EXPECT_THROW(Form4->SaveBtnClick(), ClassLibError);
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    Form4->CancelBtnClick();
    EXPECT_FALSE(Form4->isVisible());
}

TEST_F(SaveDialogTest, TheAboutBoxOpensOnItsFirstPage)
{
    Form1->About1Click();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->PageControl1->count(), 2);
    EXPECT_EQ(Form3->PageControl1->tabText(0), QStringLiteral("Zelbar Drapel"));
    EXPECT_EQ(Form3->PageControl1->tabText(1), QStringLiteral("Thank's"));
    // The second page is made current so that reopening can be seen to go back to the first.
    Form3->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(Form3->HyperLink1->LinkType(), ltEmail);
    EXPECT_TRUE(Form3->HyperLink1->LinkText().startsWith(QStringLiteral("mailto:")));
    Form3->ExitClick();
    EXPECT_FALSE(Form3->isVisible());
    // Each opening sets the first page current again, whatever page was left showing.
    Form1->About1Click();
    EXPECT_EQ(Form3->PageControl1->currentIndex(), 0);
}

// The box is made at start and hidden: its picture is drawn when it first shows, and
// then once for all later showings.
TEST_F(SaveDialogTest, TheAboutPictureIsDrawnAtTheFirstShowing)
{
    // A box of its own rather than Form3, so its first showing happens inside this test.
    TForm3 box;
    EXPECT_TRUE(box.Image1->pixmap().isNull()) << "drawn while the box is hidden";
    box.show();
    // The picture is drawn only once the window is exposed, so the test waits for that before
    // reading it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPixmap drawn = box.Image1->pixmap();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), box.Image1->size());
    // A drawing, not a plain patch: many colours.
    const QImage image = drawn.toImage();
    QSet<QRgb> colours;
    // Every second pixel in each direction, a quarter of the picture, is enough to count its
    // colours.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    box.hide();
    box.show();
    // An equal cache key means the same pixmap data: the second showing did not draw again.
    EXPECT_EQ(box.Image1->pixmap().cacheKey(), drawn.cacheKey()) << "drawn anew at a later showing";
    box.hide();
}

TEST(CommandLineMaskTest, TheArgumentsAreJoinedAndTheEndingDecides)
{
    // Each case gives the arguments and the expected mask; the arguments are joined with spaces,
    // and the result is kept only when it ends in "msk" in any case, so "a.MSK.BAK" and "ms" give
    // "".
    const struct {
        QStringList args;
        const char *mask;
    } cases[] = {
        {{QStringLiteral("/masks/My"), QStringLiteral("Skin.msk")}, "/masks/My Skin.msk"},
        {{QStringLiteral("/masks/a.msk")}, "/masks/a.msk"},
        {{QStringLiteral("/masks/A.MSK")}, "/masks/A.MSK"},
        {{QStringLiteral("/masks/a.MSK.BAK")}, ""},
        {{QStringLiteral("/masks/a.msk"), QStringLiteral("/masks/b.msk")}, "/masks/a.msk /masks/b.msk"},
        {{QStringLiteral("msk")}, "msk"},
        {{QStringLiteral("ms")}, ""},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandLineMask(c.args), QString::fromLatin1(c.mask)) << c.args.join(QLatin1Char('|')).toStdString();
}

} // namespace
