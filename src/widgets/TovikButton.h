#pragma once
// TTovikButton1: a bitmap button, a bevelled face with a Caption in FontColor (and a
// Glyph left of it when one is set). Pressed it looks sunken; disabled it takes no
// clicks. A left click runs OnClick.
#include "widgets/PressButton.h"

#include <QPixmap>

namespace zelbar {

class TTovikButton1 : public PressButton {
    Q_OBJECT
public:
    explicit TTovikButton1(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    QPixmap Glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_caption;
    TColor m_fontColor = cl::BtnText;
    TColor m_color = cl::Gray;
    QPixmap m_glyph;
};

} // namespace zelbar
