#pragma once
// TForm5: the editor's test window. It shows a saved mask the way the player's
// skinned window would look with it: the back picture cut to its outline, the slider
// with its thumb, fonts and colours, the level-meter kind, the glyphs, the places of
// the layout objects and of the volume and balance controls, and the two best
// colours. Nothing in it acts but its close button.
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

namespace zelbar {
class TAnotherGauge;
class TCoolColorPickBtn;
class TFormShaper;
class TGauge;
class TSecretPanel;
class TShape;
class TSlider;
class TTransparentButton;
}

namespace zelbar::drapel {

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    QLabel *BackImage;
    QLabel *SliderThumb;
    TSecretPanel *Title;
    TSlider *Slider;
    TTransparentButton *About, *PlayList, *Information, *Configration, *OnTop, *Minimize, *ExitBtn;
    TTransparentButton *RandBtn, *LoopBtn, *StopBtn, *PauseBtn, *PlayBtn, *PrevBtn, *NextBtn, *OpenBtn;
    TGauge *VU_R, *VU_L;
    TAnotherGauge *GVU_R, *GVU_L;
    TShape *VBar, *BBar, *VShape, *BShape;
    QLabel *Volume, *Balance;
    QLabel *PlayTime;
    QComboBox *Objects;
    TCoolColorPickBtn *BCP1, *BCP2;
    TFormShaper *FormShaper1;

    // The control of layout object i, as in the player's skinned window.
    QWidget *ObjectControl(int object) const;
    // The glyph button of glyph key i ("PlayBtn" ... "RandBtn").
    TTransparentButton *GlyphButton(int i) const;

    void FormCreate();
    void ExitBtnClick();

private:
    std::array<QWidget *, 20> m_objects{};
};

inline TForm5 *Form5 = nullptr;

// Dresses the test window with the mask at `path` and shows it. Nothing happens when
// no file is there; a mask whose back picture is missing leaves the window hidden.
void LoadMaskForTest(TForm5 *window, const QString &path);

// Paints the two best colours of the window's BCP1 and BCP2 onto its controls.
void ApplyBestColors(TForm5 *window);

// A font size from a mask, brought into the sizes a font can take.
int maskFontPoints(int size);

} // namespace zelbar::drapel
