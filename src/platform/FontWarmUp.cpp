// FontWarmUp: the font configuration read and the font database filled beside the
// start-up.
#include "platform/FontWarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace zelbar {

FontWarmUp::FontWarmUp() : m_thread([this] { run(); })
{
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::applicationReady(const QList<QFont> &faces)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_step != Step::Reading)
            return;
        m_faces = faces;
        m_step = Step::Ready;
    }
    m_changed.notify_all();
}

void FontWarmUp::wait()
{
    // Without its application the thread ends once the configuration is read.
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_step == Step::Reading)
            m_step = Step::Cancelled;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FontWarmUp::run()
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
    // Reading the configuration leaves much memory free in this thread's own heap,
    // which the GUI thread's allocations do not reuse: it goes back to the system.
    malloc_trim(0);
}

} // namespace zelbar
