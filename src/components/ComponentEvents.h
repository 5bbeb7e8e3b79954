#pragma once
// The event types of our components are those of the controls (TNotifyEvent,
// TMouseEvent, TMouseMoveEvent, TKeyEvent and fire()): one set for every control of
// both programs. A handler that needs its sender captures it.
#include "widgets/ControlEvents.h"
