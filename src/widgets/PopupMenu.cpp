// TPopupMenu: the place of the menu for its alignment.
#include "widgets/PopupMenu.h"

namespace zelbar {

TPopupMenu::TPopupMenu(QWidget *parent) : QMenu(parent) {}

void TPopupMenu::Popup(const QPoint &at)
{
    QPoint place = at;
    if (m_alignment == paCenter)
        place.rx() -= sizeHint().width() / 2;
    popup(place);
}

void PopupMenuAt(QMenu *menu, const QPoint &at)
{
    if (auto *aligned = dynamic_cast<TPopupMenu *>(menu))
        aligned->Popup(at);
    else
        menu->popup(at);
}

} // namespace zelbar
