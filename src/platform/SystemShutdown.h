#pragma once
// SystemShutdown: asks the system to power off, reboot or end the user's session.
// The request goes to logind (org.freedesktop.login1.Manager on the system D-Bus:
// PowerOff, Reboot, or TerminateSession of this process's session), never
// interactive, so the system's policy decides and nobody is asked; without a system
// bus, or when logind refuses, the request fails.
//
// When the environment variable ZELBAR_SHUTDOWN_COMMAND is set it replaces logind:
// it names a program that is run with the mode's name ("poweroff", "reboot",
// "logoff") as its one argument, without a shell, and its exit code 0 means the
// request was accepted. Tests always set it, so that no test reaches the real
// shutdown.
//
// Every call returns once the system or the command has answered (a minute at most
// for the command, D-Bus's own time-out for logind). Meanwhile the calling thread's
// events run, so that the windows keep answering: a caller must expect its own
// handlers, timers included, to run before the call returns. The command leads a
// process group of its own; at the time-out, or when the application quits during
// the wait, the whole group is killed and the request counts as refused.
#include <QString>

class QDBusConnection;

namespace zelbar {

enum class ShutdownMode { PowerOff, Reboot, LogOff };

// "poweroff", "reboot" or "logoff".
QString shutdownModeName(ShutdownMode mode);

// True when the system accepted the request (the replacement command when it is set,
// else logind over the system bus).
bool requestSystemShutdown(ShutdownMode mode);

// True when the system would let this user make the request without asking anybody
// (logind answers "yes"; always true with the replacement command).
bool systemShutdownPermitted(ShutdownMode mode);

// The logind request over a given bus connection; false when the connection is not
// connected or logind answers with an error.
bool requestShutdownOverBus(const QDBusConnection &bus, ShutdownMode mode);

// The replacement command on its own: runs program with the mode's name; true when it
// ends normally with exit code 0 within timeoutMs.
bool requestShutdownByCommand(const QString &program, ShutdownMode mode, int timeoutMs = 60000);

} // namespace zelbar
