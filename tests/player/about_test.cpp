// The about box on the real windows: every opening starts on the first page with the
// credits scrolling and the picture moving, closing stops both; the show and hide
// animation runs only while no song plays; the first start shows it before the
// first-run question; its pictures are there and its texts fit their controls.
#include "PlaylistWindowFixture.h"

#include "components/HyperLink.h"
#include "engine/XaudioPlayer.h"
#include "platform/ProgramFolder.h"
#include "widgets/ExplodeForm.h"
#include "widgets/GIFAnimator.h"
#include "widgets/SecretPanel.h"

#include <QGroupBox>
#include <QListWidget>
#include <QMovie>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace zelbar;

namespace {

class About : public plwintest::PlaylistWindow {
protected:
    void SetUp() override
    {
        PlaylistWindow::SetUp();
        Form4->close();
        Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StateStopped);
    }
    void TearDown() override
    {
        Form4->close();
        PlaylistWindow::TearDown();
    }
    static bool running()
    {
        return Form4->Credits->Active() && Form4->Halvane->Animate() && Form4->Halvane->movie() &&
               Form4->Halvane->movie()->state() == QMovie::Running;
    }
    static bool stopped()
    {
        return !Form4->Credits->Active() && !Form4->Halvane->Animate() &&
               Form4->Halvane->movie()->state() != QMovie::Running;
    }
};

} // namespace

TEST_F(About, EveryOpeningStartsOnTheFirstPageWithScrollerAndPictureRunning)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Form1->AboutBtnClick();
        EXPECT_TRUE(Form4->isVisible());
        EXPECT_EQ(Form4->PageControl1->currentIndex(), 0);
        EXPECT_TRUE(running());
        const int start = Form4->Credits->ScrollPosition();
        Form4->Credits->Step();
        EXPECT_LT(Form4->Credits->ScrollPosition(), start) << "the credits scroll up";
        Form4->PageControl1->setCurrentIndex(4);
        Form4->close();
        EXPECT_FALSE(Form4->isVisible());
        EXPECT_TRUE(stopped()) << "nothing runs while the box is closed";
    }
    // The menu item opens it the same way.
    Form4->PageControl1->setCurrentIndex(2);
    Form1->Zelbar1->trigger();
    EXPECT_EQ(Form4->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(running());
}

// Nothing plays: the box fades in and out. A song plays: it shows and hides at once;
// stopping the song before closing brings the animation back for the closing.
TEST_F(About, TheAnimationRunsOnlyWhileNoSongPlays)
{
    Form1->AboutBtnClick();
    EXPECT_EQ(Form4->ExplodeForm1->ShowType(), stShow);
    EXPECT_TRUE(Form4->ExplodeForm1->LastAnimated());
    Form4->close();
    EXPECT_EQ(Form4->ExplodeForm1->ShowType(), stHide);
    EXPECT_TRUE(Form4->ExplodeForm1->LastAnimated());

    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StatePlaying);
    ASSERT_TRUE(Form1->PlayBtn->isHidden());
    Form1->AboutBtnClick();
    EXPECT_EQ(Form4->ExplodeForm1->ShowType(), stHide);
    EXPECT_FALSE(Form4->ExplodeForm1->LastAnimated());
    EXPECT_EQ(Form4->windowOpacity(), 1.0) << "shown at once";
    Form4->close();
    EXPECT_FALSE(Form4->ExplodeForm1->LastAnimated());

    Form1->AboutBtnClick();
    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StateStopped);
    Form4->close();
    EXPECT_TRUE(Form4->ExplodeForm1->LastAnimated());
}

// On the first start (no "Zelbar.cfg") the box is open, on its first page, when the
// first-run question is asked.
TEST_F(About, TheFirstStartShowsItBeforeTheFirstRunQuestion)
{
    QFile::remove(ProgramFolder() + QStringLiteral("Zelbar.cfg"));
    bool shownAtQuestion = false;
    int page = -1;
    dialogs::setAnswerer([&](const dialogs::Request &request) -> std::optional<QVariant> {
        if (request.kind == QLatin1String("TMsgBox")) {
            shownAtQuestion = Form4->isVisible();
            page = Form4->PageControl1->currentIndex();
        }
        return request.cancel;
    });
    Form4->PageControl1->setCurrentIndex(3);
    Form1->LoadSettings();
    EXPECT_TRUE(shownAtQuestion);
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(Form4->isVisible()) << "not modal: it stays open";
    EXPECT_TRUE(running());
}

