#pragma once
// TWinReboot: shuts the system down, reboots it or ends the user's session, through
// the system's shutdown service (platform/SystemShutdown.h; in tests the replacement
// command of ZELBAR_SHUTDOWN_COMMAND).
#include <QObject>
#include <QString>

namespace zelbar {

// The request flags of EndSession, as the Windows shutdown call numbers them.
constexpr int EWX_LOGOFF = 0, EWX_SHUTDOWN = 1, EWX_REBOOT = 2, EWX_FORCE = 4,
              EWX_POWEROFF = 8;

class TWinReboot : public QObject {
    Q_OBJECT
public:
    explicit TWinReboot(QObject *owner = nullptr) : QObject(owner) {}

    // Enables or disables a privilege of the process. The one privilege known here is
    // "SeShutdownPrivilege" (in any letter case): enabling it tells whether the system
    // lets this user shut down without being asked; disabling always succeeds. Any
    // other name is unknown and gives false.
    bool SetPrivilege(const QString &name, bool enable);

    // Asks the system to end the session as the flags say: EWX_REBOOT reboots,
    // EWX_SHUTDOWN or EWX_POWEROFF powers off, neither logs off (EWX_FORCE changes
    // nothing: the request never asks the user). True when the system accepted it.
    bool EndSession(int flags);
};

} // namespace zelbar
