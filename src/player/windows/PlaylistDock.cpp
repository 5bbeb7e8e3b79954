// TForm3's place on the screen: docked beside the bar, where it slides up off the screen
// and comes back under the mouse unless pinned (NailBtn "T"); floating, where its
// title strip drags it; and the resize grip M in the bottom right corner. The
// window's event filter routes the mouse on the title strip and the grip here, and
// passes released keys on to the window's key table.
#include "player/windows/Playlist.h"

#include "components/KTop.h"
#include "player/bar/MainBar.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Preferences.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

namespace zelbar {

bool TForm3::docked() const
{
    return Form2 && Form2->DockPlayList->isChecked();
}

void TForm3::HideTimerTimer()
{
    if (!docked() || NailBtn->Caption() != QLatin1String(".."))
        return;
    // In mask mode no bar stands at the edge to bring the playlist back from, and the
    // skinned window may stand anywhere: the playlist stays where it was shown.
    if (Form2->UseMask->isChecked())
        return;
    const QRect area = ScreenArea();
    const int hiddenTop = area.y() + 2 - height();
    if (y() == hiddenTop)
        return;
    const QPoint cursor = QCursor::pos();
    if (Form2->RightDock->isChecked()) {
        if (cursor.y() < area.y() + height() && cursor.x() >= x())
            return;
    } else if (cursor.y() < area.y() + height() && cursor.x() < area.x() + (Form1 ? Form1->width() : 0) + width()) {
        return;
    }
    move(x(), hiddenTop);
    KTop->SetKTop(true);
    if (Form1)
        Form1->KTop->SetKTop(true);
}

void TForm3::Panel1MouseMove()
{
    const int top = ScreenArea().y();
    if (!docked() || y() == top)
        return;
    move(x(), top);
    KTop->SetKTop(false);
}

void TForm3::NailBtnClick()
{
    NailBtn->setCaption(NailBtn->Caption() == QLatin1String("..") ? QStringLiteral("T")
                                                                  : QStringLiteral(".."));
}

void TForm3::Panel3MouseMove(bool leftHeld, QPoint global)
{
    if (!leftHeld || docked())
        return;
    move(global - m_titleGrab);
}

void TForm3::MMouseMove(bool leftHeld, int x, int y)
{
    if (!leftHeld)
        return;
    // The window may have been resized since the controls were last placed (a resize
    // of a shown window is reported later); the grip must stand where it shows now.
    layoutControls();
    int left = M->x() + x;
    if (left <= 350)
        left = 350;
    int top = M->y() + y;
    if (top + Panel1->y() <= 100)
        top = 100 - Panel1->y();
    const int newHeight = top + Panel1->y() + 10;
    M->move(left, top);
    resize(left + 10, newHeight);
    layoutControls();
}

void TForm3::MMouseUp()
{
    if (!Form2)
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    switch (Form2->AlignmentBox->currentIndex()) {
    case 0: alignment = Qt::AlignRight; break;
    case 1: alignment = Qt::AlignHCenter; break;
    default: break;
    }
    // The column follows the new width whatever the alignment, so that a left-justified
    // list shows as much of each name as the wider window allows.
    FnpListBox1->ClearColumns();
    FnpListBox1->AddColumn(FnpListBox1->width() - 30, alignment);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (const int key = previewedKey(this, watched, event))
            FormKeyUp(key);
        break;
    case QEvent::MouseButtonPress:
        if (watched == Panel3) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                m_titleGrab = mouse->globalPosition().toPoint() - pos();
        }
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool left = mouse->buttons() & Qt::LeftButton;
        if (watched == Panel3) {
            Panel3MouseMove(left, mouse->globalPosition().toPoint());
        } else if (watched == M) {
            const QPoint at = mouse->position().toPoint();
            MMouseMove(left, at.x(), at.y());
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == M && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            MMouseUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zelbar