TEST_F(About, PagesPicturesAndLinks)
{
    QStringList captions;
    for (int i = 0; i < Form4->PageControl1->count(); ++i)
        captions << Form4->PageControl1->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Zelbar", "Credits", "Halvane TEam..", "Halvane Ware",
                                     "Hints and Tips", "Bugs", "Links"}));
    EXPECT_EQ(Form4->windowTitle(), QStringLiteral("Zelbar"));
    EXPECT_EQ(Form4->size(), QSize(434, 363));

    // The product picture: 400 x 300 and more than a plain fill.
    const QImage product = Form4->Image1->pixmap().toImage();
    EXPECT_EQ(product.size(), QSize(400, 300));
    QSet<QRgb> colours;
    for (int y = 0; y < product.height(); y += 7)
        for (int x = 0; x < product.width(); x += 7)
            colours.insert(product.pixel(x, y));
    EXPECT_GT(colours.size(), 50);

    // The animated picture has frames that differ.
    ASSERT_GT(Form4->Halvane->FrameCount(), 1);
    QMovie *movie = Form4->Halvane->movie();
    ASSERT_TRUE(movie->jumpToFrame(0));
    const QImage first = movie->currentImage();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_NE(movie->currentImage(), first);
    EXPECT_TRUE(Form4->Halvane->Center());

    EXPECT_TRUE(Form4->Credits->Cycled());
    EXPECT_EQ(Form4->Credits->TextStyle(), bvRaised);
    EXPECT_TRUE(Form4->Credits->Lines().contains(QStringLiteral("libmpg123")));
    EXPECT_EQ(Form4->GroupBox2->title(), QStringLiteral("Halvane Ware Means..."));
    EXPECT_EQ(Form4->GroupBox3->title(), QStringLiteral("Link List"));
    EXPECT_EQ(Form4->Label1->text(), QStringLiteral("Version 1.4,                Zelbar By :"));

    // Numbered tips.
    ASSERT_GE(Form4->ListBox1->count(), 18);
    for (int i = 0; i < Form4->ListBox1->count(); ++i)
        EXPECT_TRUE(Form4->ListBox1->item(i)->text().startsWith(QString::number(i + 1) + QStringLiteral(". ")));

    // The maker's link opens a mail, the link list web pages.
    EXPECT_EQ(Form4->HyperLink1->LinkText(), QStringLiteral("mailto:") + MakerMail);
    EXPECT_EQ(Form4->HyperLink1->Alias(), MakerName);
    EXPECT_EQ(Form4->HyperLink2->LinkText(), QStringLiteral("mailto:") + MakerMail);
    for (THyperLink *hyper : {Form4->HyperLink3, Form4->HyperLink4, Form4->HyperLink5})
        EXPECT_TRUE(hyper->LinkText().startsWith(QStringLiteral("http://")));
    // A click opens the link through the desktop; here the opening is taken over.
    QString opened;
    Form4->HyperLink3->OnExecute = [&](THyperLink *sender, bool &executeIt) {
        opened = sender->LinkText();
        executeIt = false;
    };
    Form4->HyperLink3->Click();
    EXPECT_EQ(opened, QStringLiteral("http://www.mpg123.de"));
    Form4->HyperLink3->OnExecute = {};
}

// Every text fits its control: the seven tab captions share the width without
// scrolling, the labels hold their wrapped texts, each link its text, and every tip
// shows whole.
TEST_F(About, EveryTextFitsItsControl)
{
    Form1->AboutBtnClick();
    QTabBar *tabs = Form4->PageControl1->tabBar();
    EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), Form4->PageControl1->width());
    for (int page = 0; page < Form4->PageControl1->count(); ++page) {
        Form4->PageControl1->setCurrentIndex(page);
        QWidget *content = Form4->PageControl1->widget(page);
        for (QLabel *label : content->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            const QFontMetrics metrics(label->font());
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            else
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
            EXPECT_TRUE(content->rect().contains(label->geometry().translated(
                label->parentWidget()->mapTo(content, QPoint(0, 0)))));
        }
        for (THyperLink *hyper : content->findChildren<THyperLink *>()) {
            SCOPED_TRACE(hyper->LinkText().toStdString());
            const QString shown = hyper->Alias().isEmpty() ? hyper->LinkText() : hyper->Alias();
            EXPECT_LE(QFontMetrics(hyper->font()).horizontalAdvance(shown) + 4, hyper->width());
            EXPECT_TRUE(content->rect().contains(
                QRect(hyper->parentWidget()->mapTo(content, hyper->pos()), hyper->size())));
        }
    }
    Form4->PageControl1->setCurrentIndex(4);
    QListWidget *tips = Form4->ListBox1;
    for (int i = 0; i < tips->count(); ++i) {
        const QRect item = tips->visualItemRect(tips->item(i));
        const QRect needed = QFontMetrics(tips->font()).boundingRect(
            QRect(0, 0, tips->viewport()->width() - 8, 1000), Qt::TextWordWrap, tips->item(i)->text());
        EXPECT_GE(item.height(), needed.height()) << i;
        EXPECT_LE(item.width(), tips->viewport()->width()) << i;
    }
}
