#pragma once
// TSecretPanel: a panel whose Lines scroll upwards through it, one pixel every
// Interval ms while Active. Cycled starts the text again from below once its last
// line has left the top; without it the scrolling stops there (Active goes off).
// While not active the panel shows the lines standing from its top. Color is the
// background, FontColor the text; TextStyle raised draws each line with a light
// edge. Lines are centred by default (Alignment). A left click runs OnClick.
#include "widgets/ControlEvents.h"

#include <QStringList>
#include <QWidget>

class QTimer;

namespace zelbar {

enum TPanelTextStyle { bvNone, bvRaised, bvLowered };

class TSecretPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSecretPanel(QWidget *parent = nullptr);

    QStringList Lines() const { return m_lines; }
    void setLines(const QStringList &lines);
    void AddLine(const QString &line);
    bool Active() const { return m_active; }
    void setActive(bool active);
    bool Cycled() const { return m_cycled; }
    void setCycled(bool cycled) { m_cycled = cycled; }
    int Interval() const;
    void setInterval(int ms);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    TPanelTextStyle TextStyle() const { return m_style; }
    void setTextStyle(TPanelTextStyle style);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

    // The text's offset from the panel's top in pixels (negative once it scrolled up).
    int ScrollPosition() const { return m_offset; }
    // One step of the scrolling (the timer does this).
    void Step();

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int textHeight() const;

    QStringList m_lines;
    bool m_active = false;
    bool m_cycled = false;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    TPanelTextStyle m_style = bvNone;
    TColor m_color = cl::BtnFace;
    TColor m_fontColor = cl::WindowText;
    int m_offset = 0;
    QTimer *m_timer;
};

} // namespace zelbar
