/*
 * Builds the equalizer window and keeps the playback engine in step with it. Every band slider,
 * the "Use Equalizer" box and the Reset and "Right = Left" buttons end in ApplyEqualizer. It
 * collects the 24 slider values through sliderValues, turns them into bands with EqualizerBands
 * and passes them to the main window's engine, or passes null to switch equalizing off. Presets
 * are the entries of the program's "Equalizer" folder, and choosing one in EQList loads it into
 * the sliders. The pitch bar writes its value straight to the engine and shows it as a percentage
 * while dragged.
 */
#include "Equalizer.h"

#include "FormSupport.h"
#include "MainBar.h"
#include "engine/XaudioPlayer.h"
#include "platform/Application.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace zelbar {

namespace {

// Makes one band slider 25 by 60 pixels at (x, y). It moves in steps of 1 between -80 and 80 and
// starts at 0, the flat setting.
TSlider *bandSlider(QWidget *parent, int x, int y)
{
    auto *s = new TSlider(parent);
    s->setOrientation(soVertical);
    // A band's level rises with the thumb: the top is +80 (a boost), the bottom -80.
    s->setReversed(true);
    s->setMinValue(-80);
    s->setMaxValue(80);
    s->setIncrement(1);
    s->setValue(0);
    s->setFocusPolicy(Qt::NoFocus);
    s->setGeometry(x, y, 25, 60);
    return s;
}

} // namespace

