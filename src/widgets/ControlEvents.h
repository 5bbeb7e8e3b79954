#pragma once
// The event types that the stand-in controls of src/widgets offer. An event is a
// public std::function member named as the windows know it (OnClick, OnChange, ...);
// the owning window sets the ones it handles, and an unset event is skipped. A
// handler that needs its sender captures it.
//
// Mouse events carry the button, the modifier keys and the position in the control's
// own coordinates. Key events carry the Qt key and the modifiers; the windows map the
// key to its virtual-key number where their tables need it.
#include "platform/WinColor.h"

#include <Qt>
#include <functional>

class QMimeData;

namespace zelbar {

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                       int x, int y)>;
using TMouseMoveEvent = std::function<void(Qt::KeyboardModifiers shift, int x, int y)>;
using TKeyEvent = std::function<void(int key, Qt::KeyboardModifiers shift)>;
// Something dragged over a control: what it carries and where it is; the handler
// clears accept to refuse it (it starts true).
using TDragOverEvent = std::function<void(const QMimeData *data, int x, int y, bool &accept)>;
// Something dropped on a control.
using TDragDropEvent = std::function<void(const QMimeData *data, int x, int y)>;

// Calls an event when it is set.
template <typename Event, typename... Args>
void fire(const Event &event, Args &&...args)
{
    if (event)
        event(std::forward<Args>(args)...);
}

} // namespace zelbar
