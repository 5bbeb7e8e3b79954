#pragma once
// InstanceGuard: keeps one running player. The first player takes the instance lock
// "Zelbar" (the stand-in for the named mutex) and listens on the instance channel of
// the same name (the stand-in for the registered window message); a second player
// finds the lock held, queues its names in the registry and signals the first
// one, which comes to the front and takes every name queued.
//
// Everything here runs on the GUI thread of its process.
#include <QString>
#include <functional>

namespace zelbar {

// Name of the lock and of the channel.
inline const QString InstanceName = QStringLiteral("Zelbar");

// The module's initialization: makes the state below and arranges for
// UnhookApplicationWindow to run at program end. Needs the application object.
void InitInstanceGuard();
// True when no other player holds the lock; this process then holds it and
// listens for the instance message. False when another player holds it.
bool IsFirstInstance();
// Takes the lock, then listens for the instance message. A failure of
// either is not reported: the player runs on without the hand-over.
void BecomeFirstInstance();
void HookApplicationWindow();
// Sends the instance message to the running player, twice.
void SignalFirstInstance();
// What the running player does when the instance message arrives: after Hide All on
// a desktop without a notification area (where no tray icon can bring the windows
// back) it shows all windows again; then it brings the main
// window, then the first shown top-level window captioned exactly "Zelbar", to the
// front, then runs the activation step (the window system may refuse to activate
// the window, so the hand-over must not wait for a real activation).
void InstanceWindowProc();
// Stops listening (the lock goes with the process).
void UnhookApplicationWindow();

// The activation step that InstanceWindowProc runs (the main window's activation
// handler); set by the entry once the windows exist.
void setInstanceActivation(std::function<void()> activate);

} // namespace zelbar