TForm11::TForm11(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Equalizer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(451, 200);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    CoolLabel1 = new QLabel(QStringLiteral("Zelbar Equalizer"), this);
    CoolLabel1->setGeometry(10, 2, 130, 16);
    QFont bold = CoolLabel1->font();
    bold.setBold(true);
    CoolLabel1->setFont(bold);
    ExitBtn = new QPushButton(QStringLiteral("X"), this);
    ExitBtn->setFlat(true);
    // Sits 20 pixels in from the right edge of the 451-pixel window, at x 431.
    ExitBtn->setGeometry(451 - 20, 4, 12, 12);

    PitchLabel = new QLabel(QStringLiteral("Pitch"), this);
    PitchLabel->setGeometry(14, 26, 50, 14);
    PitchBar = new TSlider(this);
    PitchBar->setOrientation(soHorizontal);
    // The pitch runs from 10 to 2000 and starts at 1000, which PitchBarChange shows as 100 %.
    PitchBar->setMinValue(10);
    PitchBar->setMaxValue(2000);
    PitchBar->setValue(1000);
    PitchBar->setGeometry(64, 26, 254, 14);

    // Sliders stand on screen in the order 1, 2, 6, 5, 4, 3, 7, 8, 12, 11, 10, 9; their
    // numbers, not their places, decide which bands they drive.
    static constexpr int screenOrder[12] = {1, 2, 6, 5, 4, 3, 7, 8, 12, 11, 10, 9};
    // Place 2, for example, holds slider 6, so k is 5. RSlider[5] and LSlider[5] both stand at x
    // 62: the right-channel one in the upper row at y 44, the left-channel one in the lower row at
    // y 124.
    for (int place = 0; place < 12; ++place) {
        const int k = screenOrder[place] - 1;
        RSlider[k] = bandSlider(this, 12 + place * 25, 44);
        LSlider[k] = bandSlider(this, 12 + place * 25, 124);
    }
    CoolLabel2 = new QLabel(
        QStringLiteral(" 60   150   260  500  780   1K   3K   6K   10K  12K  14K  16K"), this);
    CoolLabel2->setGeometry(12, 106, 300, 16);

    EnableCheckBox = new QCheckBox(QStringLiteral("Use Equalizer"), this);
    EnableCheckBox->setGeometry(314, 26, 129, 17);
    EQList = new QComboBox(this);
    EQList->setGeometry(314, 48, 129, 21);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    SaveBtn->setGeometry(314, 76, 65, 41);
    ResetBtn = new QPushButton(QStringLiteral("Reset"), this);
    ResetBtn->setGeometry(378, 76, 65, 41);
    LeftRight = new QPushButton(QStringLiteral("Right = Left"), this);
    LeftRight->setGeometry(314, 124, 129, 41);

    for (TSlider *s : RSlider)
        s->OnChange = [this] { RSlider1Change(); };
    for (TSlider *s : LSlider)
        s->OnChange = [this] { RSlider1Change(); };
    // The check box's click event runs also when code changes its state.
    connect(EnableCheckBox, &QCheckBox::toggled, this, [this] { RSlider1Change(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LeftRight, &QPushButton::clicked, this, [this] { LeftRightClick(); });
    connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
    connect(EQList, &QComboBox::activated, this, [this] { EQListChange(); });
    PitchBar->OnChange = [this] { PitchBarChange(); };
    PitchBar->OnStopTracking = [this] { PitchBarStopTracking(); };

    centreOnScreen(this);
    FormCreate();
}

void TForm11::FormCreate()
{
    FillEqualizerList();
}

void TForm11::ExitBtnClick()
{
    close();
}

void TForm11::RSlider1Change()
{
    ApplyEqualizer();
}

void TForm11::ApplyEqualizer()
{
    // Without a main window or engine nothing is sent, and the sliders keep their values.
    TXaudioPlayer *engine = Form1 ? Form1->engine() : nullptr;
    if (!engine)
        return;
    if (!EnableCheckBox->isChecked()) {
        engine->SetCodecEqualizer(nullptr);
        return;
    }
    const auto bands = EqualizerBands(sliderValues());
    engine->SetCodecEqualizer(&bands);
}

void TForm11::LeftRightClick()
{
    // Copies the left row onto the right one band by band, then applies the result once.
    for (int k = 0; k < 12; ++k)
        RSlider[k]->setValue(LSlider[k]->Value());
    ApplyEqualizer();
}

void TForm11::ResetBtnClick()
{
    for (TSlider *s : LSlider)
        s->setValue(0);
    // After the left row is zeroed, LeftRightClick copies the zeros to the right row and applies
    // the flat setting.
    LeftRightClick();
}

void TForm11::FillEqualizerList()
{
    EQList->clear();
    const QDir folder(programFile(QStringLiteral("Equalizer")));
    // Hidden and system entries count too, and folders are listed beside files; LoadEqualizer's
    // file check catches a chosen folder.
    QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot);
    names.sort(Qt::CaseInsensitive);
    EQList->addItems(names);
}

void TForm11::EQListChange()
{
    LoadEqualizer(programFile(QStringLiteral("Equalizer/")) + EQList->currentText());
}

void TForm11::LoadEqualizer(const QString &path)
{
    // A name that is no longer a regular file, or that is a folder, makes the list be read again
    // from disk.
    if (!QFileInfo(path).isFile()) {
        FillEqualizerList();
        return;
    }
    const EqualizerPreset preset = ReadEqualizerPreset(path);
    for (int k = 0; k < 12; ++k)
        LSlider[k]->setValue(preset.left[k]);
    for (int k = 0; k < 12; ++k)
        RSlider[k]->setValue(preset.right[k]);
    ApplyEqualizer();
}

void TForm11::SaveEqualizer(const QString &path)
{
    WriteEqualizerPreset(path, sliderValues());
}

EqualizerPreset TForm11::sliderValues() const
{
    EqualizerPreset preset;
    for (int k = 0; k < 12; ++k) {
        preset.left[k] = LSlider[k]->Value();
        preset.right[k] = RSlider[k]->Value();
    }
    return preset;
}

void TForm11::PitchBarChange()
{
    if (TXaudioPlayer *engine = Form1 ? Form1->engine() : nullptr)
        engine->SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.DIRECTSOUND.PITCH"),
                                            PitchBar->Value());
    // Value 1000 gives 1000 × 0.001 × 100 = 100, shown as "100 %". Value 50 gives 5, padded to two
    // digits as "05 %".
    const long percent = std::lround(PitchBar->Value() * 0.001 * 100);
    PitchLabel->setText(QStringLiteral("%1 %").arg(percent, 2, 10, QLatin1Char('0')));
}

void TForm11::PitchBarStopTracking()
{
    PitchLabel->setText(QStringLiteral("Pitch"));
}

} // namespace zelbar
