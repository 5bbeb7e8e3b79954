// The timed and counted shutdown: the minute tick of ShutTimer that counts a timed
// shutdown down in the exit buttons' hints, the tests at the end of a song (the last
// row of the playlist played, or the number of songs reached), and ShutdownNow,
// which saves the player's state and asks the system to power off. Arming is done
// by the Preferences (ApplyPreferences); the mode is never saved.
#include "player/bar/MainBar.h"

#include "components/WinReboot.h"
#include "engine/XaudioPlayer.h"
#include "player/bar/PlayerState.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/RadioGroup.h"
#include "player/windows/Skinned.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/TrayIcon.h"
#include "widgets/Vumeter.h"

#include <QTimer>

namespace zelbar {

namespace {

QString countdownHint(int minutes)
{
    return QStringLiteral("Shutdown after %1 min.").arg(minutes);
}

} // namespace

void TForm1::ShutTimerTimer()
{
    const QString hint = countdownHint(ShutdownMinutesLeft);
    ExitBtn->setToolTip(hint);
    if (Form8)
        Form8->ExitBtn->setToolTip(hint);
    // The request comes at the tick that finds the count at 0; the count then goes
    // below zero, so no later tick asks again.
    if (ShutdownMode == 0 && ShutdownMinutesLeft == 0)
        ShutdownNow();
    --ShutdownMinutesLeft;
}

void TForm1::ShutdownAtEndOfStream()
{
    const int rows = Form3 ? Form3->FnpListBox1->Count() : 0;
    if (ShutdownMode == 1 && CurrentIndex >= rows - 1)
        ShutdownNow();
    if (ShutdownMode == 2 && PlayedCount >= ShutdownSongs)
        ShutdownNow();
}

bool TForm1::ShutdownNow()
{
    // The sound stops at once and everything is saved before the system is asked, so
    // that the state is on disk whatever the system answers. The engine, the meter
    // and the tray icon go only once the system has accepted: a refusal leaves a
    // player that still works. The windows answer while the system decides, so a
    // second request can come meanwhile: it is not made.
    if (m_askingShutdown)
        return false;
    Engine->OutputReset();
    Engine->Stop();
    SaveSettings();
    m_askingShutdown = true;
    const bool accepted = WinShutdown->EndSession(EWX_SHUTDOWN);
    m_askingShutdown = false;
    if (accepted) {
        Engine->Exit();
        Vumeter->Close();
        TrayIcon->setActive(false);
        // The system ends the player now: nothing new starts, and no box waits for
        // an answer meanwhile.
        CloseRequested = true;
        closeModalBoxes();
        return true;
    }

    // The player was closed while the system was asked: the close has saved and
    // ended everything, and there is nobody left to tell.
    if (CloseRequested)
        return false;

    // Refused (no login manager, not permitted, the replacement command failed): the
    // shutdown is disarmed, as if "Windows Shutdown :)" had been chosen, so that the
    // next song or tick does not ask again, and the user is told.
    ShutdownMode = 3;
    ShutTimer->stop();
    if (Form2) {
        Form2->ShutDownGroup->setItemIndex(3);
        Form2->ApplyColors();
    }
    ExitBtn->setToolTip(QString());
    if (Form8)
        Form8->ExitBtn->setToolTip(QString());
    MessageDlg(QStringLiteral("The system refused to shut down. Zelbar saved its settings and "
                              "the playlist, and the shutdown is no longer armed."),
               mtError, {mbOK});
    return false;
}

} // namespace zelbar
