#pragma once
// The programs a test starts (X servers, sound servers, window managers, the programs
// under test) end with the test program, however it ends: also when it is killed,
// aborts or exits without destroying their QProcess, when no destructor of the test
// can end them. The kernel sends the started program a signal once the thread that
// started it is gone (the parent-death signal); a program whose test went away before
// that was set ends at once.
//
// The signal follows the starting thread, not the whole test program: a program
// started from a thread of its own ends when that thread ends. Only the program
// started gets the signal, not the programs it starts in turn; a test that runs a
// script that starts X clients runs them on a display of its own (PrivateDisplay),
// whose end closes them.
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// The step in the started child (for a child modifier of its own that does more):
// the signal when the test program `test` goes, and an end at once when it is gone.
inline void endInChildWithTest(pid_t test, int signal)
{
    ::prctl(PR_SET_PDEATHSIG, signal);
    if (::getppid() != test)
        ::_exit(127);
}

// Makes `process`, when next started, end with this test program (SIGTERM, or
// `signal`). A program started through setpriv keeps it with "--pdeathsig=keep".
inline void endWithTest(QProcess &process, int signal = SIGTERM)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test, signal] { endInChildWithTest(test, signal); });
}

} // namespace testsupport
