#pragma once
// TForm1: the player's main window, the narrow bar at the right or left screen edge.
// It owns the engine component, the popup menu, the timers and the first-run message
// box, and it runs start-up (FormCreate, LoadSettings), the hand-over from a second
// player (TakeHandOverParam) and the exit (FormClose, SaveSettings). The settings
// code lives in MainBarSettings.cpp.
#include "widgets/PopupMenu.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class QFrame;
class QMimeData;
class TXaudioPlayer;

namespace zelbar {

class IniFile;
class TAppEvents;
class TExplorerButton;
class TFountainFill;
class TGauge;
class TKTop;
class TBalloonHint;
class TWinReboot;
class TRxTrayIcon;
class TVumeter;
class TMsgBox;
class TOpenDialog;
class TSlider;
class TTransparentButton;
class TMPEGAudio;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Layout, top to bottom.
    QLabel *Panel3;
    TExplorerButton *ShowListBtn;
    TExplorerButton *NailBtn; // "T" pinned, ".." auto-hide
    TExplorerButton *ExitBtn;
    QFrame *Panel2;
    QFrame *ShowPanel;
    QFrame *Panel5;
    TSlider *RxSlider1;
    TFountainFill *FountainFill1;
    QLabel *PlayTime;
    QToolButton *OpenBtn;
    QToolButton *PlayBtn;
    QToolButton *PauseBtn;
    QToolButton *StopBtn;
    TTransparentButton *PrevBtn;
    TTransparentButton *NextBtn;
    TExplorerButton *InfoBtn;
    TTransparentButton *LED1; // Loop while down
    TTransparentButton *LED2; // Random while down
    TGauge *PBarL1;
    QFrame *Panel1;
    QSlider *VolTrackBar;
    TGauge *PBarR1;
    QLabel *LFileName; // invisible: the path of the current song
    QFrame *Panel4;
    QSlider *BalTrack;
    TExplorerButton *ConfigBtn;
    TExplorerButton *AboutBtn;

    // PopupMenu1 and its items. The menu opens centred on the pointer.
    TPopupMenu *PopupMenu1;
    QAction *Zelbar1;
    QAction *OpenFile1;
    QAction *Playlist;
    QAction *Equalizer1;
    QAction *ShowFileinfo1;
    QAction *Statistics;
    QMenu *PlayBack1;
    QAction *Prev;
    QAction *Play;
    QAction *Pause;
    QAction *Stop;
    QAction *Next;
    QAction *HideAll1;
    QAction *ShowAll1;
    QMenu *Options;
    QAction *ShowTime1;
    QAction *Elapsed;   // checked: elapsed time shown
    QAction *Remaining;
    QAction *ChangeMask;
    QAction *Drapel;
    QAction *Exit1;

    TOpenDialog *OpenDialog1;
    TRxTrayIcon *TrayIcon;
    TVumeter *Vumeter;
    TKTop *KTop;
    // Every hint of the player shows as a balloon.
    TBalloonHint *BalloonHint1;
    TMsgBox *MsgBox;
    QTimer *VuMeterTimer;
    QTimer *HideTimer;
    QTimer *FadeInTime;
    QTimer *FadeOutTime;
    QTimer *ShutTimer;
    TWinReboot *WinShutdown;

    // The application's hint timing (pause 0 ms, hidden after 5000 ms).
    TAppEvents *AppEvents1 = nullptr;

    // The engine component (owned by this window).
    TXaudioPlayer *engine() const { return Engine.get(); }
    // Hands a song to the engine as its new input (LoadSong). Until the next one, a
    // refusal of this open is remembered: the Play sent with it (playOpenedInput), then
    // refused because no input is open, is refused only for that, and the open's own
    // error box has already said why. A Play the user sends later is shown.
    void openInput(const QString &path);
    void playOpenedInput();
    // With Loop on, the song that the engine refused to open or to play (the refusal
    // came while `input` was the latest of m_inputsOpened) is passed over after its
    // box: the next row is tried, as for a missing file, but the row stays. When every
    // row has been refused one after another the player rests.
    void passOverRefusedSong(unsigned input);

    // Start-up and exit (MainBarSettings.cpp).
    void FormCreate();
    // Shows the player's face (the skinned window, or the bar at its side) as the
    // settings have it, painted, while no other window is made yet; LoadSettings then
    // finds it in place. A face with a mask of the user's own shows in LoadSettings,
    // which loads the mask. The start-up counts from here: a close waits for the end
    // of LoadSettings.
    void ShowFace();
    void LoadSettings();
    void SaveSettings();
    void TakeHandOverParam();
    void AppEvents1Activate();
    void FormClose();
    void DrapelClick();

    // Commands of the bar that start-up and the hand-over reach.
    void AboutBtnClick();
    void ShowAll1Click();
    void ExitBtnClick();

