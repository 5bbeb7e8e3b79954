// ZelbarApplication: the application object of both programs, its error box for failures
// and the windows' fonts.
#include "Application.h"

#include "ClassLibError.h"
#include "DialogHook.h"
#include "DialogPlacement.h"

#include <QMessageBox>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>

namespace zelbar {

ZelbarApplication::ZelbarApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installWindowsFonts();
    placeDialogs();
}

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

void ZelbarApplication::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const ClassLibError &error) {
        showError(error.message());
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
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

namespace {

const QString MsSansSerif = QStringLiteral("MS Sans Serif");

} // namespace

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void installWindowsFonts()
{
    // Liberation Sans has Arial's advance widths and heights. "MS Sans Serif" at 8
    // points is a bitmap face 13 pixels high with characters about 5 pixels wide on
    // average, noticeably narrower than Arial at 11 pixels: the bar's 33-pixel time
    // label holds "[00:00]" in it, which Liberation Sans needs 34 pixels for at 11
    // pixels and 31 at 10. So it becomes Liberation Sans one pixel in eleven smaller
    // (formPixelFont), which keeps every caption inside the control it was sized
    // for, in a line of 11 pixels where the bitmap face had 13. DejaVu Sans stands
    // behind both for a machine without Liberation (its texts run wider).
    const QStringList faces = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    for (const QString &face : {QStringLiteral("Arial"), MsSansSerif})
        QFont::insertSubstitutions(face, faces);
}

QFont formPixelFont(const QString &face, int pixels, bool bold)
{
    QFont font(face);
    if (face == MsSansSerif)
        pixels = std::max(1, (pixels * 10 + 5) / 11);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

int pointsToPixels(int points)
{
    // Windows rounds to the nearest pixel: 8 points are 11 pixels, 6 points 8.
    return (points * 96 + 36) / 72;
}

QFont formFont(const QString &face, int points, bool bold)
{
    return formPixelFont(face, pointsToPixels(points), bold);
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
