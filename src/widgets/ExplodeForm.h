#pragma once
// TExplodeForm: the show and hide animation of one window. ShowType says when it runs:
// stAlways at showing and at closing, stShow at showing only, stHide at closing only,
// stNever not at all. The animation is a short fade of the window's opacity, over a
// time that grows with Steps (at most half a second); it never delays the program:
// a showing returns at once and the window fades in; at a hiding or closing the
// window is hidden at once and a picture of it fades out where it stood.
#include <QObject>

class QPropertyAnimation;
class QWidget;

namespace zelbar {

enum TShowType { stNever, stAlways, stShow, stHide };

class TExplodeForm : public QObject {
    Q_OBJECT
public:
    explicit TExplodeForm(QWidget *form);

    TShowType ShowType() const { return m_showType; }
    void setShowType(TShowType type) { m_showType = type; }
    int Steps() const { return m_steps; }
    void setSteps(int steps) { m_steps = steps; }

    // Whether the last showing or closing of the window ran the animation.
    bool LastAnimated() const { return m_lastAnimated; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int duration() const;
    void fadeOutCopy();

    QWidget *m_form;
    TShowType m_showType = stAlways;
    int m_steps = 50;
    bool m_lastAnimated = false;
    QPropertyAnimation *m_animation;
};

} // namespace zelbar
