// Every text of the editor's windows fits its control in the fonts the windows ask
// for: labels, push buttons, list items, tabs and the captions of the transparent
// buttons. The layout window's placeholders are left out: they are sized as the
// player's objects are, and their captions only name them.
#include "EditorFixture.h"

#include "widgets/TransparentButton.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

// Empty when the one-line text fits the room, else what is wrong.
QString misfit(const QFont &font, const QString &text, QRect room, Qt::Alignment alignment)
{
    const QFontMetrics fm(font);
    // The advance is the width the line takes when laid out, which is what the room's width is
    // checked against.
    const int advance = fm.horizontalAdvance(text);
    // The line box, advance wide and one font height high, is placed inside the room as the
    // control aligns its text.
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(advance, fm.height()), room);
    // The tight rectangle is measured from the baseline, so it is moved to the line's left edge
    // and its baseline at line.y + ascent.
    const QRect ink = fm.tightBoundingRect(text).translated(line.x(), line.y() + fm.ascent());
    QStringList faults;
    if (advance > room.width())
        faults << QStringLiteral("needs %1 px of width, has %2").arg(advance).arg(room.width());
    // Blank text has no ink, so it gets no vertical check. For example, ink on rows 2..21 in a
    // room of rows 0..19 is a fault.
    if (!text.trimmed().isEmpty() && (ink.top() < room.top() || ink.bottom() > room.bottom()))
        faults << QStringLiteral("glyphs reach rows %1..%2, room is %3..%4")
                      .arg(ink.top()).arg(ink.bottom()).arg(room.top()).arg(room.bottom());
    return faults.join(QStringLiteral("; "));
}

using TextFitTest = EditorTest;

TEST_F(TextFitTest, EveryTextOfTheEditorsWindowsFitsItsControl)
{
    QStringList faults;
    // Empty texts are skipped: there is nothing to fit.
    const auto check = [&](QWidget *w, const QString &text, QRect room, Qt::Alignment alignment) {
        if (text.isEmpty())
            return;
        const QString fault = misfit(w->font(), text, room, alignment);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1 in %2: \"%3\": %4")
                          .arg(QString::fromLatin1(w->metaObject()->className()),
                               w->window()->windowTitle(), text, fault);
    };
    for (QWidget *top : std::initializer_list<QWidget *>{Form1, Form3, Form4, Form5}) {
        // Each window is shown and its events run, so that layouts and the style have set the real
        // sizes before they are measured.
        top->show();
        QCoreApplication::processEvents();
        for (QTabWidget *pages : top->findChildren<QTabWidget *>())
            for (int i = 0; i < pages->count(); ++i) {
                // Every page is made current in turn so that each one is laid out once.
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
        for (QWidget *w : top->findChildren<QWidget *>()) {
            // Hidden controls cannot show their text, and child windows are reached as top windows
            // of their own.
            if (w->isHidden() || w->isWindow())
                continue;
            QStyle *style = w->style();
            if (auto *l = qobject_cast<QLabel *>(w)) {
                // Word-wrapped and multi-line labels are left out, as misfit measures a single
                // line.
                if (!l->wordWrap() && !l->text().contains(QLatin1Char('\n')))
                    check(l, l->text(), l->contentsRect(), l->alignment());
            } else if (auto *b = qobject_cast<QPushButton *>(w)) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                // A push button's text has the style's contents rectangle, inside the frame and
                // margins.
                check(b, b->text(), style->subElementRect(QStyle::SE_PushButtonContents, &opt, b), Qt::AlignCenter);
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                QStyleOptionComboBox opt;
                opt.initFrom(combo);
                opt.frame = combo->hasFrame();
                opt.subControls = QStyle::SC_All;
                // Any item can appear in the edit field, so every item is checked against that
                // field's rectangle.
                const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
                for (int i = 0; i < combo->count(); ++i)
                    check(combo, combo->itemText(i), field, Qt::AlignLeft | Qt::AlignVCenter);
            } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
                const int padding = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
                for (int i = 0; i < bar->count(); ++i)
                    check(bar, bar->tabText(i), bar->tabRect(i).intersected(bar->rect()).adjusted(padding / 2, 0, -padding / 2, 0),
                          Qt::AlignCenter);
            } else if (auto *tb = qobject_cast<TTransparentButton *>(w)) {
                check(tb, tb->Caption(), tb->rect(), Qt::AlignCenter);
            }
        }
        top->hide();
    }
    // Every fault is gathered first and reported at the end, so a single run lists them all.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
