#pragma once
// TTransparentButton: a button that paints no background of its own, so the picture
// behind it shows through. It shows its Glyph, or its Caption when it has none.
//
// The glyph picture holds NumGlyphs images side by side, in the order: up, disabled,
// pressed, and a fourth that is carried but never shown. Missing images fall back to
// the first one. Down is a state the owner sets (for toggles); the button does not
// flip it itself. A button held down shows the pressed image, as while the mouse
// holds it: skins made for this player leave the fourth image as they please, often
// blank, and a toggle that is on at every start (Loop) must still show. Within each
// image the colour of its bottom-left pixel is drawn transparent, so that the picture
// behind the button shows around the glyph's drawing.
//
// Without a glyph picture a GlyphIcon, when set, is drawn instead, filling the button
// within its frame, in the icon mode of the glyph state: Normal up, Disabled
// disabled, Active pressed and held down (with the state On while held down). Being
// drawn at the screen's pixel ratio, it stays crisp where a glyph picture is scaled.
//
// A caption shows where there is no glyph: in the button's font when it fits, else
// smaller, or turned up a button taller than wide, or, when nothing fits, as much of
// it as fits from its start.
//
// A left click (press and release over the button) runs OnClick; OnMouseDown,
// OnMouseMove and OnMouseUp report every button and move. A Movable button follows
// the pointer while the left button is held on it (its left and top change by the
// pointer's movement), as the layout window's placeholders do.
//
// The frame: none, regular (raised), light (thin) or mono (one dark line).
#include "widgets/ControlEvents.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <array>

class QPainter;

namespace zelbar {

enum TButtonFrame { frNone, frRegular, frLight, frMono };

class TTransparentButton : public QWidget {
    Q_OBJECT
public:
    explicit TTransparentButton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QPixmap Glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    // Loads the glyph from a bitmap file (ReadBitmapFile); throws ClassLibError when
    // the file is no usable bitmap. Returns false (glyph unchanged) when the file does
    // not exist.
    bool LoadGlyph(const QString &path);
    QIcon GlyphIcon() const { return m_glyphIcon; }
    void setGlyphIcon(const QIcon &icon);
    int NumGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int count);
    bool Down() const { return m_down; }
    void setDown(bool down);
    TButtonFrame Frame() const { return m_frame; }
    void setFrame(TButtonFrame frame);
    bool Movable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

    // A click as the mouse gives it (also for tests and for the windows' keys).
    void Click();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Image `index` of the glyph as it is drawn (its background colour transparent).
    QPixmap glyphImage(int index) const;
    void paintCaption(QPainter &painter, QPoint shift) const;

    QString m_caption;
    QPixmap m_glyph;
    mutable std::array<QPixmap, 3> m_images; // glyphImage's results, made when first drawn
    QIcon m_glyphIcon;
    int m_numGlyphs = 1;
    bool m_down = false;
    bool m_pressed = false;
    TButtonFrame m_frame = frRegular;
    bool m_movable = false;
    TColor m_fontColor = cl::BtnText;
    QPoint m_grab; // where the left button took a movable button, in parent coordinates
};

} // namespace zelbar
