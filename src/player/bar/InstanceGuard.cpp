// InstanceGuard: taking the instance lock, or handing the command line to the running
// player.
#include "player/bar/InstanceGuard.h"

#include "platform/InstanceLock.h"
#include "player/bar/MainBar.h"
#include "widgets/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <memory>

namespace zelbar {

namespace {

// The stand-ins for InstanceMutex and for the hooked window procedure.
std::unique_ptr<InstanceLock> InstanceMutex;
std::unique_ptr<InstanceChannel> InstanceListener;
std::function<void()> InstanceActivation;

void bringToFront(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

} // namespace

void InitInstanceGuard()
{
    InstanceMutex = std::make_unique<InstanceLock>(InstanceName);
    if (auto *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { UnhookApplicationWindow(); });
}

bool IsFirstInstance()
{
    if (!InstanceMutex)
        InitInstanceGuard();
    // Taking the lock is the test itself, so two players started at the same moment
    // cannot both become the first.
    if (InstanceMutex->acquire()) {
        HookApplicationWindow();
        return true;
    }
    if (InstanceMutex->heldElsewhere())
        return false;
    // The lock file cannot be made at all: run without the guard.
    HookApplicationWindow();
    return true;
}

void BecomeFirstInstance()
{
    if (!InstanceMutex)
        InitInstanceGuard();
    InstanceMutex->acquire();
    HookApplicationWindow();
}

void HookApplicationWindow()
{
    InstanceListener = std::make_unique<InstanceChannel>(InstanceName);
    // Queued: the hand-over that the message starts may load a long playlist and let
    // events run, and must not run inside the socket's own handler (whose socket may
    // be gone by then); the activation step itself takes hand-overs one at a time.
    QObject::connect(InstanceListener.get(), &InstanceChannel::messageArrived,
                     InstanceListener.get(), [] { InstanceWindowProc(); }, Qt::QueuedConnection);
    if (!InstanceListener->listen())
        InstanceListener.reset();
}

void SignalFirstInstance()
{
    InstanceChannel::post(InstanceName, 2);
}

void InstanceWindowProc()
{
    // Without a notification area there is no tray icon to bring hidden windows back:
    // a second start of the player does it.
    if (Form1 && Form1->HideAll1->isChecked() && !TRxTrayIcon::Available())
        Form1->ShowAll1Click();
    bringToFront(Form1);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && w->windowTitle() == InstanceName) {
            bringToFront(w);
            break;
        }
    }
    if (InstanceActivation)
        InstanceActivation();
}

void UnhookApplicationWindow()
{
    InstanceListener.reset();
}

void setInstanceActivation(std::function<void()> activate)
{
    InstanceActivation = std::move(activate);
}

} // namespace zelbar
