// StartWarmUp: the font work of a start, done on a thread of its own while the
// toolkit starts and the windows are built: reading the system's font configuration
// and filling the toolkit's font database.
//
// The first text a window measures or draws makes the toolkit read every file of
// the font configuration and list every installed face: at a player's start that is
// most of the work before its first window shows. That work needs no window, and
// the toolkit's font database is guarded by its own lock for use from any thread,
// so it runs beside the start-up instead of in front of it.
//
// Threads: the font thread first reads the configuration (fontconfig, which needs
// no application), then waits until the application exists and fills the database
// and the fallback lists of the given faces through the toolkit. A GUI thread that
// needs a font meanwhile waits on the toolkit's own lock, or does the work itself if
// it comes first; either way the result is the same. Only the database and the
// fallback lists are shared: the faces the font thread opened are its own and are
// closed when it ends.
//
// One step is kept out of the thread's way: the toolkit's accessibility support
// connects to the session bus at the first caption a window is given, and where the
// bus has no address the bus library forks a child to launch one, which allocates
// memory before it runs the launcher. A child forked while another thread allocates
// is safe with the C library's allocator but deadlocks with others (the sanitizers'),
// so applicationReady() makes that connection itself while the font thread waits
// between its two parts.
//
// The thread can also draw a picture that the first window shows (a picture on an
// image, which any thread may paint), between filling the database and making the
// fallback lists: picture() hands it to the GUI thread.
#pragma once

#include <QFont>
#include <QImage>
#include <QList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zelbar {

class StartWarmUp {
public:
    // Starts reading the font configuration at once. The configuration reads the
    // environment: nothing may set a variable while the thread runs (the C library's
    // setenv moves the environment under a reader on another thread).
    StartWarmUp();
    // Waits for the thread (wait()).
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp &) = delete;
    StartWarmUp &operator=(const StartWarmUp &) = delete;

    // The application exists: once the configuration is read, the accessibility
    // support is started here, then the font thread fills the database, draws the
    // picture (when one is given) and makes the fallback lists of these faces. Called
    // once, from the GUI thread.
    void applicationReady(const QList<QFont> &faces, std::function<QImage()> draw = {});
    // The picture drawn by the thread, waited for; a null image when none was given
    // or the thread did not run that far. Called once, from the GUI thread.
    QImage picture();
    // Blocks until the thread is done: the database is then full, or, without
    // applicationReady() before it, the configuration read and nothing more. Called
    // before the application ends.
    void wait();

private:
    void readFonts();

    std::mutex m_lock;
    std::condition_variable m_changed;
    // Reading: the configuration is being read; Read: it is, and the thread waits;
    // Ready: the database is being filled; Cancelled: the thread ends.
    enum class Step { Reading, Read, Ready, Cancelled } m_step = Step::Reading;
    QList<QFont> m_faces;
    std::function<QImage()> m_draw;
    QImage m_picture;
    bool m_pictureDone = false;
    std::thread m_fonts;
};

} // namespace zelbar
