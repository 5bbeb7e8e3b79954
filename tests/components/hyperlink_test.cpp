// THyperLink: the click and its three events, the shared custom prefix, the alias,
// Visited, the tooltip and the copy item. The desktop's opener is replaced by a URL
// handler of the test, so no browser or mail program starts.
#include "ComponentTestApp.h"

#include "components/HyperLink.h"
#include "components/ScreenCursors.h"
#include "platform/DialogHook.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

// Takes the URLs the desktop would have opened.
class Opener : public QObject {
    Q_OBJECT
public:
    // The URLs handed over by QDesktopServices, as strings and in the order they came; the tests
    // clear it before each click they check.
    QStringList opened;
public slots:
    // Declared as a slot so that QDesktopServices::setUrlHandler can call it by the name "open"
    // with the QUrl to open.
    void open(const QUrl &url) { opened.append(url.toString()); }
};

class HyperLinkTest : public ::testing::Test {
protected:
    HyperLinkTest()
    {
        // Sends every click on these three schemes to the test's opener; it is registered before
        // the link is made, so no click can reach the desktop.
        for (const char *scheme : {"mailto", "http", "custom"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opener, "open");
        // The label is a child of window, but the unique_ptr is declared after window and so is
        // destroyed first; deleting the label then takes it off window's children, so window never
        // deletes it a second time.
        link = std::make_unique<THyperLink>(&window);
        // With the default email type the link text is "mailto:" followed by this caption, as the
        // last click of the first test shows.
        link->setCaption(QStringLiteral("makers@example.org"));
    }
    // Removes the handlers so that no later test calls into an opener that no longer exists.
    ~HyperLinkTest() override
    {
        for (const char *scheme : {"mailto", "http", "custom"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Declared first, so it is constructed before every widget member and destroyed after them.
    componenttest::AppFirst appFirst;
    Opener opener;
    QWidget window;
    std::unique_ptr<THyperLink> link;
};

TEST_F(HyperLinkTest, TheExecuteEventsDecideWhatAClickDoes)
{
    // None lets every handler pass, Before refuses in OnBeforeExecuted, and Execute refuses in
    // OnExecute.
    enum Veto { None, Before, Execute };
    const struct {
        Veto veto;
        int opened;
        bool visited;
        // afterCalls is how often OnAfterExecuted ran; result is the number it was given, or -1
        // when it was not called.
        int afterCalls;
        int result;
    } cases[] = {
        {None, 1, true, 1, 42},
        {Before, 0, false, 0, -1}, // vetoed: nothing else happens
        {Execute, 0, true, 1, 33}, // taken over: a success without the desktop
    };
    for (const auto &c : cases) {
        opener.opened.clear();
        // Setting the caption to its own value clears Visited, so each case starts unvisited.
        link->setCaption(link->Caption()); // clears Visited
        int afterCalls = 0, result = -1;
        // executeIt is written in every case, so only the Before case refuses.
        link->OnBeforeExecuted = [&](THyperLink *, bool &executeIt) { executeIt = c.veto != Before; };
        link->OnExecute = [&](THyperLink *, bool &executeIt) {
            if (c.veto == Execute)
                executeIt = false;
        };
        link->OnAfterExecuted = [&](THyperLink *, int reslt) {
            ++afterCalls;
            result = reslt;
        };
        link->Click();
        // Streaming c.veto prints the case's enum number when a check fails.
        EXPECT_EQ(opener.opened.size(), c.opened) << c.veto;
        EXPECT_EQ(link->Visited(), c.visited) << c.veto;
        EXPECT_EQ(afterCalls, c.afterCalls) << c.veto;
        EXPECT_EQ(result, c.result) << c.veto;
    }
    // With no handlers at all, a click opens the link text once.
    link->OnBeforeExecuted = nullptr;
    link->OnExecute = nullptr;
    link->OnAfterExecuted = nullptr;
    opener.opened.clear();
    link->Click();
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("mailto:makers@example.org")});
}

TEST_F(HyperLinkTest, ALinkTooLongForTheDesktopIsNotOpenedNorVisited)
{
    // MaxLinkLength characters of caption plus the "mailto:" prefix give a link text longer than
    // MaxLinkLength.
    link->setCaption(QString(QStringLiteral("a")).repeated(THyperLink::MaxLinkLength));
    int result = -1;
    link->OnAfterExecuted = [&](THyperLink *, int reslt) { result = reslt; };
    link->Click(); // longer than the desktop is given: not opened
    // When nothing is opened, OnAfterExecuted still runs and gets 0.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(link->Visited());
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(HyperLinkTest, TheCustomPrefixIsSharedCutAndEmptiedByANewLabel)
{
    link->setLinkType(ltCustom);
    // 27 characters are given, but only the first 20 are kept: "custom:" (7) and "0123456789abc"
    // (13).
    link->setCustomPrefix(QStringLiteral("custom:0123456789abcdefghij"));
    EXPECT_EQ(link->CustomPrefix(), QStringLiteral("custom:0123456789abc"));
    // Constructing any other label empties the prefix that link reads, so one prefix is shared by
    // every label.
    THyperLink other(&window);
    EXPECT_TRUE(link->CustomPrefix().isEmpty());
    // Set through one label and read through the other: the prefix is shared.
    other.setCustomPrefix(QStringLiteral("custom:"));
    EXPECT_EQ(link->CustomPrefix(), QStringLiteral("custom:"));
    // For ltCustom the link text is the shared prefix followed by the caption.
    EXPECT_EQ(link->LinkText(), QStringLiteral("custom:makers@example.org"));
    link->Click();
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("custom:makers@example.org")});
}

TEST_F(HyperLinkTest, SettingCaptionOrLinkTypeClearsVisited)
{
    link->Click();
    ASSERT_TRUE(link->Visited());
    link->setCaption(link->Caption());
    EXPECT_FALSE(link->Visited());
    link->Click();
    // Setting the type a label already has does not clear Visited.
    link->setLinkType(ltEmail); // the same type: nothing changes
    EXPECT_TRUE(link->Visited());
    link->setLinkType(ltHttp);
    EXPECT_FALSE(link->Visited());
    EXPECT_EQ(link->LinkText(), QStringLiteral("http://makers@example.org"));
}

TEST_F(HyperLinkTest, AnAliasIsShownButTheLinkIsOpenedAndCopied)
{
    link->setToolTip(QStringLiteral("Write to us"));
    // Loaded() is the loading step that adds the copy item; a label made without it has no menu
    // items.
    link->Loaded();
    link->setAlias(QStringLiteral("Mail us"));
    // The label is shown and given time to paint, so AutoSize can set its width from what it
    // draws.
    window.show();
    QTest::qWait(10);
    link->repaint();
    const int aliasWidth = link->width();
    EXPECT_EQ(link->toolTip(), QStringLiteral("Write to us"));
    link->setAlias(QString());
    link->repaint();
    EXPECT_GT(link->width(), aliasWidth); // the link text is longer than the alias
    // A label too narrow for its text shows the whole link as its tooltip.
    link->setAutoSize(false);
    link->resize(20, 13);
    link->repaint();
    EXPECT_EQ(link->toolTip(), QStringLiteral("mailto:makers@example.org"));

    ASSERT_EQ(link->GetLinkMenu()->actions().size(), 1);
    QAction *copy = link->GetLinkMenu()->actions().first();
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Url to clipboard"));
    EXPECT_TRUE(copy->shortcut().isEmpty());
    // The alias is set again before the copy and the click, so both are shown to use the link text
    // and not the alias.
    link->setAlias(QStringLiteral("Mail us"));
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("mailto:makers@example.org"));
    link->Click();
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("mailto:makers@example.org")});
}

