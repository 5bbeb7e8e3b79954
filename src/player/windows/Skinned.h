#pragma once
// TForm8: the skinned window, the player's second face in mask mode. Its look comes
// from its built-in definition or from a loaded mask (LoadMask); its buttons forward
// to the bar window's handlers, and the bar's code fills its slider, times, meters
// and knobs.
#include "platform/WinColor.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

namespace zelbar {

class TAnotherGauge;
class TExplorerButton;
class TFormShaper;
class TGauge;
class TSecretPanel;
class TShape;
class TSlider;
class TTransparentButton;

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

    QLabel *BackImage;
    QLabel *SliderThumb; // hidden: holds the slider's thumb picture
    TSecretPanel *Title;
    TSlider *Slider;
    TTransparentButton *PlayList;
    TTransparentButton *Information;
    TTransparentButton *Configration;
    TTransparentButton *OnTop; // "T" topmost, ".." not
    TTransparentButton *Minimize;
    TExplorerButton *ExitBtn;
    TTransparentButton *About;
    TTransparentButton *PrevBtn;
    TTransparentButton *PlayBtn;
    TTransparentButton *PauseBtn;
    TTransparentButton *StopBtn;
    TTransparentButton *NextBtn;
    TTransparentButton *OpenBtn;
    TTransparentButton *RandBtn;
    TTransparentButton *LoopBtn;
    TGauge *VU_R;
    TGauge *VU_L;
    TAnotherGauge *GVU_R;
    TAnotherGauge *GVU_L;
    TShape *VBar; // volume bar
    TShape *BBar; // balance bar
    TShape *VShape; // volume knob
    TShape *BShape; // balance knob
    QLabel *Volume;
    QLabel *Balance;
    QLabel *PlayTime;
    QComboBox *Objects; // hidden: the 20 layout objects' names, in their fixed order
    TFormShaper *FormShaper1;

    // The lines of the scrolling title.
    QStringList TitleLines() const;
    void setTitleLines(const QStringList &lines);

    // The control each layout object of a mask places, by the object's index.
    QWidget *LayoutObject(int index) const;

    // Handlers; most forward to the bar window.
    void PlayBtnClick();
    void PauseBtnClick();
    void StopBtnClick();
    void NextBtnClick();
    void PrevBtnClick();
    void OpenBtnClick();
    void AboutBtnClick();
    void HideAllBtnClick();
    void PlayTimeClick();
    void InfoBtnClick();
    void ConfigBtnClick();
    void ShowListBtnClick();
    void LoopBtnClick(TTransparentButton *sender);
    void TitleClick();
    void OnTopClick();
    void ExitBtnClick();
    void BackImageDblClick();
    void FormKeyDown(int key);
    void FormKeyUp(int key);

    void SliderStartTracking();
    void SliderChange();
    void SliderStopTracking();

    // The knob drag; x is in the knob's own coordinates.
    void VShapeMouseDown(TShape *knob, Qt::MouseButton button);
    void VShapeMouseUp(Qt::MouseButton button);
    void KnobMouseMove(TShape *knob, int x);
    void DockKnobMoved(TShape *knob);

    // True while a knob is dragged with the left button.
    bool KnobDragging = false;

    // Moves the window wholly inside the available area of the screen it stands on
    // most (the primary screen's when it stands on none), panels left free, so that
    // its buttons can be reached. Showing the window and the end of a drag do it.
    void bringInsideScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
};

inline TForm8 *Form8 = nullptr;

// Places the skinned window topmost or not, without moving, sizing or activating it,
// and switches the bar's KTop on.
void SetDockTopmost(bool topmost);

// Dresses the skinned window with a mask file (MaskLoad.cpp). A path that names no
// file changes nothing. A picture that cannot be read raises the picture error once
// the splash is closed; what was applied before it stays.
void LoadMask(TForm8 *form, const QString &path);

// The built-in look of the skinned window (SkinnedArt.cpp): the 288 x 168 back
// picture, lime where the window is cut away, and the seek slider's thumb (two
// states side by side).
QImage DefaultBackPicture();
QImage DefaultSliderThumb();
// Where a skinned window being made takes its built-in back picture from: the
// start-up has it drawn beside the bar's making. Unset, or giving a null image, the
// window draws it itself.
inline std::function<QImage()> DefaultBackPictureSource;
// The credit lines of the title scroller before any song plays.
QStringList DefaultTitleLines();
// The colour the built-in back picture's cut-away pixels have: lime.
inline constexpr TColor DefaultMaskColor = 0x00FF00;

} // namespace zelbar
