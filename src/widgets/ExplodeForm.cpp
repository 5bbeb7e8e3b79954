// TExplodeForm: the show and hide animation of a window.
#include "widgets/ExplodeForm.h"

#include <QEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace zelbar {

// The fade drives the form's windowOpacity property; the animation is owned by this object, and
// this object by the form, so both go away with the window.
TExplodeForm::TExplodeForm(QWidget *form)
    : QObject(form), m_form(form), m_animation(new QPropertyAnimation(form, "windowOpacity", this))
{
    // Filtering the form's own events catches its show and hide without subclassing the window.
    form->installEventFilter(this);
}

int TExplodeForm::duration() const
{
    // Steps times two milliseconds, held between 50 and 500: the default 50 steps gives 100 ms, 10
    // steps still gives 50 ms, and 400 steps is cut to 500 ms.
    return std::clamp(m_steps * 2, 50, 500);
}

void TExplodeForm::fadeOutCopy()
{
    // The window itself hides at once, so the program sees it hidden; a picture of
    // it fades out in its place and goes away by itself.
    auto *ghost = new QLabel(nullptr, Qt::FramelessWindowHint | Qt::Tool |
                                          Qt::WindowStaysOnTopHint |
                                          Qt::WindowTransparentForInput);
    // The picture deletes itself once closed, and shows without taking focus from other windows.
    ghost->setAttribute(Qt::WA_DeleteOnClose);
    ghost->setAttribute(Qt::WA_ShowWithoutActivating);
    ghost->setPixmap(m_form->grab());
    ghost->setGeometry(m_form->geometry());
    // A shaped window's mask is copied, so the picture keeps the window's outline.
    if (!m_form->mask().isEmpty())
        ghost->setMask(m_form->mask());
    ghost->show();
    // The fade is a child of the picture, so it is deleted along with it.
    auto *fade = new QPropertyAnimation(ghost, "windowOpacity", ghost);
    fade->setDuration(duration());
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, ghost, &QWidget::close);
    fade->start();
}

bool TExplodeForm::eventFilter(QObject *watched, QEvent *event)
{
    // Spontaneous events come from the window system and pass through unanimated; only the
    // program's own show and hide calls can animate.
    if (watched != m_form || event->spontaneous())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        m_lastAnimated = m_showType == stAlways || m_showType == stShow;
        // Stopping first makes a new showing restart its fade from zero instead of going on with
        // an older one.
        m_animation->stop();
        if (m_lastAnimated) {
            m_animation->setDuration(duration());
            m_animation->setStartValue(0.0);
            m_animation->setEndValue(1.0);
            m_animation->start();
        } else {
            // Full opacity is restored so that an earlier, cut-off fade does not leave the window
            // partly transparent.
            m_form->setWindowOpacity(1.0);
        }
    } else if (event->type() == QEvent::Hide) {
        m_lastAnimated = m_showType == stAlways || m_showType == stHide;
        m_animation->stop();
        // Any fade-in still running is stopped and the window is set back to full opacity, so its
        // next showing starts clean.
        m_form->setWindowOpacity(1.0);
        if (m_lastAnimated)
            fadeOutCopy();
    }
    // The event is always passed on, never swallowed.
    return QObject::eventFilter(watched, event);
}

} // namespace zelbar
