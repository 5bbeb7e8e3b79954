#pragma once
// The layout window stays above all other windows, but never above the editor's own.
// While one of them shows (the Save Skin dialog, the about box, the test window, a file
// or colour dialog, an error box), the layout window is an ordinary window, so that
// the one shown last lies on top; once the last of them has gone, the layout window
// stays on top again.
#include <QObject>
#include <QPointer>

class QWidget;

namespace zelbar::drapel {

class LayoutStacking : public QObject {
public:
    // Watches every window of the program; lives as long as the layout window.
    LayoutStacking(QWidget *layout, QWidget *main);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOwnWindow(const QWidget *window) const;
    void restack();

    QPointer<QWidget> m_layout;
    QPointer<QWidget> m_main;
};

} // namespace zelbar::drapel
