// StartWarmUp: the font configuration read and the font database filled beside the
// start-up.
#include "platform/StartWarmUp.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <utility>

namespace zelbar {

StartWarmUp::StartWarmUp(const QList<QFont> &faces, std::function<QImage()> draw)
    : m_faces(faces), m_draw(std::move(draw))
{
    // The first caption would start it a moment later, beside the thread.
    (void)QAccessible::isActive();
    m_fonts = std::thread([this] { readFonts(); });
}

StartWarmUp::~StartWarmUp()
{
    wait();
}

QImage StartWarmUp::picture()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_drawn.wait(hold, [this] { return m_pictureDone; });
    return std::exchange(m_picture, QImage());
}

void StartWarmUp::wait()
{
    if (m_fonts.joinable())
        m_fonts.join();
}

void StartWarmUp::readFonts()
{
    {
        QImage drawn = m_draw ? m_draw() : QImage();
        const std::lock_guard<std::mutex> hold(m_lock);
        m_picture = std::move(drawn);
        m_pictureDone = true;
    }
    m_drawn.notify_all();
    // The configuration files and the cache of the installed faces: the larger part.
    FcInit();
    QFontDatabase::families();
    // A face's first use also sorts every installed face into its fallback list, which
    // the database keeps for every thread; the face opened for it here is this thread's.
    for (const QFont &face : std::as_const(m_faces))
        (void)QFontMetrics(face).height();
}

} // namespace zelbar
