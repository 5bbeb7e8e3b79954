#pragma once
// TKTop: keeps its owner window above all other windows, or not. Every write of KTop
// (also of the value it already has) sets or clears the owner's stay-on-top flag,
// without moving, resizing or activating it; a visible owner stays visible. A shown
// window that a window manager manages is also put into (or out of) the manager's
// band above the others at every write, since the manager may have changed that
// state behind the toolkit's back. An owner
// that is no top-level window only has the value stored. A new switch starts on
// (the windows then write their own value), and the switch turns itself off when it
// goes while its owner window is still there. The owner keeps its native window: the
// stacking of the existing window changes (a new one would blink under a window
// manager and lose the place the window manager gave it).
#include <QObject>
#include <QPointer>

class QWidget;

namespace zelbar {

// Sets or clears the window's stay-on-top flag on its existing native window.
void setStaysOnTop(QWidget *window, bool onTop);

class TKTop : public QObject {
    Q_OBJECT
public:
    explicit TKTop(QObject *owner = nullptr);
    ~TKTop() override;

    bool KTop() const { return m_kTop; }
    void SetKTop(bool value);

private:
    bool m_kTop = false;
    QPointer<QWidget> m_window; // the owner when it is a top-level window
};

} // namespace zelbar
