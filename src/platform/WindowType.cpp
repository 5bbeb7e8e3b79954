// Marking the windows that take their own places (the bar and the docked playlist), and
// asking which are marked.
#include "WindowType.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace zelbar {

namespace {

const char DockProperty[] = "zelbarDockWindow";

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Activates a dock window at a press of a mouse button in it.
class DockActivation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *widget = qobject_cast<QWidget *>(watched);
            QWidget *window = widget ? widget->window() : nullptr;
            if (window && isDockWindow(window) && !window->isActiveWindow())
                window->activateWindow();
        }
        return false;
    }
};

} // namespace

void setDockWindow(QWidget *window, bool dock)
{
    if (!window || !window->isWindow())
        return;
    window->setProperty(DockProperty, dock);
    if (!onX11() || window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint) == dock)
        return;
    static DockActivation *activation = nullptr;
    if (!activation && qApp) {
        activation = new DockActivation(qApp);
        qApp->installEventFilter(activation);
    }
    const bool shown = window->isVisible();
    const QPoint place = window->pos();
    window->setWindowFlag(Qt::X11BypassWindowManagerHint, dock);
    window->move(place);
    if (shown)
        window->show();
}

bool isDockWindow(const QWidget *window)
{
    return window && window->property(DockProperty).toBool();
}

} // namespace zelbar
