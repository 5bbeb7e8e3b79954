// THintWindow: showing and hiding the application's hints.
#include "widgets/HintWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace zelbar {

// A tool tip window that never takes focus and lets mouse input pass through to what lies below.
THintWindow::THintWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void THintWindow::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The hook runs only on a real change, before the repaint is queued.
    CaptionChanged();
    update();
}

void THintWindow::ActivateHint(const QRect &rect, const QString &hint)
{
    setCaption(hint);
    setGeometry(rect);
    show();
}

void THintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(apphint::HintColor()));
    p.setPen(toQColor(cl::WindowFrame));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(toQColor(cl::InfoText));
    p.drawText(rect().adjusted(3, 2, -3, -2), Qt::TextWordWrap, m_caption);
}

namespace apphint {

namespace {

// Follows the hint now showing and hides it when it is over.
class HintTracker : public QObject {
public:
    HintTracker()
    {
        // The hide pause is one-shot: its timeout ends the hint through cancel.
        m_hideTimer.setSingleShot(true);
        QObject::connect(&m_hideTimer, &QTimer::timeout, [this] { cancel(); });
        // Filtering the application object lets the tracker see the events of every widget.
        qApp->installEventFilter(this);
    }

    HintWindowClass windowClass;
    bool showHints = true;
    TColor hintColor = cl::InfoBk;
    QPointer<THintWindow> window;
    QPointer<QWidget> control;
    bool showing = false;

    void makeWindow()
    {
        // Freeing first keeps at most one hint window. With no class or with hints off the window
        // stays null.
        freeWindow();
        if (windowClass && showHints)
            window = windowClass();
    }
    void freeWindow()
    {
        cancel();
        delete window.data();
        window = nullptr;
    }
    void cancel()
    {
        m_hideTimer.stop();
        // cancel hides the window but keeps it for the next hint; only freeWindow deletes it.
        showing = false;
        control = nullptr;
        if (window)
            window->hide();
    }
    void started(QWidget *shownFor, int hidePause)
    {
        control = shownFor;
        // showing is true only if ActivateHint left the window visible. A hidePause of 0 or less
        // starts no timer, so the hint lasts until an event ends it.
        showing = window && window->isVisible();
        if (showing && hidePause > 0)
            m_hideTimer.start(hidePause);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter never swallows an event: it always returns false and only watches.
        if (!showing)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::ApplicationDeactivate:
            cancel();
            break;
        case QEvent::MouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            // Moving off the control, or the control having been destroyed (the QPointer is null),
            // ends the hint.
            if (!control || !overControl(move->globalPosition().toPoint()))
                cancel();
            break;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            // Leave and Hide arrive for every widget, so they end the hint only when they are the
            // control's own.
            if (watched == control)
                cancel();
            break;
        default:
            break;
        }
        // A last check for a hint whose window was hidden or whose control was deleted by other
        // means.
        if (showing && (!control || !window || !window->isVisible()))
            cancel();
        return false;
    }

private:
    bool overControl(const QPoint &global) const
    {
        // The control's rectangle is turned into screen coordinates to match the pointer's global
        // position.
        return control->isVisible() &&
               QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(global);
    }

    QTimer m_hideTimer;
};

HintTracker *tracker()
{
    // The tracker lives as long as the application object.
    static QPointer<HintTracker> instance;
    // The tracker is made on first use once an application exists. As a child of qApp it dies with
    // it, and the QPointer then reads null, so callers fall back to their defaults.
    if (!instance && qApp) {
        instance = new HintTracker;
        instance->setParent(qApp);
    }
    return instance;
}

} // namespace

void SetHintWindowClass(HintWindowClass windowClass)
{
    if (HintTracker *t = tracker())
        t->windowClass = std::move(windowClass);
}

const HintWindowClass &GetHintWindowClass()
{
    static const HintWindowClass none;
    HintTracker *t = tracker();
    return t ? t->windowClass : none;
}

bool ShowHint()
{
    HintTracker *t = tracker();
    // Without an application object, hints report as on.
    return !t || t->showHints;
}

void SetShowHint(bool show)
{
    HintTracker *t = tracker();
    if (!t || t->showHints == show)
        return;
    t->showHints = show;
    if (show)
        t->makeWindow();
    else
        t->freeWindow();
}

TColor HintColor()
{
    HintTracker *t = tracker();
    return t ? t->hintColor : cl::InfoBk;
}

void SetHintColor(TColor color)
{
    if (HintTracker *t = tracker())
        t->hintColor = color;
}

THintWindow *HintWindow()
{
    HintTracker *t = tracker();
    return t ? t->window.data() : nullptr;
}

void CancelHint()
{
    if (HintTracker *t = tracker())
        t->cancel();
}

QWidget *HintControl()
{
    HintTracker *t = tracker();
    return t && t->showing ? t->control.data() : nullptr;
}

bool ShowControlHint(QWidget *control, const QPoint &cursor, const QString &text, int hidePause)
{
    HintTracker *t = tracker();
    // Without a class the answer is false, so the caller shows the plain tool tip instead.
    if (!t || !t->windowClass)
        return false;
    if (!t->showHints)
        return true;
    // The window is made here when it is missing, e.g. when the class was set while hints were
    // already on; a class that returns no window yields true with nothing shown.
    if (!t->window)
        t->makeWindow();
    if (!t->window)
        return true;
    // A hint already showing for this control with this text stays where it is.
    if (t->showing && t->control == control && t->window->isVisible() &&
        t->window->Caption() == text)
        return true;
    t->cancel();
    const QFontMetrics metrics(t->window->font());
    // Text wraps at 300 pixels. The extra 6 and 4 pixels cover the 3- and 2-pixel insets that
    // paintEvent leaves on each side, and the window sits 16 pixels below the pointer.
    QRect rect = metrics.boundingRect(QRect(0, 0, 300, 10000), Qt::TextWordWrap, text);
    rect.adjust(0, 0, 6, 4);
    rect.moveTopLeft(cursor + QPoint(0, 16));
    t->window->ActivateHint(rect, text);
    // started runs after ActivateHint so it can read whether the window really became visible.
    t->started(control, hidePause);
    return true;
}

} // namespace apphint

} // namespace zelbar
