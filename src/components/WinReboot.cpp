// TWinReboot: handing power-off, reboot and log-off requests to the system.
#include "components/WinReboot.h"

#include "platform/SystemShutdown.h"

namespace zelbar {

bool TWinReboot::SetPrivilege(const QString &name, bool enable)
{
    if (name.compare(QLatin1String("SeShutdownPrivilege"), Qt::CaseInsensitive) != 0)
        return false;
    return !enable || systemShutdownPermitted(ShutdownMode::PowerOff);
}

bool TWinReboot::EndSession(int flags)
{
    ShutdownMode mode = ShutdownMode::LogOff;
    if (flags & EWX_REBOOT)
        mode = ShutdownMode::Reboot;
    else if (flags & (EWX_SHUTDOWN | EWX_POWEROFF))
        mode = ShutdownMode::PowerOff;
    // The privilege steps' outcome does not matter: the request is made either way
    // and the system decides.
    SetPrivilege(QStringLiteral("SeShutdownPrivilege"), true);
    const bool accepted = requestSystemShutdown(mode);
    SetPrivilege(QStringLiteral("SeShutdownPrivilege"), false);
    return accepted;
}

} // namespace zelbar
