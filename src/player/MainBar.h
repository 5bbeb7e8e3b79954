#pragma once
// TForm1: the player's main window, the narrow bar at the right or left screen edge.
// It owns the engine component, the popup menu, the timers and the first-run message
// box, and it runs start-up (FormCreate, LoadSettings), the hand-over from a second
// player (TakeHandOverParam) and the exit (FormClose, SaveSettings). The settings
// code lives in MainBarSettings.cpp.
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class QFrame;
class TXaudioPlayer;

namespace zelbar {

class TExplorerButton;
class TGauge;
class TKTop;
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
    QWidget *FountainFill1;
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

    // PopupMenu1 and its items.
    QMenu *PopupMenu1;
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
    TMsgBox *MsgBox;
    QTimer *VuMeterTimer;
    QTimer *HideTimer;
    QTimer *FadeInTime;
    QTimer *FadeOutTime;
    QTimer *ShutTimer;

    // The engine component (owned by this window).
    TXaudioPlayer *engine() const { return Engine.get(); }

    // Start-up and exit (MainBarSettings.cpp).
    void FormCreate();
    void LoadSettings();
    void SaveSettings();
    void TakeHandOverParam();
    void AppEvents1Activate();
    void FormClose();
    void DrapelClick();

    // Commands of the bar that start-up and the hand-over reach.
    void AboutBtnClick();
    void PlayBtnClick();
    void NextBtnClick();
    void ShowAll1Click();
    void ExitBtnClick();

    // Engine notifications.
    void XaudioPlayerNotifyNack(std::uint8_t Command, std::int16_t Code);

    // The command-line decision: "MP3", "M3U", "PLS" or empty for anything else.
    static QString CommandLineKind(const QString &fileText);

    // The command-line parameters that LoadSettings takes (those after the program).
    QStringList Params;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    // Runs one step of start-up or exit; an error it raises is shown in the default
    // error box and the caller goes on with the next step.
    template <typename Step> void guarded(Step step);
    // Shows one song given on the command line or handed over, as its single row or
    // appended to the playlist.
    void takeSong(const QString &name, bool append);

    std::unique_ptr<TXaudioPlayer> Engine;
    std::unique_ptr<TMPEGAudio> m_mpegInfo;
    bool m_closed = false;
};

inline TForm1 *Form1 = nullptr;

// The folder the player was started in; relative names on its command line mean it.
inline QString StartFolder;

// Starts a song: hands the path to the engine and plays it when AutoPlay is on. A
// path that is neither an existing file nor a stream URL removes the selected rows
// and, with Loop on, moves to the next row.
void LoadSong(const QString &path);

} // namespace zelbar
