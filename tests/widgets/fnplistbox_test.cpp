// The playlist's list box: columns, sorted mode, selection and the current row, its
// mouse and key events, moving rows, and what drags and drops carry.
#include "widgets/FnpListBox.h"

#include "WidgetTestApp.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using zelbar::TFnpListBox;

namespace {

struct ListBoxTest : ::testing::Test {
    widgettest::AppFirst first;
    TFnpListBox list;
    int clicks = 0;
    ListBoxTest()
    {
        list.resize(300, 200);
        list.AddColumn(285, Qt::AlignHCenter);
        list.OnClick = [this] { ++clicks; };
        for (const char *row : {"b\t/m/b.mp3", "A\t/m/a.mp3", "c\t/m/c.mp3", "a\t/m/a2.mp3"})
            list.Add(QString::fromLatin1(row));
        list.show();
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << TFnpListBox::ColumnText(list.Item(i), 0);
        return out;
    }
    QPoint rowPoint(int row) const { return list.visualItemRect(list.item(row)).center(); }
};

TEST(ListBoxColumns, ColumnTextSplitsAtTabs)
{
    EXPECT_EQ(TFnpListBox::ColumnText("Artist - Title\t/music/a.mp3", 0), "Artist - Title");
    EXPECT_EQ(TFnpListBox::ColumnText("Artist - Title\t/music/a.mp3", 1), "/music/a.mp3");
    EXPECT_EQ(TFnpListBox::ColumnText("song\t3\t/p\tq", 2), "/p");
    EXPECT_EQ(TFnpListBox::ColumnText("no tab", 0), "no tab");
    EXPECT_EQ(TFnpListBox::ColumnText("no tab", 1), "");
}

// Every row comes back as it went in, through each way rows are made and changed, and a
// changed row is shown again: Latin-1 and wider texts, characters outside the basic
// plane, the lone code units that stand for bytes that are no UTF-8, and rows whose two
// fields are the same text.
TEST_F(ListBoxTest, RowsKeepTheirTextExactly)
{
    const QStringList rows{
        QStringLiteral("http://host/a\thttp://host/a"),
        QStringLiteral("\t"),
        QStringLiteral(""),
        QStringLiteral("x\tx\tx"),
        QStringLiteral("x\ty"),
        QStringLiteral("Caf\u00e9 \u00ff\t/m/caf\u00e9.mp3"),
        QStringLiteral("\u266b Song\t/m/\u266b.mp3"),
        QString::fromUtf16(u"\U0001F3B5\t\U0001F3B5"),
        QString::fromUtf16(u"caf\xDCE9.mp3\tcaf\xDCE9.mp3"),
    };
    list.setItems(rows);
    EXPECT_EQ(list.Items(), rows);
    list.Clear();
    for (const QString &row : rows)
        list.Add(row);
    EXPECT_EQ(list.Items(), rows);
    list.Insert(1, rows.last());
    EXPECT_EQ(list.Item(1), rows.last());

    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    list.setItem(0, rows[6]);
    EXPECT_EQ(list.Item(0), rows[6]);
    EXPECT_EQ(list.item(0)->text(), rows[6]);
    EXPECT_EQ(changed.count(), 1);
    list.item(2)->setText(rows[7]);
    EXPECT_EQ(list.Item(2), rows[7]);
    EXPECT_EQ(changed.count(), 2);
    std::unique_ptr<QListWidgetItem> copy(list.item(2)->clone());
    EXPECT_EQ(copy->text(), rows[7]);
}

// Sorting once orders by the whole text without regard to case and keeps equal rows
// in their order; later rows are appended again once sorted mode is off, and land at
// their place while it is on.
TEST_F(ListBoxTest, SortedModeKeepsCaseInsensitiveOrder)
{
    list.setSorted(true);
    EXPECT_EQ(names(), QStringList({"A", "a", "b", "c"}));
    EXPECT_EQ(list.Add("B\t/m/B.mp3"), 3);
    EXPECT_EQ(names(), QStringList({"A", "a", "b", "B", "c"}));
    list.setSorted(false);
    list.Add("0\t/m/0.mp3");
    EXPECT_EQ(names().last(), "0");
}

// Selecting by code also moves the focus mark; the current row and the selection
// are separate otherwise; code raises no click event.
TEST_F(ListBoxTest, SelectionAndCurrentRow)
{
    list.setSelected(2, true);
    list.setSelected(0, true);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(list.SelCount(), 2);
    list.setItemIndex(3);
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_FALSE(list.Selected(3));
    list.setSelected(2, false);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(2));
    list.SelectAll();
    EXPECT_EQ(list.SelCount(), 4);
    list.UnselectAll();
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ListBoxTest, MouseAndKeysRaiseTheClickEvent)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(list.Selected(1));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    EXPECT_EQ(list.SelCount(), 2);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ListBoxTest, KeysAndDoubleClickReachTheirEvents)
{
    int doubles = 0;
    QList<int> released;
    list.OnDblClick = [&] { ++doubles; };
    list.OnKeyUp = [&](int key, Qt::KeyboardModifiers) { released << key; };
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.ItemIndex(), 2);
    QTest::keyClick(&list, Qt::Key_Insert);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(released, QList<int>({Qt::Key_Insert, Qt::Key_Delete}));
}

