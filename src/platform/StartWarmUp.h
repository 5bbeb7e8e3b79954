// StartWarmUp: the work of a start that needs no window, done on threads of its own
// while the toolkit starts and the windows are built: reading the system's font
// configuration and filling the toolkit's font database, and connecting to the
// session bus.
//
// The first text a window measures or draws makes the toolkit read every file of
// the font configuration and list every installed face; the first caption a window
// is given makes the toolkit's accessibility support connect to the session bus,
// and waits for the answer. At a player's start these are most of the work before
// its first window shows. The toolkit's font database is guarded by its own lock
// for use from any thread, and its bus connections are shared by all threads, so
// both run beside the start-up instead of in front of it.
//
// Threads: the font thread first reads the configuration (fontconfig, which needs
// no application), then waits until the application exists and fills the database
// and the fallback lists of the given faces through the toolkit. The bus thread is
// started when the application exists and only connects. A GUI thread that needs a
// font or the bus meanwhile waits on the toolkit's own lock, or does the work itself
// if it comes first; either way the result is the same. Only the database, the
// fallback lists and the connection are shared: the faces the font thread opened
// are its own and are closed when it ends.
#pragma once

#include <QFont>
#include <QList>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelbar {

class StartWarmUp {
public:
    // Whether the session bus has an address to connect to: a warm-up is made only
    // then. Without one, the bus library forks a child at the toolkit's first caption
    // to find or launch a bus, and that child allocates memory: a child forked while
    // other threads allocate is safe with the C library's allocator but deadlocks
    // with others (the sanitizers'), so such a start keeps to one thread.
    static bool SessionBusNamed();

    // Starts reading the font configuration at once.
    StartWarmUp();
    // Waits for the threads (wait()).
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp &) = delete;
    StartWarmUp &operator=(const StartWarmUp &) = delete;

    // The application exists: the session bus is connected, the font database is
    // filled, then the fallback lists of these faces are made. Called once, from the
    // GUI thread.
    void applicationReady(const QList<QFont> &faces);
    // Blocks until the threads are done: the database is then full and the bus
    // connected, or, without applicationReady() before it, the font configuration
    // read and nothing more. Called before the application ends.
    void wait();

private:
    void readFonts();

    std::mutex m_lock;
    std::condition_variable m_changed;
    enum class Step { Reading, Ready, Cancelled } m_step = Step::Reading;
    QList<QFont> m_faces;
    std::thread m_fonts;
    std::thread m_bus;
};

} // namespace zelbar
