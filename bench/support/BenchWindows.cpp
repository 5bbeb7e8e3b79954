// The benchmarks' in-process player: the application object and the player's windows.
#include "support/BenchFixtures.h"

#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FileInfo.h"
#include "player/bar/MainBar.h"
#include "player/windows/MaskSplash.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"

#include <QApplication>

namespace benchfixtures {

void startApplication()
{
    // An application made elsewhere is kept as it is, and the settings folder, output and platform
    // below are then left unset.
    if (QCoreApplication::instance())
        return;
    // Kept to the end of the program, when the folder is removed.
    static QTemporaryDir home;
    qputenv("ZELBAR_HOME", home.path().toUtf8());
    qputenv("ZELBAR_OUTPUT", "test");
    // These variables must be set before the QApplication is constructed, since Qt picks the
    // platform then; an existing QT_QPA_PLATFORM or DISPLAY leaves that choice to Qt.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps referring to them for its whole life.
    static int argc = 1;
    static char name[] = "Zelbar";
    static char *argv[] = {name, nullptr};
    // The application is never deleted and lasts until the process ends.
    new QApplication(argc, argv);
}

void makePlayerWindows(ExtraWindows extra)
{
    // A set Form1 marks the windows as made, so a later call asking for other extra windows makes
    // none of them.
    if (zelbar::Form1)
        return;
    startApplication();
    using namespace zelbar;
    Form1 = new TForm1;
    // The bar's FormCreate runs before Form2 and the other windows exist.
    Form1->FormCreate();
    Form2 = new TForm2;
    Form3 = new TForm3;
    if (extra.fileInfo)
        Form5 = new TForm5;
    if (extra.addFiles)
        Form7 = new TForm7;
    Form8 = new TForm8;
    if (extra.statistics)
        Form9 = new TForm9;
    if (extra.maskSplash)
        Form10 = new TForm10;
    if (extra.equalizer)
        Form11 = new TForm11;
}

} // namespace benchfixtures
