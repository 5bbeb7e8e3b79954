#pragma once
// TForm11: the equalizer window. Twelve band sliders for each channel (the lower row
// the left channel, the upper row the right one), "Use Equalizer", the presets of the
// folder "Equalizer" and the pitch bar. Its state lives in its controls; the settings
// restore and save it through "Equalizer.cfg" (LoadEqualizer, SaveEqualizer).
#include "EqualizerPreset.h"
#include "widgets/Slider.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zelbar {

class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);

    QLabel *CoolLabel1;
    QLabel *CoolLabel2;
    QLabel *PitchLabel;
    TSlider *PitchBar;
    // Index 0 is slider 1.
    std::array<TSlider *, 12> RSlider{};
    std::array<TSlider *, 12> LSlider{};
    QCheckBox *EnableCheckBox;
    QComboBox *EQList;
    QPushButton *SaveBtn;
    QPushButton *ResetBtn;
    QPushButton *LeftRight;
    QPushButton *ExitBtn;

    void FormCreate();
    void ExitBtnClick();
    // The change event of every band slider and the click of "Use Equalizer".
    void RSlider1Change();
    void ApplyEqualizer();
    void LeftRightClick();
    void ResetBtnClick();
    void FillEqualizerList();
    void EQListChange();
    // Reads a preset file into the sliders and applies it. A missing file refreshes
    // the preset list and changes nothing else; a damaged one throws ClassLibError
    // before any slider changes.
    void LoadEqualizer(const QString &path);
    // Writes the 24 slider values; throws ClassLibError when the file cannot be
    // written (an old file stays as it was).
    void SaveEqualizer(const QString &path);
    void PitchBarChange();
    void PitchBarStopTracking();

    EqualizerPreset sliderValues() const;
};

inline TForm11 *Form11 = nullptr;

} // namespace zelbar
