#pragma once
// ProgramFolder: the folder in which both programs keep every data file, the
// stand-in for "the folder of the program file". It is $ZELBAR_HOME when that is
// set; else the executable's folder when it is writable (a portable or build-tree
// install); else $XDG_DATA_HOME/Zelbar, created on first use with the folders that
// ship beside the programs ("Masks" with the sample masks, "Equalizer" for the
// presets) copied into it. The result always ends with "/".
#include <QString>

namespace zelbar {

QString ProgramFolder();

// Makes a relative $ZELBAR_HOME absolute, once, against the current folder of this
// moment: the value in the environment is replaced by its absolute, cleaned form.
// Both programs call it first thing, so that a later change of the current folder
// never moves the data files; nothing happens when ZELBAR_HOME is not set or is
// absolute already.
void resolveProgramHome();
// The folder $ZELBAR_HOME names, absolute and cleaned, without a trailing "/"
// (a relative value taken against the current folder); empty when it is not set.
// ProgramFolder(), the registry store's default place and the instance lock's folder
// all derive from it.
QString zelbarHome();
// ProgramFolder() followed by the name.
QString programFile(const QString &name);
// The running program's own file, its path's bytes kept (platform/text/LocalText.h),
// whatever the folders are called.
QString programFilePath();
// The folder of the executables themselves (where "ZelbarDrapel" is started from),
// ending with "/".
QString executableFolder();
// The folder "Masks" where both programs' mask dialogs open: the data folder's own
// when it holds a mask, else the one beside the executables (the sample masks, when
// the data lives elsewhere, as with ZELBAR_HOME) when that holds one, else the data
// folder's. No "/" at its end.
QString MasksFolder();

// Copies the folder `from` with its sub-folders to `to`, which must not exist yet.
// The copy is made under a temporary name beside `to` and renamed when complete, so
// an interrupted copy is made again at the next use. False when nothing was copied.
bool copyFolderOnce(const QString &from, const QString &to);

} // namespace zelbar
