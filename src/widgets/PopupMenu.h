#pragma once
// TPopupMenu: a popup menu that opens at a point by its alignment, its left edge at
// the point or centred on it (horizontally; its top stands at the point either way).
// The toolkit then keeps the whole menu on the screen.
#include <QMenu>

namespace zelbar {

enum TPopupAlignment { paLeft, paCenter };

class TPopupMenu : public QMenu {
public:
    explicit TPopupMenu(QWidget *parent = nullptr);

    TPopupAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TPopupAlignment alignment) { m_alignment = alignment; }

    // Opens the menu at a point of the screen by its alignment.
    void Popup(const QPoint &at);

private:
    TPopupAlignment m_alignment = paLeft;
};

// Opens a menu at a point of the screen: a TPopupMenu by its alignment, any other
// with its left edge at the point.
void PopupMenuAt(QMenu *menu, const QPoint &at);

} // namespace zelbar
