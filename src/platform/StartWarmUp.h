// StartWarmUp: the font work of a start, done on a thread of its own while the
// windows are built: reading the system's font configuration and filling the
// toolkit's font database.
//
// The first text a window measures or draws makes the toolkit read every file of
// the font configuration and list every installed face: at a player's start that is
// most of the work before its first window shows. That work needs no window, and
// the toolkit's font database is guarded by its own lock for use from any thread,
// so it runs beside the start-up instead of in front of it.
//
// The thread starts once the application exists. Started before it, it would read
// the configuration while the toolkit loads its platform and connects to the
// display, and the two slow each other down more than the reading gains. It fills the
// database and the fallback lists of the given faces through the toolkit. A GUI thread
// that needs a font meanwhile waits on the toolkit's own lock, or does the work itself
// if it comes first; either way the result is the same. Only the database and the
// fallback lists are shared: the faces the font thread opened are its own and are
// closed when it ends.
//
// One step is kept out of the thread's way: the toolkit's accessibility support
// connects to the session bus at the first caption a window is given, and where the
// bus has no address the bus library forks a child to launch one, which allocates
// memory before it runs the launcher. A child forked while another thread allocates
// is safe with the C library's allocator but deadlocks with others (the sanitizers'),
// so the constructor makes that connection itself before the thread starts.
//
// The thread can also draw a picture that the first window shows (a picture on an
// image, which any thread may paint). It draws it first, before the fonts, since a
// window is being made that waits for it: picture() hands it to the GUI thread.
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
    // Starts the accessibility support, then the thread: it draws the picture (when
    // one is given), reads the font configuration, fills the database and makes the
    // fallback lists of these faces. Called from the GUI thread once the application
    // exists. The configuration reads the environment: nothing may set a variable
    // while the thread runs (the C library's setenv moves the environment under a
    // reader on another thread).
    explicit StartWarmUp(const QList<QFont> &faces, std::function<QImage()> draw = {});
    // Waits for the thread (wait()).
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp &) = delete;
    StartWarmUp &operator=(const StartWarmUp &) = delete;

    // The picture drawn by the thread, waited for; a null image when none was given.
    // Called once, from the GUI thread.
    QImage picture();
    // Blocks until the thread is done: the database is then full. Called before the
    // application ends.
    void wait();

private:
    void readFonts();

    const QList<QFont> m_faces;
    std::function<QImage()> m_draw;
    std::mutex m_lock;
    std::condition_variable m_drawn;
    QImage m_picture;
    bool m_pictureDone = false;
    std::thread m_fonts;
};

} // namespace zelbar
