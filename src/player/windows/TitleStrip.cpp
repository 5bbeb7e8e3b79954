// The title strip of the borderless add-files, statistics and equalizer windows.
#include "player/windows/TitleStrip.h"

#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "widgets/TransparentButton.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace zelbar {

namespace {

constexpr int CloseSize = 12;
constexpr int CloseRight = 4; // from the strip's right end to the button's
constexpr int TitleLeft = 8;

} // namespace

TitleStrip::TitleStrip(QWidget *window, TFountainFill *gradient, const QString &title, const QFont &font,
                       std::function<void()> closeHandler)
    : QObject(window), m_window(window), m_gradient(gradient)
{
    m_title = new TCoolLabel(gradient);
    m_title->SetTransparent(true);
    // The title takes the size of its text when the window first shows (eventFilter):
    // the windows are made hidden at start, and measuring the text would open the
    // font first.
    m_title->SetAutoSize(false);
    m_title->SetFont(font);
    m_title->SetCaption(title);
    m_title->move(TitleLeft, 0);
    m_close = new TTransparentButton(gradient);
    m_close->setCaption(QStringLiteral("X"));
    m_close->setFrame(frNone);
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->OnClick = std::move(closeHandler);
    placeCloseButton();
    gradient->installEventFilter(this);
    m_title->installEventFilter(this);
}

void TitleStrip::DragBy(QWidget *handle)
{
    handle->installEventFilter(this);
}

void TitleStrip::MouseMove(bool leftHeld, QPoint global)
{
    if (leftHeld && m_grabbed)
        m_window->move(global - m_grab);
}

void TitleStrip::placeTitle()
{
    m_title->move(TitleLeft, std::max(0, (m_gradient->height() - m_title->height()) / 2));
}

void TitleStrip::placeCloseButton()
{
    m_close->setGeometry(m_gradient->width() - CloseSize - CloseRight, (m_gradient->height() - CloseSize) / 2,
                         CloseSize, CloseSize);
}

bool TitleStrip::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_gradient && type == QEvent::Show && !m_title->AutoSize()) {
        m_title->SetAutoSize(true);
        placeTitle();
        return false;
    }
    if (watched == m_gradient && type == QEvent::Resize) {
        placeCloseButton();
        placeTitle();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The window sees its own presses and those its controls pass on; only a
        // press on no control (its background) takes it.
        if (watched == m_window && m_window->childAt(mouse->position().toPoint()))
            return false;
        m_grabbed = true;
        m_grab = global - m_window->pos();
    } else if (type == QEvent::MouseMove) {
        MouseMove(mouse->buttons() & Qt::LeftButton, global);
    } else if (mouse->button() == Qt::LeftButton) {
        m_grabbed = false;
    }
    return false;
}

} // namespace zelbar
