// FontWarmUp: reads the system's font configuration and fills the toolkit's font
// database on a thread of its own while the windows are being built.
//
// The first text a window measures or draws makes the toolkit read every file of
// the font configuration and list every installed face: at a player's start that is
// most of the work before its first window shows. That work needs no window, and
// the toolkit's font database is guarded by its own lock for use from any thread,
// so it runs beside the start-up instead of in front of it.
//
// Threads: the warm-up thread first reads the configuration (fontconfig, which needs
// no application), then waits until the application exists and fills the database
// and the fallback lists of the given faces through the toolkit. The GUI thread
// that needs a font meanwhile waits on the toolkit's lock, or does the work itself
// if it comes first; either way the result is the same. Only the database and the
// fallback lists are shared: the faces the thread opened are its own and are closed
// when it ends.
#pragma once

#include <QFont>
#include <QList>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelbar {

class FontWarmUp {
public:
    // Starts reading the font configuration at once.
    FontWarmUp();
    // Waits for the thread (wait()).
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // The application exists: the database is filled, then the fallback lists of
    // these faces are made. Called once, from the GUI thread.
    void applicationReady(const QList<QFont> &faces);
    // Blocks until the thread is done: the database is then full, or, without
    // applicationReady() before it, the configuration read and nothing more.
    void wait();

private:
    void run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    enum class Step { Reading, Ready, Cancelled } m_step = Step::Reading;
    QList<QFont> m_faces;
    std::thread m_thread;
};

} // namespace zelbar
