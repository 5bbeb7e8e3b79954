#include "widgets/ExplodeForm.h"

#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace zelbar {

TExplodeForm::TExplodeForm(QWidget *form)
    : QObject(form), m_form(form), m_animation(new QPropertyAnimation(form, "windowOpacity", this))
{
    form->installEventFilter(this);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_closing) {
            m_closing = false;
            m_form->hide();
            m_form->setWindowOpacity(1.0);
        }
    });
}

int TExplodeForm::duration() const
{
    return std::clamp(m_steps * 2, 50, 500);
}

bool TExplodeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !m_closing) {
        m_lastAnimated = m_showType == stAlways || m_showType == stShow;
        if (m_lastAnimated) {
            m_animation->stop();
            m_animation->setDuration(duration());
            m_animation->setStartValue(0.0);
            m_animation->setEndValue(1.0);
            m_animation->start();
        }
    } else if (event->type() == QEvent::Close && !m_closing) {
        m_lastAnimated = m_showType == stAlways || m_showType == stHide;
        if (m_lastAnimated && m_form->isVisible()) {
            // The window stays until the fade has run, then hides; the close is
            // refused now so that it does not vanish at once.
            event->ignore();
            m_closing = true;
            m_animation->stop();
            m_animation->setDuration(duration());
            m_animation->setStartValue(m_form->windowOpacity());
            m_animation->setEndValue(0.0);
            m_animation->start();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelbar
