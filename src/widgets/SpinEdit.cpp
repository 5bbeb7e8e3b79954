// TSpinEdit: the number edit and its up and down buttons.
#include "widgets/SpinEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zelbar {

TSpinEdit::TSpinEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(new QToolButton(this)),
      m_down(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The edit takes all the spare width, and the two 15 pixel buttons share its height.
    row->addWidget(m_edit, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (QToolButton *button : {m_up, m_down}) {
        button->setArrowType(button == m_up ? Qt::UpArrow : Qt::DownArrow);
        // Holding a button repeats its click, so each repeat runs one more UpClick or DownClick.
        button->setAutoRepeat(true);
        // The buttons take no focus, so the keyboard stays in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedWidth(15);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        buttons->addWidget(button);
    }
    row->addLayout(buttons);
    m_edit->setText(QStringLiteral("0"));
    // The filter lets the arrow keys in the edit act as the buttons do.
    m_edit->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, &TSpinEdit::UpClick);
    connect(m_down, &QToolButton::clicked, this, &TSpinEdit::DownClick);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { fire(OnChange); });
    // Giving the spin edit focus moves the focus into the edit.
    setFocusProxy(m_edit);
}

int TSpinEdit::clamp(int value) const
{
    // A range given upside down keeps the minimum, as the value of an empty range.
    if (m_max < m_min)
        return m_min;
    return std::clamp(value, m_min, m_max);
}

void TSpinEdit::setMinValue(int value)
{
    // Changing the range does not touch the text shown; the new range applies when the value is
    // next read or set.
    m_min = value;
}

void TSpinEdit::setMaxValue(int value)
{
    m_max = value;
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int value = m_edit->text().trimmed().toInt(&ok);
    // Text that is not a whole number, empty text included, reads as the minimum. Numbers outside
    // the range are clamped: with 0..10, " 25" reads as 10.
    return ok ? clamp(value) : m_min;
}

void TSpinEdit::setValue(int value)
{
    m_edit->setText(QString::number(clamp(value)));
}

QString TSpinEdit::Text() const
{
    return m_edit->text();
}

void TSpinEdit::setText(const QString &text)
{
    // The text is not checked here; non-numeric text later reads as the minimum.
    m_edit->setText(text);
}

int TSpinEdit::MaxLength() const
{
    const int length = m_edit->maxLength();
    // 32767 is QLineEdit's default length, taken here as no limit: setMaxLength(0) stores 32767,
    // and this then reports 0.
    return length == 32767 ? 0 : length;
}

void TSpinEdit::setMaxLength(int length)
{
    m_edit->setMaxLength(length > 0 ? length : 32767);
}

void TSpinEdit::setEditorEnabled(bool enabled)
{
    m_editorEnabled = enabled;
    // Read-only only stops typing; the buttons and arrow keys still change the value.
    m_edit->setReadOnly(!enabled);
}

void TSpinEdit::UpClick()
{
    // Works from the value as read and clamped: with 0..10, an increment of 3 and a value of 9,
    // the result is 12, clamped to 10.
    if (isEnabled())
        setValue(Value() + m_increment);
}

void TSpinEdit::DownClick()
{
    if (isEnabled())
        setValue(Value() - m_increment);
}

void TSpinEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_edit->setFont(font());
    QWidget::changeEvent(event);
}

bool TSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys in the edit act as the buttons do.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up) {
            UpClick();
            // Returning true uses up the key, so the edit does not handle it itself.
            return true;
        }
        if (key == Qt::Key_Down) {
            DownClick();
            return true;
        }
    }
    // All other events, and all keys except Up and Down, go on to the edit.
    return QWidget::eventFilter(watched, event);
}

} // namespace zelbar
