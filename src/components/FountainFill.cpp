// TFountainFill: drawing its gradient once into a kept image and painting from it.
#include "components/FountainFill.h"

#include "widgets/PopupMenu.h"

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
    m_gradient = QImage();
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

TFountainFill::GradientKey TFountainFill::gradientKey() const
{
    GradientKey key;
    key.size = size();
    key.devicePixelRatio = devicePixelRatioF();
    key.style = m_style;
    key.steps = m_steps;
    key.fromColor = m_fromColor;
    key.toColor = m_toColor;
    key.fromRGB = ColorToRGB(m_fromColor);
    key.toRGB = ColorToRGB(m_toColor);
    key.usePalette = m_usePalette;
    return key;
}

void TFountainFill::paintEvent(QPaintEvent *event)
{
    if (m_usePalette && !m_palette)
        m_palette = CreateGradientPalette(m_fromColor, m_toColor, m_steps);
    const TGradientPalette *palette = m_usePalette ? m_palette.get() : nullptr;
    QPainter painter(this);
    TCanvas canvas(painter);
    if (m_drawOnScreen) {
        DrawGradient(canvas, m_fromColor, m_toColor, true, palette, width(), height(), m_style,
                     m_steps);
        return;
    }
    const GradientKey key = gradientKey();
    if (m_gradient.isNull() || key != m_gradientKey) {
        m_gradient = GradientImage(m_fromColor, m_toColor, palette, width(), height(), m_style,
                                   m_steps);
        m_gradientKey = key;
    }
    if (m_gradient.isNull())
        return;
    SelectCanvasPalette(canvas, palette);
    if (key.devicePixelRatio != 1.0) {
        // Scaled to the device: the whole image, as the unscaled bitmap is drawn, so
        // that every device pixel samples the same image pixel.
        DrawGradientImage(canvas, m_gradient);
        return;
    }
    // One rectangle of the area at a time, each as the clip: under a clip of several
    // rectangles Qt's raster engine copies an image span by span, in thread-pool tasks
    // once it is tall, where under one rectangle it is a plain copy of rows.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &area : event->region()) {
        painter.setClipRect(area);
        painter.drawImage(area.topLeft(), m_gradient, area);
    }
}

void TFountainFill::contextMenuEvent(QContextMenuEvent *event)
{
    if (!PopupMenu) {
        event->ignore();
        return;
    }
    PopupMenuAt(PopupMenu, event->globalPos());
}

} // namespace zelbar
