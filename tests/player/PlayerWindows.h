#pragma once
// The player's eleven windows for the tests that drive them in process: made as the
// player's entry makes them (the face first, the bar with its FormCreate and the
// skinned window, then the others in their order) and destroyed in the reverse order.
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/windows/About.h"
#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FileInfo.h"
#include "player/windows/MaskSplash.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"
#include "player/windows/TagEditor.h"

#include <QString>
#include <QtGlobal>

namespace playertest {

// Points the player's program folder and the engine's output, a WAV file, at places
// of the test. Both are read when the windows are made.
inline void usePlayerFolders(const QString &programFolder, const QString &wavFile)
{
    qputenv("ZELBAR_HOME", programFolder.toUtf8());
    qputenv("ZELBAR_OUTPUT", (QStringLiteral("wav:") + wavFile).toUtf8());
}

// The face, made first by the player's entry: the bar, with its FormCreate, and the
// skinned window.
inline void makeFaceWindows()
{
    using namespace zelbar;
    Form1 = new TForm1;
    Form1->FormCreate();
    Form8 = new TForm8;
}

// The windows the entry makes once the face shows, in its order.
inline void makeOtherWindows()
{
    using namespace zelbar;
    Form3 = new TForm3;
    Form7 = new TForm7;
    Form9 = new TForm9;
    Form11 = new TForm11;
    Form2 = new TForm2;
    Form5 = new TForm5;
    Form6 = new TForm6;
}

// All eleven: the about box and the mask splash, which the player makes when they are
// first needed, too.
inline void makePlayerWindows()
{
    using namespace zelbar;
    makeFaceWindows();
    makeOtherWindows();
    Form4 = new TForm4;
    Form10 = new TForm10;
}

namespace detail {
template <typename Form> void destroy(Form *&global)
{
    delete global;
    global = nullptr;
}
} // namespace detail

inline void deletePlayerWindows()
{
    using namespace zelbar;
    detail::destroy(Form11);
    detail::destroy(Form10);
    detail::destroy(Form9);
    detail::destroy(Form8);
    detail::destroy(Form7);
    detail::destroy(Form6);
    detail::destroy(Form5);
    detail::destroy(Form4);
    detail::destroy(Form3);
    detail::destroy(Form2);
    detail::destroy(Form1);
}

} // namespace playertest
