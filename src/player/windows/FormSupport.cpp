// The helpers that every player window shares: dropped file names and the key
// preview.
#include "player/windows/FormSupport.h"

#include "platform/LocalFiles.h"

#include "platform/VirtualKey.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

namespace zelbar {

QStringList droppedFileNames(const QMimeData *data)
{
    return localFilesOf(data->urls());
}

int previewedKey(QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return 0;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window)
        return 0;
    auto *key = static_cast<QKeyEvent *>(event);
    // The key a handler ran for goes on to the parents of its receiver once the
    // handler is done; the handler (a modal window among them) may have moved the
    // focus to one of those parents meanwhile, which must not count the key again.
    static const QKeyEvent *counted = nullptr;
    static QPointer<QWidget> countedAt;
    static ulong countedTime = 0;
    if (key == counted && key->timestamp() == countedTime && countedAt && widget != countedAt &&
        widget->isAncestorOf(countedAt))
        return 0;
    QWidget *first = window->focusWidget() ? window->focusWidget() : window;
    if (widget != first || key->isAutoRepeat())
        return 0;
    counted = key;
    countedAt = widget;
    countedTime = key->timestamp();
    return virtualKey(*key);
}

int randomIndex(int n)
{
    QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()) ^
                               QRandomGenerator::system()->generate());
    return static_cast<int>(generator.bounded(n));
}

} // namespace zelbar
