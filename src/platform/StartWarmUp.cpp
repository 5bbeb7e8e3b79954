// StartWarmUp: the font configuration read and the font database filled beside the
// start-up.
#include "platform/StartWarmUp.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <utility>

namespace zelbar {

StartWarmUp::StartWarmUp() : m_fonts([this] { readFonts(); })
{
}

StartWarmUp::~StartWarmUp()
{
    wait();
}

void StartWarmUp::applicationReady(const QList<QFont> &faces, std::function<QImage()> draw)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_step != Step::Reading; });
        if (m_step != Step::Read)
            return;
    }
    // The first caption would start it a moment later: here no thread of the
    // warm-up allocates while the bus library may fork.
    (void)QAccessible::isActive();
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_faces = faces;
        m_draw = std::move(draw);
        m_step = Step::Ready;
    }
    m_changed.notify_all();
}

QImage StartWarmUp::picture()
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_step != Step::Ready)
        return QImage();
    m_changed.wait(hold, [this] { return m_pictureDone; });
    return std::exchange(m_picture, QImage());
}

void StartWarmUp::wait()
{
    // Without its application the thread ends once the configuration is read.
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_step == Step::Reading || m_step == Step::Read)
            m_step = Step::Cancelled;
    }
    m_changed.notify_all();
    if (m_fonts.joinable())
        m_fonts.join();
}

void StartWarmUp::readFonts()
{
    // The configuration files and the cache of the installed faces: the larger part,
    // and one the toolkit's own first use then finds done.
    FcInit();
    QList<QFont> faces;
    std::function<QImage()> draw;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_step == Step::Reading)
            m_step = Step::Read;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_step == Step::Ready || m_step == Step::Cancelled; });
        if (m_step == Step::Cancelled)
            return;
        faces = m_faces;
        draw = std::move(m_draw);
    }
    QFontDatabase::families();
    {
        QImage drawn = draw ? draw() : QImage();
        const std::lock_guard<std::mutex> hold(m_lock);
        m_picture = std::move(drawn);
        m_pictureDone = true;
    }
    m_changed.notify_all();
    // A face's first use also sorts every installed face into its fallback list, which
    // the database keeps for every thread; the face opened for it here is this thread's.
    for (const QFont &face : std::as_const(faces))
        (void)QFontMetrics(face).height();
}

} // namespace zelbar