    // Docking, auto-hide, pinning, Hide All and Show All, the tray icon, the VU meter,
    // drops from the playlist and the commands that open other windows
    // (MainBarDock.cpp).
    void FormActivate();
    void HideTimerTimer();
    void ShowPanelMouseMove();
    void NailBtnClick();
    void ShowListBtnClick();
    void ConfigBtnClick();
    void InfoBtnClick();
    void EqualizerClick();
    void StatisticsClick();
    void HideAll1Click();
    void TrayIconClick();
    void TrayIconDblClick();
    void VuMeterTimerTimer();
    void FountainFill1DblClick();
    // True for rows dragged out of the playlist, the one drag the bar takes itself.
    static bool FountainFill1DragOver(const QMimeData *mime);
    void FountainFill1DragDrop();
    void ChangeMaskClick();

    // Where the bar looks for the screen's width and the mouse: the primary screen
    // and the global cursor unless a test puts its own in.
    std::function<int()> ScreenWidthSource;
    std::function<QPoint()> CursorSource;

    // The bar's key table (MainBarKeys.cpp); key is the virtual-key number.
    void FormKeyDown(int key);
    void FormKeyUp(int key);

    // Volume, balance and the fades around seeking (Volume.cpp).
    void VolTrackBarChange(QObject *sender);
    void StartFadeDown();
    void StartFadeUp();
    void FadeInTimeTimer();
    void FadeOutTimeTimer();
    // The volume command with the two bars' current positions.
    void SendVolume();

    // Transport (Transport.cpp): play, pause, stop, the open dialog and file drops,
    // Next and Previous, seeking, Loop and Random, the time mode.
    void PlayBtnClick();
    void PauseBtnClick();
    void StopBtnClick();
    void OpenBtnClick();
    // Files dropped from a file manager, in the order of the drop: a new playlist of
    // the MP3 files, or the playlist file when it is the last name.
    void WMDropFiles(const QStringList &names);
    void NextBtnClick();
    void PrevBtnClick();
    void RxSlider1MouseDown();
    void RxSlider1StartTracking();
    void RxSlider1Change();
    void RxSlider1StopTracking();
    void RxSlider1MouseUp();
    // LED1 toggles Loop; any other sender (LED2) toggles Random.
    void LED1Click(TTransparentButton *sender);
    void ElapsedClick();
    // The play display back to rest after a stop or the end of a song.
    void ResetPlayDisplay();

    // The timed and counted shutdown (Shutdown.cpp): the minute tick of ShutTimer, the
    // tests at the end of a song, and the shutdown itself, which saves everything and
    // asks the system to power off; true when the system accepted. A refusal is shown
    // and leaves the player as it was, playback stopped and the shutdown disarmed.
    // The windows keep answering while the system decides; a second request meanwhile
    // (a tick, the end of a song the user started) is not made.
    void ShutTimerTimer();
    void ShutdownAtEndOfStream();
    bool ShutdownNow();

    // Engine notifications (EngineEvents.cpp).
    void XaudioPlayerNotifyNack(std::uint8_t Command, std::int16_t Code);
    void XaudioPlayerNotifyPlayerState(int State);
    void XaudioPlayerNotifyInputDuration(std::uint32_t Duration);
    void XaudioPlayerNotifyInputPosition(std::uint32_t Offset, std::uint32_t Range);
    void XaudioPlayerNotifyInputTimecode(std::uint8_t Hours, std::uint8_t Minutes,
                                         std::uint8_t Seconds, std::uint8_t Fractions);
    void XaudioPlayerNotifyInputStreamInfo(std::uint8_t Level, std::uint8_t Layer,
                                           std::uint16_t Bitrate, std::uint16_t Frequency,
                                           std::uint8_t Mode);
    void XaudioPlayerNotifyOutputPcmLevel(std::uint8_t PcmLevel);
    void XaudioPlayerNotifyOutputBalance(std::uint8_t Balance);
    void XaudioPlayerNotifyOutputVolume(std::uint8_t MasterLevel, std::uint8_t PcmLevel,
                                        std::uint8_t Balance);
    // The played time, elapsed or remaining by the time mode, in both time labels.
    void ShowPlayTime();

    // The command-line decision: "MP3", "M3U", "PLS" or empty for anything else.
    static QString CommandLineKind(const QString &fileText);
    // The names the command-line words stand for, relative names taken in `folder`.
    // The words joined with blanks are one name, as on the system the player comes
    // from, where the shell hands over one line. A Linux shell gives every name a word
    // of its own ("Zelbar *.mp3"): when the joined name is no existing file or stream,
    // the words that each name an existing song file or a stream are the names, in
    // order, and so is the last word when it names a playlist (as a drop takes a
    // playlist only when it comes last). Otherwise, and when no word names one, the
    // joined name is the one name.
    // A relative name of an existing file is made absolute, also when it reads like a
    // stream URL: it is the file.
    static QStringList CommandLineNames(const QStringList &words, const QString &folder);
    // The hand-over value for these names: a single name is the value itself, as a
    // peer or an older player writes and reads it; several are a queue in which each
    // name is ended by a NUL character, which no name can hold, so every name goes
    // over unchanged whatever it holds (blanks, TABs, line breaks). Empty names name
    // nothing and are left out.
    static QString HandOverText(const QStringList &names);
    // The value with these names queued after the ones it holds already.
    static QString HandOverAppended(const QString &value, const QStringList &names);
    // The names a value holds, in order: a value without a NUL is one name.
    static QStringList HandOverNames(const QString &text);

