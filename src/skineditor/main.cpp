// ZelbarDrapel, the skin editor. Its windows come with the mask editor; until then
// it opens its main window under the application title and waits to be closed.
#include "platform/Application.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zelbar::installWindowsFonts();
    QApplication::setApplicationName(QStringLiteral("Zelbar Drapel"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zelbar Drapel"));
    window.show();
    return app.exec();
}
