#pragma once
// THintWindow and the application's hints: the part of the application object that
// shows a control's hint. The hint timing (TAppEvents) decides when a hint is due and
// hands it here; this module keeps the one hint window of the application, made from
// the current hint window class, and hides it again when the hint is over: after the
// hide pause, when the pointer leaves the control, at a mouse button, a key or the
// wheel, or when the control goes away.
//
// Without a hint window class the plain tool tip of the toolkit shows the hint.
// A class is a function that makes the window; setting the show-hints switch off
// frees the application's hint window, setting it on makes one from the current class
// (as the class library does, so a change of class takes effect by switching hints
// off and on again). GUI thread only.
#include "platform/WinColor.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zelbar {

class THintWindow : public QWidget {
    Q_OBJECT
public:
    explicit THintWindow(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Shows the hint. The rectangle is the one the application proposes (screen
    // coordinates, the text's size below the pointer); a hint window class may place
    // itself otherwise.
    virtual void ActivateHint(const QRect &rect, const QString &hint);

protected:
    // After the caption changed.
    virtual void CaptionChanged() {}
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

namespace apphint {

using HintWindowClass = std::function<THintWindow *()>;

// The class the application makes its hint window from; empty for the plain tool tip.
void SetHintWindowClass(HintWindowClass windowClass);
const HintWindowClass &GetHintWindowClass();

// The show-hints switch (on at start). Off: no hint shows and the hint window is
// freed; on: the hint window is made again from the current class.
bool ShowHint();
void SetShowHint(bool show);

// The colour of hint windows (clInfoBk at start).
TColor HintColor();
void SetHintColor(TColor color);

// The application's hint window, none for the plain tool tip or while hints are off.
THintWindow *HintWindow();

// Hides the hint now showing.
void CancelHint();

// Shows the hint of a control for the pointer at `cursor` (screen coordinates) for
// hidePause milliseconds. False when no hint window class is set (the caller shows
// the plain tool tip); true otherwise, also when hints are off.
bool ShowControlHint(QWidget *control, const QPoint &cursor, const QString &text, int hidePause);

// The control whose hint shows now, none when no hint shows.
QWidget *HintControl();

} // namespace apphint

} // namespace zelbar
