// Every text the player's windows show fits its control in the fonts the windows ask
// for: each top-level window is walked with all its children, and a caption, label,
// tab, group title or combo item that is wider than the room its control gives it,
// or whose glyphs reach above or below that room, is named with its window.
#include "PlaylistWindowFixture.h"

#include "platform/Application.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace zelbar;

namespace {

QString describe(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    const QRect g = w->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(name)
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

QString windowName(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}

// Where a one-line text stands when drawn into room with the alignment: its advance
// decides the width, its glyphs the height (the line box also holds the font's
// leading, which no glyph uses, so a caption is cut only when its glyphs are).
// Returns an empty text when it fits, else what is wrong.
QString misfit(const QFont &font, const QString &text, QRect room, Qt::Alignment alignment)
{
    const QFontMetrics fm(font);
    const QString shown = QString(text).remove(QLatin1Char('&'));
    const int advance = fm.horizontalAdvance(shown);
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, alignment,
                                           QSize(advance, fm.height()), room);
    const QRect ink = fm.tightBoundingRect(shown).translated(line.x(), line.y() + fm.ascent());
    QStringList faults;
    if (advance > room.width())
        faults << QStringLiteral("needs %1 px of width, has %2").arg(advance).arg(room.width());
    if (!shown.trimmed().isEmpty() && (ink.top() < room.top() || ink.bottom() > room.bottom()))
        faults << QStringLiteral("glyphs reach rows %1..%2, room is %3..%4")
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(room.top())
                      .arg(room.bottom());
    return faults.join(QStringLiteral("; "));
}

struct Walk {
    QStringList faults;
    QString window;

    void check(const QWidget *w, const QFont &font, const QString &text, QRect room,
               Qt::Alignment alignment)
    {
        if (text.isEmpty())
            return;
        const QString fault = misfit(font, text, room, alignment);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: %2: \"%3\" in %4 (%5) %6px: %7")
                          .arg(window, describe(w), text, font.family(), QFontInfo(font).family())
                          .arg(QFontInfo(font).pixelSize())
                          .arg(fault);
    }

    // The texts a control shows now and the room it gives them.
    void control(QWidget *w)
    {
        QStyle *style = w->style();
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->wordWrap())
                check(l, l->font(), l->text(), l->contentsRect(), l->alignment());
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            // A flat button draws no bevel, so all of it is room.
            const QRect room = b->isFlat() ? b->rect()
                                           : style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            check(b, b->font(), b->text(), room, Qt::AlignCenter);
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(r);
            opt.text = r->text();
            check(r, r->font(), r->text(),
                  style->subElementRect(QStyle::SE_RadioButtonContents, &opt, r),
                  Qt::AlignLeft | Qt::AlignVCenter);
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(c);
            opt.text = c->text();
            check(c, c->font(), c->text(),
                  style->subElementRect(QStyle::SE_CheckBoxContents, &opt, c),
                  Qt::AlignLeft | Qt::AlignVCenter);
        } else if (auto *t = qobject_cast<QToolButton *>(w)) {
            if (t->toolButtonStyle() != Qt::ToolButtonIconOnly)
                check(t, t->font(), t->text(), t->rect().adjusted(3, 3, -3, -3), Qt::AlignCenter);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.textAlignment = g->alignment();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            opt.lineWidth = 1;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt,
                                                      QStyle::SC_GroupBoxLabel, g);
            // The label is as wide as its text; it must stand inside the box.
            check(g, g->font(), g->title(), label.intersected(g->rect()), Qt::AlignCenter);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            opt.frame = combo->hasFrame();
            opt.subControls = QStyle::SC_All;
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt,
                                                      QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                check(combo, combo->font(), combo->itemText(i), field, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            const int padding = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                // A tab shows whole only inside the bar, and its text inside the tab.
                const QRect tab = bar->tabRect(i).intersected(bar->rect());
                check(bar, bar->font(), bar->tabText(i), tab.adjusted(padding / 2, 0, -padding / 2, 0),
                      Qt::AlignCenter);
            }
        } else if (auto *tb = qobject_cast<TTransparentButton *>(w)) {
            check(tb, tb->font(), tb->Caption(), tb->rect(), Qt::AlignCenter);
        } else if (auto *eb = qobject_cast<TExplorerButton *>(w)) {
            check(eb, eb->font(), eb->Caption(), eb->rect(), Qt::AlignCenter);
        }
    }

    // The window and every child not hidden on purpose (pages of a tab widget that
    // are not shown still count: their children are not hidden themselves).
    void walkWindow(QWidget *top)
    {
        window = windowName(top);
        const QList<QWidget *> children = top->findChildren<QWidget *>();
        for (QWidget *w : children)
            if (!w->isHidden() && !w->isWindow())
                control(w);
    }
};

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        installWindowsFonts();
        plwintest::player();
    }

    // Every window the player made, shown once with each page of its tab widgets,
    // so that the tab bars and the layouts of the pages have placed their controls.
    static QList<QWidget *> windows()
    {
        QList<QWidget *> result;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget() && !qobject_cast<QMenu *>(w) &&
                QByteArray(w->metaObject()->className()).startsWith("zelbar::TForm"))
                result << w;
        for (QWidget *w : result) {
            w->show();
            QCoreApplication::processEvents();
            for (QTabWidget *pages : w->findChildren<QTabWidget *>()) {
                const int kept = pages->currentIndex();
                for (int i = 0; i < pages->count(); ++i) {
                    pages->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                }
                pages->setCurrentIndex(kept);
            }
            w->hide();
        }
        return result;
    }
};

TEST_F(TextFit, EveryTextOfEveryWindowFitsItsControl)
{
    const QList<QWidget *> all = windows();
    ASSERT_EQ(all.size(), 11) << "the player makes eleven windows";
    Walk walk;
    for (QWidget *w : all)
        walk.walkWindow(w);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

// The texts the running player writes into its labels, at their widest.
TEST_F(TextFit, TextsTheWindowsWriteFitTheirLabels)
{
    windows();
    struct Case {
        QLabel *label;
        QStringList texts;
    };
    const QStringList times = {QStringLiteral("[00:00]"), QStringLiteral("[59:59]"),
                               QStringLiteral("[88:88]"), QStringLiteral("- 00:00"),
                               QStringLiteral("- 59:59"), QStringLiteral("- 88:88"),
                               QStringLiteral("100 %"), QStringLiteral("200 %")};
    const Case cases[] = {
        {Form1->PlayTime, times},
        {Form8->PlayTime, times},
        {Form3->SongTime, {QStringLiteral("[00:00:00]"), QStringLiteral("[88:88:88]"),
                           QStringLiteral("88:88:88")}},
        {Form3->Label2, {QStringLiteral("88888")}},
        {Form3->Label4, {QStringLiteral("88888")}},
        {Form3->Label5, {QStringLiteral("Selected")}},
        {Form8->Volume, {QStringLiteral("Volume"), QStringLiteral("00% V"), QStringLiteral("100% V")}},
        {Form8->Balance, {QStringLiteral("Balance"), QStringLiteral("Center"),
                          QStringLiteral("100% R"), QStringLiteral("100% L")}},
        {Form11->PitchLabel, {QStringLiteral("Pitch"), QStringLiteral("01 %"), QStringLiteral("200 %")}},
    };
    Walk walk;
    for (const Case &c : cases) {
        walk.window = windowName(c.label->window());
        const QString kept = c.label->text();
        for (const QString &text : c.texts) {
            c.label->setText(text);
            walk.control(c.label);
        }
        c.label->setText(kept);
    }
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
