#pragma once
// TForm11: the equalizer window. Twelve band sliders for each channel (the lower row
// the left channel, the upper row the right one), "Use Equalizer", the presets of the
// folder "Equalizer" and the pitch bar. Its state lives in its controls; the settings
// restore and save it through "Equalizer.cfg" (LoadEqualizer, SaveEqualizer).
#include "player/formats/EqualizerPreset.h"
#include "widgets/Slider.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace zelbar {

class GradientFrame;
class TCoolLabel;
class TFountainFill;
class TTovikButton1;
class TTransparentButton;
class Tinputdlg;
class TitleStrip;

class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);

    GradientFrame *Frame; // the white ground and the four strips around it
    // The frame's top, left, bottom and right strips.
    TFountainFill *FountainFill1;
    TFountainFill *FountainFill2;
    TFountainFill *FountainFill3;
    TFountainFill *FountainFill4;
    TitleStrip *TitleStrip1; // the title and the close button on the top strip; moves the window
    TTransparentButton *ExitBtn;
    TCoolLabel *CoolLabel1; // the title
    QWidget *CoolLabel2; // the row of band captions between the slider rows
    // The captions "60" to "16K", left to right, each centred under its sliders.
    std::array<TCoolLabel *, 12> BandCaption{};
    QLabel *PitchLabel;
    TSlider *PitchBar;
    // Index 0 is slider 1.
    std::array<TSlider *, 12> RSlider{};
    std::array<TSlider *, 12> LSlider{};
    QCheckBox *EnableCheckBox;
    QComboBox *EQList;
    TTovikButton1 *SaveBtn;
    TTovikButton1 *ResetBtn;
    TTovikButton1 *LeftRight;
    Tinputdlg *inputdlg;

    // Where the band table goes: the engine's SetCodecEqualizer (nullptr switches
    // the equalizer off). Tests put a recorder in front of it.
    std::function<void(const std::array<std::int8_t, 64> *table)> SetCodecEqualizer;

    void FormCreate();
    void ExitBtnClick();
    // The change event of every band slider and the click of "Use Equalizer".
    void RSlider1Change();
    void ApplyEqualizer();
    void LeftRightClick();
    void ResetBtnClick();
    void FillEqualizerList();
    void EQListChange();
    // Saves the sliders as a preset under the name typed into the input dialog. A
    // name that is no plain file name of the folder "Equalizer" (empty, ".", "..",
    // with "/" or longer than the file system takes) saves nothing, silently. A
    // missing folder is made; one that cannot be made, and any other failed write,
    // is thrown as ClassLibError with the reason (an old file kept). The list is
    // refreshed in every case.
    void SaveBtnClick();
    // Reads a preset file into the sliders and applies it. A missing file refreshes
    // the preset list and changes nothing else. In a damaged one (a line that is no
    // integer, a short file, a file that cannot be read) the lines that read well set
    // their sliders and are applied, the others leave theirs as they are, and then the
    // conversion error of the first bad line is thrown.
    void LoadEqualizer(const QString &path);
    // True while the sliders hold what a damaged file at `path` gave when it was last
    // loaded, unchanged since: saving them would replace the file's bad lines with
    // values that never came from it, so the exit leaves that file as it is.
    bool HoldsPartOf(const QString &path) const;
    // Writes the 24 slider values; throws ClassLibError when the file cannot be
    // written (an old file stays as it was).
    void SaveEqualizer(const QString &path);
    void PitchBarChange();
    void PitchBarStopTracking();

    EqualizerPreset sliderValues() const;

private:
    QString m_partlyRead;                // the damaged file last loaded, or empty
    EqualizerPreset m_partlyReadValues;  // the sliders right after that load
};

inline TForm11 *Form11 = nullptr;

} // namespace zelbar
