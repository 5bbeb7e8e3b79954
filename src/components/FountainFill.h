#pragma once
// TFountainFill: a control that fills its rectangle with a colour gradient between
// FromColor and ToColor, in horizontal bands, vertical bands or concentric circles
// (DrawHelpers). The player's windows use it as their background and as the frame of
// their borderless windows, so it also passes on mouse, drag and drop events and
// shows a pop-up menu.
//
// The colour and step writers drop the cached gradient palette and repaint at once
// when the value changes; Style repaints and keeps the palette (the band colours do
// not depend on it); DrawOnScreen only takes effect at the next paint. The control is
// opaque: it paints every pixel of its rectangle and nothing is erased first.
//
// Off screen, the gradient is drawn once into an image and kept for as long as the
// size, the style, the step count, the colours (system colours as they currently
// resolve) and the device pixel ratio stay the same; every writer's change drops it.
// A paint then copies only the area it has to from that image: the bar repaints parts
// of its background many times a second while a song plays. The image keeps the
// 32-bit format of the off-screen bitmap (a pixmap could take a screen's lower depth),
// so that the pixels stay those of a gradient drawn afresh.
#include "components/DrawHelpers.h"
#include "components/MouseControl.h"
#include "widgets/ControlEvents.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QMenu;
class QMimeData;

namespace zelbar {

// Something dragged over the control: what it carries and where it is; the handler
// clears accept to refuse it (it starts true).
using TDragOverEvent = std::function<void(const QMimeData *data, int x, int y, bool &accept)>;
// Something dropped on the control.
using TDragDropEvent = std::function<void(const QMimeData *data, int x, int y)>;

class TFountainFill : public TMouseControl {
    Q_OBJECT
public:
    explicit TFountainFill(QWidget *parent = nullptr);
    ~TFountainFill() override;

    bool DrawOnScreen() const { return m_drawOnScreen; }
    void SetDrawOnScreen(bool value) { m_drawOnScreen = value; }
    TColor FromColor() const { return m_fromColor; }
    void SetFromColor(TColor value);
    // 1 to 255: lower values become 1, higher ones 255.
    int Steps() const { return m_steps; }
    void SetSteps(int value);
    TFountainStyle Style() const { return m_style; }
    void SetStyle(TFountainStyle value);
    TColor ToColor() const { return m_toColor; }
    void SetToColor(TColor value);
    bool UsePalette() const { return m_usePalette; }
    void SetUsePalette(bool value);

    // The cached gradient palette, none until a paint with UsePalette builds it.
    const TGradientPalette *Palette() const { return m_palette.get(); }
    // Drops the cached palette; the next paint builds a new one.
    void FreePalette() { m_palette.reset(); }

    // Opened at the cursor by its alignment on a right click (or the menu key); none
    // by default.
    QPointer<QMenu> PopupMenu;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void changed(bool dropPalette);

    // What the pixels of the kept gradient image depend on.
    struct GradientKey {
        QSize size;
        qreal devicePixelRatio = 0;
        TFountainStyle style = fsHorizontal;
        int steps = 0;
        TColor fromColor = 0, toColor = 0;
        TColor fromRGB = 0, toRGB = 0;
        bool usePalette = false;
        bool operator==(const GradientKey &) const = default;
    };
    GradientKey gradientKey() const;

    bool m_drawOnScreen = false;
    TColor m_fromColor = cl::Aqua;
    int m_steps = 20;
    TFountainStyle m_style = fsHorizontal;
    TColor m_toColor = cl::Black;
    bool m_usePalette = true;
    TPalettePtr m_palette;
    QImage m_gradient;
    GradientKey m_gradientKey;
};

} // namespace zelbar
