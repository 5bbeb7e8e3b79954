#pragma once
// The player state that several windows share. These variables belong to the main
// window's module; they are created with the program (numbers 0, flags false, times
// zero, no object) and live until it ends. All of them are touched on the GUI thread
// only, so nothing here is locked.
//
//   CurrentIndex         index of the current playlist row, -1 for none
//   PlayedCount          songs played to their end since the last reset
//   ShutdownMode         0 after a time, 1 at the end of the playlist, 2 after a number
//                        of songs, 3 none
//   ShutdownMinutesLeft  minutes left of a timed shutdown (saved as ShutTime)
//   ShutdownSongs        songs after which to shut down (saved as ShutNumSong)
//   FadeVolume           volume track-bar position to return to after a fade
//   FollowPosition       the seek sliders follow the engine's position and the time
//                        label follows its time codes
//   ShiftHeld            Shift is down in the bar or the skinned window
//   MpegInfo             the one MPEG information object, made by TForm1::FormCreate
//   TrackLength          duration of the current song (time of one day)
//   PlayedTime           last time code of the engine
//   CloseRequested       the player has been asked to end (by a signal, or by a
//                        close during start-up, which waits for start-up to end):
//                        boxes close as they show, a load under way finishes at once
//                        without reading tags, and nothing new starts playing
//   PlayerClosing        the main window's close has begun: a load under way stops at
//                        once (the save has already written its entries)
//
// State held in controls rather than here: the current song's path (caption of
// TForm1::LFileName), Loop and Random (TForm1::LED1, LED2 down), the time mode
// (TForm1::Elapsed checked) and the playlist itself (TForm3::FnpListBox1).
#include <QTime>

namespace zelbar {

class TMPEGAudio;

inline int CurrentIndex = 0;
inline int PlayedCount = 0;
inline int ShutdownMode = 0;
inline int ShutdownMinutesLeft = 0;
inline int ShutdownSongs = 0;
inline int FadeVolume = 0;
inline bool FollowPosition = false;
inline bool ShiftHeld = false;
inline TMPEGAudio *MpegInfo = nullptr;
inline QTime TrackLength = QTime(0, 0);
inline QTime PlayedTime = QTime(0, 0);
inline bool CloseRequested = false;
inline bool PlayerClosing = false;

// Puts every variable back to its state at program start (MpegInfo is left alone:
// its owner, the main window, clears it). For tests that build the windows more
// than once in one process.
inline void resetPlayerState()
{
    CurrentIndex = 0;
    PlayedCount = 0;
    ShutdownMode = 0;
    ShutdownMinutesLeft = 0;
    ShutdownSongs = 0;
    FadeVolume = 0;
    FollowPosition = false;
    ShiftHeld = false;
    TrackLength = QTime(0, 0);
    PlayedTime = QTime(0, 0);
    CloseRequested = false;
    PlayerClosing = false;
}

} // namespace zelbar
