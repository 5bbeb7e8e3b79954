#pragma once
// TForm8: the skinned window, the player's second face in mask mode. Its look comes
// from its built-in definition or from a loaded mask (LoadMask); its buttons forward
// to the bar window's handlers, and the bar's code fills its slider, times, meters
// and knobs.
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;

namespace zelbar {

class TAnotherGauge;
class TExplorerButton;
class TGauge;
class TSlider;
class TTransparentButton;

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

    QLabel *BackImage;
    QLabel *SliderThumb;
    QLabel *Title;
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
    QFrame *VBar;
    QFrame *BBar;
    QFrame *VShape;
    QFrame *BShape;
    QLabel *Volume;
    QLabel *Balance;
    QLabel *PlayTime;
    QComboBox *Objects;

    // The lines of the scrolling title.
    QStringList TitleLines() const;
    void setTitleLines(const QStringList &lines);

    void OnTopClick();
    void ExitBtnClick();
    void BackImageDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QStringList m_titleLines;
};

inline TForm8 *Form8 = nullptr;

// Places the skinned window topmost or not, without moving, sizing or activating it.
void SetDockTopmost(bool topmost);

// Dresses the skinned window with a mask file. A path that names no file changes
// nothing.
void LoadMask(TForm8 *form, const QString &path);

} // namespace zelbar
