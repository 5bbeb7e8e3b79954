// The layout window's stacking against the editor's other windows.
#include "LayoutStacking.h"

#include "components/KTop.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zelbar::drapel {

LayoutStacking::LayoutStacking(QWidget *layout, QWidget *main)
    : QObject(layout), m_layout(layout), m_main(main)
{
    qApp->installEventFilter(this);
}

bool LayoutStacking::isOwnWindow(const QWidget *window) const
{
    if (!window->isWindow() || window == m_layout || window == m_main)
        return false;
    // Menus, list pop-ups and hints come and go above everything anyway.
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

bool LayoutStacking::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    if (!window || !m_layout || !isOwnWindow(window))
        return false;
    restack();
    return false;
}

void LayoutStacking::restack()
{
    bool covered = false;
    for (QWidget *window : QApplication::topLevelWidgets())
        covered = covered || (window->isVisible() && isOwnWindow(window));
    const bool onTop = !covered;
    if (m_layout->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    setStaysOnTop(m_layout, onTop);
    // Out of the top layer the window keeps its place above the editor's main window;
    // the window that opens now comes above it.
    if (!onTop && m_layout->isVisible())
        m_layout->raise();
}

} // namespace zelbar::drapel
