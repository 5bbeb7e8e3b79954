#pragma once
// TRxTrayIcon: the program's icon in the desktop's notification area.
//
// With Active on it shows Icon with Hint as its tool tip and PopupMenu on the right
// button (an Icon without a picture shows nothing until it is given one); a click runs OnClick and a double click OnDblClick. Animated on cycles the
// icon through Icons, one frame every Interval ms, starting from the first; Animated
// off shows Icon again. On a desktop without a notification area nothing shows and
// nothing fails: the properties, the animation's frame count and the events keep
// working as if it were there.
#include "widgets/ControlEvents.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;
class QTimer;

namespace zelbar {

class TRxTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TRxTrayIcon(QObject *parent = nullptr);
    ~TRxTrayIcon() override;

    QString Hint() const { return m_hint; }
    void setHint(const QString &hint);
    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    QList<QIcon> Icons() const { return m_icons; }
    void setIcons(const QList<QIcon> &icons);
    QMenu *PopupMenu() const { return m_menu; }
    void setPopupMenu(QMenu *menu);

    bool Active() const { return m_active; }
    void setActive(bool active);
    bool Animated() const { return m_animated; }
    void setAnimated(bool animated);
    int Interval() const;
    void setInterval(int ms);

    // The animation frame shown now (an index into Icons), or -1 while Icon shows.
    int FrameIndex() const { return m_frame; }
    // Shows the next animation frame (the animation's timer does this).
    void NextFrame();
    // Whether the desktop has a notification area to show the icon in.
    static bool Available();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    void makeAreaIcon();
    void showCurrent();
    void activated(QSystemTrayIcon::ActivationReason reason);

    QString m_hint;
    QIcon m_icon;
    QList<QIcon> m_icons;
    QMenu *m_menu = nullptr;
    bool m_active = false;
    bool m_animated = false;
    int m_frame = -1;
    QTimer *m_timer;
    // Made when the program first waits for events, and only where a notification
    // area exists.
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace zelbar
