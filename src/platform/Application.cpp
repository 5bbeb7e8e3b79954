#include "Application.h"

#include "ClassLibError.h"
#include "DialogHook.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace zelbar {

ZelbarApplication::ZelbarApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZelbarApplication::notify(QObject *receiver, QEvent *event)
{
    // The handler that raised is over; its event counts as not handled and the
    // event loop goes on with the next one.
    try {
        return QApplication::notify(receiver, event);
    } catch (const ClassLibError &error) {
        showError(error.message());
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void ZelbarApplication::showError(const QString &message)
{
    const QString title = QGuiApplication::applicationDisplayName();
    if (dialogs::ask({QStringLiteral("ErrorBox"), title, message, QVariant()}))
        return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
    box.exec();
}

void preferX11Platform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Under Wayland the X11 server is XWayland; Wayland stays as the fallback for a
    // machine without the X11 platform plugin.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

} // namespace zelbar