TEST_F(HyperLinkTest, AutoSizeFollowsTheAlignment)
{
    window.show();
    QTest::qWait(10);
    link->resize(300, 50);
    link->setAlign(THyperLink::alTop);
    link->repaint();
    EXPECT_EQ(link->width(), 300);
    EXPECT_LT(link->height(), 50);
    // Resized again because the alTop pass just shrank the height.
    link->resize(300, 50);
    link->setAlign(THyperLink::alLeft);
    link->repaint();
    EXPECT_EQ(link->height(), 50);
    EXPECT_LT(link->width(), 300);
}

TEST_F(HyperLinkTest, ANewLabelHasTheDesignedDefaults)
{
    THyperLink fresh(&window);
    EXPECT_EQ(fresh.geometry(), QRect(20, 20, 100, 13));
    EXPECT_EQ(fresh.LinkType(), ltEmail);
    EXPECT_EQ(fresh.LinkColor(), cl::Blue);
    EXPECT_EQ(fresh.VisitedColor(), cl::Purple);
    EXPECT_TRUE(fresh.Transparent());
    EXPECT_TRUE(fresh.AutoSize());
    EXPECT_FALSE(fresh.Visited());
    EXPECT_TRUE(HasOwnScreenCursor(crHandPoint));
    // The cursor the label uses has its hot spot at 12, 5.
    EXPECT_EQ(fresh.cursor().hotSpot(), QPoint(12, 5));
    // Made at run time without the loading step: no menu item.
    EXPECT_TRUE(fresh.GetLinkMenu()->actions().isEmpty());
}

} // namespace

#include "hyperlink_test.moc"