    // The command-line parameters that LoadSettings takes (those after the program).
    QStringList Params;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    // Gives the buttons their pictures.
    void dressButtons();
    // Connects the transport's controls and menu items (Transport.cpp) and the
    // engine's nine notifications (EngineEvents.cpp).
    void connectTransport();
    void connectEngineEvents();
    void stepSong(bool forward);
    // Connects the controls, menu items, tray icon and timers to the handlers of
    // MainBarDock.cpp, MainBarKeys.cpp and Volume.cpp.
    void connectBarHandlers();
    // The primary screen's area the bar docks in (from ScreenWidthSource in tests).
    QRect barScreenArea() const;
    // The bar's left edge when it shows at its side.
    int shownLeft() const;
    QPoint barCursor() const;
    // The user moved a track bar (set by its action, used by its value change).
    QObject *m_trackBarMoving = nullptr;
    // Runs one step of start-up or exit; an error it raises is shown in the default
    // error box and the caller goes on with the next step.
    template <typename Step> void guarded(Step step);
    // Shows one song given on the command line or handed over, as its single row or
    // appended to the playlist.
    void takeSong(const QString &name, bool append);
    // takeSong for the first name, then the others added to the playlist as rows.
    void takeSongs(const QStringList &names, bool append);
    // Takes the names of the command line or of a hand-over, in order, by the
    // command-line decision: a run of songs goes in by takeSongs, a playlist is
    // loaded, any other ending is passed over. A name that holds a line break is not
    // taken, since no playlist file can hold it; one error box names every such name.
    void takeNames(const QStringList &names, bool append);

    // Shows, once at start, a data file that is there but cannot be read, and keeps
    // the exit from replacing it; false for such a file.
    bool dataFileUsable(const QString &path, qint64 limit);
    // The settings that the face shows: the skinned window's place, the pins, the
    // Loop and Random lamps and the time mode.
    void applyFaceSettings(const IniFile &ini);
    // The bar's side and the face in use, as the Preferences hold them, or, before
    // they are made, as the face was shown.
    bool dockedRight() const;
    bool maskMode() const;
    bool m_faceDockedLeft = false;
    bool m_faceMaskMode = false;

    std::unique_ptr<TXaudioPlayer> Engine;
    std::unique_ptr<TMPEGAudio> m_mpegInfo;
    bool m_closed = false;
    // LoadSettings runs; a close meanwhile waits for it (see CloseRequested).
    bool m_startingUp = false;
    // Hand-overs are taken one at a time: one that arrives while another is taken
    // (its load lets events run) waits for it.
    bool m_takingHandOver = false;
    bool m_handOverPending = false;
    // A close came while a hand-over was taken; it follows once the take is over.
    bool m_closeAfterHandOver = false;
    // ShutdownNow waits for the system's answer.
    bool m_askingShutdown = false;
    // Data files that were there at start but could not be read; the exit leaves them.
    QStringList m_keptFiles;
    // The balance and PCM levels of the volume commands whose echo has not come yet,
    // oldest first. The engine echoes every command with three events, the volume
    // (level and balance together), then the level and the balance alone, later than
    // the next command may go out (a fade sends one every 100 ms); each kind of event
    // is matched against a record of its own. An echo of what the player itself sent
    // is not put back into the bars, so that neither an earlier step of a fade nor the
    // balance before its snap to the centre comes back.
    std::vector<int> m_unechoedBalance;
    std::vector<int> m_unechoedPcm;
    std::vector<std::pair<int, int>> m_unechoedVolume; // PCM level, balance
    // The engine refused to open the input last handed to it (see openInput).
    bool m_openRefused = false;
    // The Play sent with that input has had no refusal yet.
    bool m_playWithOpen = false;
    // Inputs handed to the engine so far, so that a refusal is known to be about the
    // current song.
    unsigned m_inputsOpened = 0;
    // Songs refused one after another and passed over; any song handed over otherwise
    // than by passing over starts the count again.
    int m_refusedInRow = 0;
    bool m_passingOver = false;
    void stepOverRefusedSong(unsigned input);
};

inline TForm1 *Form1 = nullptr;

// The folder the player was started in; relative names on its command line mean it.
inline QString StartFolder;

// Starts a song: hands the path to the engine and plays it when AutoPlay is on. A
// path that is neither an existing file nor a stream URL removes the selected rows
// and, with Loop on, moves to the next row.
void LoadSong(const QString &path);

// Closes every modal box that is open, and from then on every one as it shows (each
// returns as if closed by its window's close button): the player is to end, and
// nobody is there to answer.
void closeModalBoxes();

// Shows the engine's refusal in an error box: the message, " (", the engine's text
// for the code, ")"; returns when the box is closed.
void ShowEngineError(const QString &message, int code);

} // namespace zelbar
