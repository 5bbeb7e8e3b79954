#pragma once
// TShakeBtn: a push button that jiggles while the pointer rests on it (it moves one
// pixel back and forth around its place and returns to it when the pointer leaves).
// It acts only through OnClick.
#include "widgets/ControlEvents.h"

#include <QPushButton>

class QTimer;

namespace zelbar {

class TShakeBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TShakeBtn(QWidget *parent = nullptr);
    explicit TShakeBtn(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Shaking() const;

    TNotifyEvent OnClick;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void shake();
    void stopShaking();

    QTimer *m_timer;
    QPoint m_home;
    int m_phase = 0;
};

} // namespace zelbar
