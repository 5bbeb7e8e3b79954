#include "components/FountainFill.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zelbar {

TFountainFill::TFountainFill(QWidget *parent) : TMouseControl(parent)
{
    resize(50, 50);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TFountainFill::~TFountainFill() = default;

void TFountainFill::changed(bool dropPalette)
{
    if (dropPalette)
        FreePalette();
    repaint();
}

void TFountainFill::SetFromColor(TColor value)
{
    if (value == m_fromColor)
        return;
    m_fromColor = value;
    changed(true);
}

void TFountainFill::SetSteps(int value)
{
    value = std::clamp(value, 1, 255);
    if (value == m_steps)
        return;
    m_steps = value;
    changed(true);
}

void TFountainFill::SetStyle(TFountainStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    changed(false);
}

void TFountainFill::SetToColor(TColor value)
{
    if (value == m_toColor)
        return;
    m_toColor = value;
    changed(true);
}

void TFountainFill::SetUsePalette(bool value)
{
    if (value == m_usePalette)
        return;
    m_usePalette = value;
    changed(true);
}

void TFountainFill::paintEvent(QPaintEvent *)
{
    if (m_usePalette && !m_palette)
        m_palette = CreateGradientPalette(m_fromColor, m_toColor, m_steps);
    QPainter painter(this);
    TCanvas canvas(painter);
    DrawGradient(canvas, m_fromColor, m_toColor, m_drawOnScreen,
                 m_usePalette ? m_palette.get() : nullptr, width(), height(), m_style, m_steps);
}

void TFountainFill::contextMenuEvent(QContextMenuEvent *event)
{
    if (!PopupMenu) {
        event->ignore();
        return;
    }
    PopupMenu->popup(event->globalPos());
}

} // namespace zelbar
