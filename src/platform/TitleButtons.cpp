// Typing framed windows so that openbox leaves the minimise and maximise buttons off.
#include "platform/TitleButtons.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace zelbar {

namespace {

const char TypedProperty[] = "zelbarWithoutMinMaxButtons";

// Writes the type each time the window is shown, before it is mapped: Qt writes a
// type only when the attribute changes and the native window exists, and a window
// made anew takes its type from its flags alone.
class ToolBarType : public QObject {
public:
    explicit ToolBarType(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
            window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
        }
        return false;
    }
};

} // namespace

void withoutMinMaxButtons(QWidget *window)
{
    if (!window || !window->isWindow() || window->property(TypedProperty).toBool())
        return;
    window->setProperty(TypedProperty, true);
    new ToolBarType(window);
}

} // namespace zelbar