// Moving the selected rows keeps their order and puts them before the target row.
TEST_F(ListBoxTest, MoveSelectedRows)
{
    struct Case {
        QList<int> selected;
        int target;
        QStringList expected;
    } cases[] = {
        {{0}, 4, {"A", "c", "a", "b"}},
        {{3}, 0, {"a", "b", "A", "c"}},
        {{0, 2}, 4, {"A", "a", "b", "c"}},
        {{1, 3}, 1, {"b", "A", "a", "c"}},
        {{2, 3}, 1, {"b", "c", "a", "A"}},
    };
    const QStringList start = list.Items();
    for (const Case &c : cases) {
        list.setItems(start);
        for (int row : c.selected)
            list.setSelected(row, true);
        list.MoveSelectedTo(c.target);
        EXPECT_EQ(names(), c.expected) << c.target;
        EXPECT_EQ(list.SelCount(), c.selected.size());
    }
}

// A drag carries the rows under the list's own MIME type; rows that come from any
// other source than the list itself are refused, rearranging or not.
TEST_F(ListBoxTest, RowsFromAnotherSourceAreRefused)
{
    list.setRearrange(true);
    list.setSelected(3, true);
    QMimeData *mime = TFnpListBox::RowsMime({list.Item(3)});
    EXPECT_EQ(TFnpListBox::DraggedRows(mime), QStringList{"a\t/m/a2.mp3"});

    QDropEvent foreign(QPointF(rowPoint(0)), Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &foreign);
    EXPECT_EQ(names(), QStringList({"b", "A", "c", "a"}));
    delete mime;
}

TEST_F(ListBoxTest, DroppedFilesReachTheHandlerInOrder)
{
    QStringList dropped;
    list.OnDropFiles = [&](const QStringList &paths) { dropped = paths; };
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile("/m/x.mp3"), QUrl("http://host/s"), QUrl::fromLocalFile("/m/y.MP3")});
    QDragEnterEvent enter(rowPoint(0), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(rowPoint(0)), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_EQ(dropped, QStringList({"/m/x.mp3", "/m/y.MP3"}));
    EXPECT_EQ(list.Count(), 4);
    delete mime;
}

// Rows travel as NUL-ended UTF-8 texts; other data carries none.
TEST(ListBoxMime, RowsRoundTripAndOtherDataCarriesNone)
{
    widgettest::app();
    const QStringList rows{"Artist - T\u00eftle\t/m/a.mp3", "", "x\ty\tz"};
    std::unique_ptr<QMimeData> mime(TFnpListBox::RowsMime(rows));
    EXPECT_EQ(TFnpListBox::DraggedRows(mime.get()), rows);
    QMimeData text;
    text.setText("a\tb");
    EXPECT_TRUE(TFnpListBox::DraggedRows(&text).isEmpty());
    QMimeData two;
    two.setData(TFnpListBox::RowsMimeType, QByteArray("r\xc3\xa9\t/p\0b\t/q", 11));
    EXPECT_EQ(TFnpListBox::DraggedRows(&two), QStringList({"r\u00e9\t/p", "b\t/q"}));
    EXPECT_TRUE(TFnpListBox::DraggedRows(nullptr).isEmpty());
}

TEST_F(ListBoxTest, ExchangeSwapsTextAndSelection)
{
    list.setSelected(0, true);
    list.Exchange(0, 2);
    EXPECT_EQ(names(), QStringList({"c", "A", "b", "a"}));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_FALSE(list.Selected(0));
}

} // namespace
