// TAppEvents: the hint timing of the application while one exists.
#include "widgets/AppEvents.h"

#include "widgets/HintWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace zelbar {

namespace {

// The wait before a tooltip shows is a hint of the style; this style answers with
// the pause of the one hint timing of the program.
class HintStyle : public QProxyStyle {
public:
    int pause = 500;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

HintStyle *hintStyle()
{
    auto *style = dynamic_cast<HintStyle *>(QApplication::style());
    if (!style) {
        style = new HintStyle; // the application owns its style
        QApplication::setStyle(style);
    }
    return style;
}

} // namespace

TAppEvents::TAppEvents(QObject *owner) : QObject(owner)
{
    if (qApp)
        qApp->installEventFilter(this);
    // Windows polished before the hint timing existed get the rule as well.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *window : QApplication::topLevelWidgets())
            window->setAttribute(Qt::WA_AlwaysShowToolTips);
    setHintPause(m_pause);
}

TAppEvents::~TAppEvents()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TAppEvents::setHintPause(int ms)
{
    m_pause = ms;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        hintStyle()->pause = ms;
}

bool TAppEvents::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Polish:
        // The window system's rule shows tooltips over the active window only.
        if (widget->isWindow())
            widget->setAttribute(Qt::WA_AlwaysShowToolTips);
        break;
    case QEvent::ToolTip: {
        const QString text = widget->toolTip();
        if (text.isEmpty())
            break;
        const auto *help = static_cast<QHelpEvent *>(event);
        if (!apphint::ShowHint())
            return true;
        // The application's hint window class, when one is set, shows the hint.
        if (apphint::ShowControlHint(widget, help->globalPos(), text, m_hidePause))
            return true;
        QToolTip::showText(help->globalPos(), text, widget, QRect(), m_hidePause);
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace zelbar
