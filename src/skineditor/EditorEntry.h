#pragma once
// The skin editor's program entry: the five windows, made in their order and kept
// for the program's life, and the mask named on the command line.
#include <QStringList>

namespace zelbar::drapel {

// The mask the command line names, or empty: the arguments joined again with one
// blank each (an unquoted path with blanks arrives in pieces), taken when its last
// three characters are "MSK" in any letter case.
QString CommandLineMask(const QStringList &arguments);

// Makes the main window, the layout window, the about box, the Save Skin dialog and
// the test window, each running its creation handler. An error of a creation handler
// is shown in the error box and the windows are made all the same.
void CreateEditorWindows();
// Deletes them again (the tests make them afresh).
void DestroyEditorWindows();

// The whole program: the application, the windows, the command line and the loop.
int RunEditor(int argc, char **argv);

} // namespace zelbar::drapel
