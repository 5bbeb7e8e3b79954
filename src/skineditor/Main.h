#pragma once
// TForm1: the skin editor's main window; closing it ends the editor. It holds every
// property of the mask being built except the places of the layout objects, which
// live in the layout window as placeholders: the back bitmap and its mask colour,
// the slider thumb, colour and orientation, the bounds of the selected layout object,
// the font sizes, the title background colour, the theme colours, the level-meter
// kind and colour and the eight button glyphs. It previews the slider and the level
// meter, takes colours picked from the back bitmap, and carries the menu that loads,
// saves and tests masks. SaveMask, the mask writer, is an operation of this window.
#include <QWidget>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;

namespace zelbar {
class TAnotherGauge;
class TCoolColorPickBtn;
class TGauge;
class TOpenDialog;
class TRxGradientCaption;
class TShakeBtn;
class TSlider;
class TSpinEdit;
class TTransparentButton;
}

namespace zelbar::drapel {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TRxGradientCaption *RxGradientCaption1;
    QMenuBar *MainMenu1;
    QAction *Load1, *Save1, *TestMask1, *Exit1, *About1;

    TShakeBtn *LoadBackImage;
    QLineEdit *BackImage;
    TCoolColorPickBtn *CP1;
    TTransparentButton *G1;
    QFrame *PColor;
    TTransparentButton *Pick;
    TShakeBtn *LoadSliderThumb;
    QLabel *ThumbImage;
    QLineEdit *ThumbName;
    QComboBox *SliderWay;
    TCoolColorPickBtn *CP2;
    TTransparentButton *G2;
    TSlider *Slider;
    TSpinEdit *SW, *SH, *ST, *SL;
    QComboBox *Objects;
    QComboBox *FontSize;
    TCoolColorPickBtn *BCP1, *BCP2;
    QComboBox *TitleFontSize;
    TCoolColorPickBtn *CP3;
    TTransparentButton *G3;
    QComboBox *VUKind;
    TCoolColorPickBtn *CP4;
    TTransparentButton *G4;
    TGauge *VU;
    TAnotherGauge *GradP;
    TShakeBtn *Play, *Pause, *Stop, *Open, *Prev, *Next, *Loop, *Rand;
    TOpenDialog *OpenDialog1;
    TOpenDialog *OpenDialog2;

    // The glyph chooser of glyph button i (0 Play ... 7 Rand).
    TShakeBtn *GlyphChooser(int i) const { return m_choosers[static_cast<std::size_t>(i)]; }

    void FormCreate();
    void LoadBackImageClick();
    void CP1MouseUp();
    void LoadSliderThumbClick();
    void ApplyThumbImage();
    void CP2MouseUp();
    void SliderWayChange();
    void ObjectsChange();
    void SWChange();
    void SHChange();
    void STChange();
    void SLChange();
    void FontSizeChange();
    void VUKindChange();
    void CP4MouseUp();
    void PlayClick(TShakeBtn *sender);
    void PickClick();
    void G1Click(TTransparentButton *sender);
    void Load1Click();
    void Save1Click();
    void TestMask1Click();
    void Exit1Click();
    void About1Click();

    void SaveMask(const QString &path);

    // The object list and the width, height, top and left fields with their labels,
    // in the window's coordinates: what the user reads while dragging placeholders.
    QRect BoundsFields() const;

    // The colour now shown in PColor.
    int PickedColor() const;
    void SetPickedColor(int color);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Selects a list item from code, without its change handler.
    static void selectQuietly(QComboBox *list, int index);

    std::array<TShakeBtn *, 8> m_choosers{};
    int m_picked = 0;
};

inline TForm1 *Form1 = nullptr;

} // namespace zelbar::drapel
