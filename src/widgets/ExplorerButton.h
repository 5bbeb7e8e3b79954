#pragma once
// TExplorerButton: a flat button in the style of a file browser's toolbar. At rest it
// shows its Caption in UnselectedFontColor and no frame; while the pointer is over it
// the caption takes the font colour (FontColor) and a raised frame shows, sunken
// while pressed. An Icon, when set, is drawn instead of (or left of) the caption:
// alone it fills the button within its frame, beside a caption it is as high as the
// button. It is drawn in the Active mode while the pointer is over the button and
// Disabled when the button is. A left click runs OnClick; the hint is the widget's tool tip.
#include "widgets/PressButton.h"

#include <QIcon>

namespace zelbar {

class TExplorerButton : public PressButton {
    Q_OBJECT
public:
    explicit TExplorerButton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    TColor UnselectedFontColor() const { return m_unselectedFontColor; }
    void setUnselectedFontColor(TColor color);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // Whether the pointer is over the button (its "selected" look).
    bool Selected() const { return m_hover; }
    // The colour the caption is drawn in now.
    TColor CurrentFontColor() const { return m_hover ? m_fontColor : m_unselectedFontColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_caption;
    QIcon m_icon;
    TColor m_fontColor = cl::BtnText;
    TColor m_unselectedFontColor = cl::BtnText;
    TColor m_color = cl::BtnFace;
    bool m_transparent = true;
    bool m_hover = false;
};

} // namespace zelbar
