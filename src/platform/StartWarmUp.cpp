// StartWarmUp: the font configuration read, the font database filled and the session
// bus connected beside the start-up.
#include "platform/StartWarmUp.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace zelbar {

bool StartWarmUp::SessionBusNamed()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return !address.startsWith("autolaunch:");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

StartWarmUp::StartWarmUp() : m_fonts([this] { readFonts(); })
{
}

StartWarmUp::~StartWarmUp()
{
    wait();
}

void StartWarmUp::applicationReady(const QList<QFont> &faces)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_step != Step::Reading)
            return;
        m_faces = faces;
        m_step = Step::Ready;
    }
    m_changed.notify_all();
    // The connection is kept by the toolkit for the program's life; the first one to
    // ask for it, here or on the GUI thread, makes it.
    m_bus = std::thread([] { (void)QDBusConnection::sessionBus().isConnected(); });
}

void StartWarmUp::wait()
{
    // Without its application the font thread ends once the configuration is read.
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_step == Step::Reading)
            m_step = Step::Cancelled;
    }
    m_changed.notify_all();
    for (std::thread *thread : {&m_fonts, &m_bus})
        if (thread->joinable())
            thread->join();
}

void StartWarmUp::readFonts()
{
    // The configuration files and the cache of the installed faces: the larger part,
    // and one the toolkit's own first use then finds done.
    FcInit();
    QList<QFont> faces;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_step != Step::Reading; });
        if (m_step == Step::Cancelled)
            return;
        faces = m_faces;
    }
    QFontDatabase::families();
    // A face's first use also sorts every installed face into its fallback list, which
    // the database keeps for every thread; the face opened for it here is this thread's.
    for (const QFont &face : std::as_const(faces))
        (void)QFontMetrics(face).height();
}

} // namespace zelbar
