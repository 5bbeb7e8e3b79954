// TForm11, the equalizer window: the band sliders, the presets and the pitch bar.
#include "player/windows/Equalizer.h"

#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "engine/XaudioPlayer.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "player/bar/MainBar.h"
#include "player/windows/FormSupport.h"
#include "player/windows/GradientFrame.h"
#include "player/windows/TitleStrip.h"
#include "widgets/InputDlg.h"
#include "widgets/TovikButton.h"
#include "widgets/TransparentButton.h"
#include "platform/text/LocalText.h"
#include "platform/LocalFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace zelbar {

namespace {

constexpr int DesignWidth = 451;
constexpr int DesignHeight = 200;
// The band sliders' columns: the first one's left edge, and each column's width.
constexpr int SliderLeft = 12;
constexpr int SliderPitch = 25;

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
    s->setGeometry(x, y, SliderPitch, 60);
    return s;
}

TTovikButton1 *tovikButton(QWidget *parent, const QString &caption, QRect place)
{
    auto *b = new TTovikButton1(parent);
    b->setCaption(caption);
    b->setGeometry(place);
    return b;
}

// A preset name the folder can hold as one file of its own: not empty, no folder
// separator, not "." or "..", and short enough for the file system.
bool plainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..") &&
           toLocalBytes(name).size() <= NAME_MAX;
}

// The presets' folder, made when a save finds it missing (a fresh program folder has
// none). One that cannot be made fails the save with the reason, so that a preset is
// never taken for saved when it was not.
void makePresetFolder(const QString &folder, const QString &preset)
{
    if (isFolder(folder))
        return;
    const QByteArray name = toLocalBytes(folder);
    if (::mkdir(name.constData(), 0777) == 0)
        return;
    const int error = errno;
    if (error == EEXIST && isFolder(folder))
        return; // made by someone else meanwhile
    throw ClassLibError(ClassLibError::writeFailed(preset).message() +
                        QStringLiteral(" (the folder \"%1\" cannot be made: %2)")
                            .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

TForm11::TForm11(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Equalizer"));
    resize(DesignWidth, DesignHeight);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    // The frame in its silver look.
    Frame = new GradientFrame(this, cl::Silver);
    FountainFill1 = Frame->Top();
    FountainFill2 = Frame->Left();
    FountainFill3 = Frame->Bottom();
    FountainFill4 = Frame->Right();

    QFont bold = font();
    bold.setBold(true);
    TitleStrip1 = new TitleStrip(this, FountainFill1, QStringLiteral("Zelbar Equalizer"), bold,
                                 [this] { ExitBtnClick(); });
    CoolLabel1 = TitleStrip1->Title();
    ExitBtn = TitleStrip1->CloseButton();

    PitchLabel = new QLabel(QStringLiteral("Pitch"), this);
    PitchLabel->setGeometry(14, 26, 50, 14);
    PitchBar = new TSlider(this);
    PitchBar->setOrientation(soHorizontal);
    PitchBar->setMinValue(10);
    PitchBar->setMaxValue(2000);
    PitchBar->setValue(1000);
    PitchBar->setGeometry(58, 26, 254, 14);

    // Sliders stand on screen in the order 1, 2, 6, 5, 4, 3, 7, 8, 12, 11, 10, 9; their
    // numbers, not their places, decide which bands they drive.
    static constexpr int screenOrder[12] = {1, 2, 6, 5, 4, 3, 7, 8, 12, 11, 10, 9};
    for (int place = 0; place < 12; ++place) {
        const int k = screenOrder[place] - 1;
        RSlider[k] = bandSlider(this, SliderLeft + place * SliderPitch, 44);
        LSlider[k] = bandSlider(this, SliderLeft + place * SliderPitch, 124);
    }
    // Between the rows, each band's caption centred in its sliders' column, in the
    // captions' order from left to right.
    static constexpr const char *bandNames[12] = {"60", "150", "260", "500", "780", "1K",
                                                  "3K", "6K", "10K", "12K", "14K", "16K"};
    CoolLabel2 = new QWidget(this);
    for (int place = 0; place < 12; ++place) {
        auto *caption = new TCoolLabel(CoolLabel2);
        caption->SetTransparent(true);
        caption->SetCaption(QString::fromLatin1(bandNames[place]));
        caption->SetAutoSize(false);
        caption->SetAlignment(taCenter);
        caption->setGeometry(place * SliderPitch, 0, SliderPitch, caption->height());
        BandCaption[static_cast<std::size_t>(place)] = caption;
    }
    CoolLabel2->setGeometry(SliderLeft, 107, 12 * SliderPitch, BandCaption[0]->height());

    EnableCheckBox = new QCheckBox(QStringLiteral("Use Equalizer"), this);
    EnableCheckBox->setGeometry(314, 26, 129, 17);
    EQList = new QComboBox(this);
    EQList->setEditable(false);
    EQList->setGeometry(314, 48, 129, 21);
    SaveBtn = tovikButton(this, QStringLiteral("Save"), {314, 76, 65, 41});
    ResetBtn = tovikButton(this, QStringLiteral("Reset"), {378, 76, 65, 41});
    LeftRight = tovikButton(this, QStringLiteral("Right = Left"), {314, 124, 129, 41});
    LeftRight->setFontColor(cl::Yellow);
    inputdlg = new Tinputdlg(this);
    inputdlg->setCaption(QStringLiteral("Enter equalizer file name."));

    SetCodecEqualizer = [](const std::array<std::int8_t, 64> *table) {
        if (TXaudioPlayer *engine = Form1 ? Form1->engine() : nullptr)
            engine->SetCodecEqualizer(table);
    };
    for (TSlider *s : RSlider)
        s->OnChange = [this] { RSlider1Change(); };
    for (TSlider *s : LSlider)
        s->OnChange = [this] { RSlider1Change(); };
    // The check box's click event runs also when code changes its state.
    connect(EnableCheckBox, &QCheckBox::toggled, this, [this] { RSlider1Change(); });
    LeftRight->OnClick = [this] { LeftRightClick(); };
    ResetBtn->OnClick = [this] { ResetBtnClick(); };
    SaveBtn->OnClick = [this] { SaveBtnClick(); };
    connect(EQList, &QComboBox::activated, this, [this] { EQListChange(); });
    PitchBar->OnChange = [this] { PitchBarChange(); };
    PitchBar->OnStopTracking = [this] { PitchBarStopTracking(); };
    // The window is moved by its whole frame and by its own background.
    for (QWidget *handle : std::initializer_list<QWidget *>{this, FountainFill2, FountainFill3, FountainFill4})
        TitleStrip1->DragBy(handle);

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
    if (!SetCodecEqualizer)
        return;
    if (!EnableCheckBox->isChecked()) {
        SetCodecEqualizer(nullptr);
        return;
    }
    const auto bands = EqualizerBands(sliderValues());
    SetCodecEqualizer(&bands);
}

void TForm11::LeftRightClick()
{
    for (int k = 0; k < 12; ++k)
        RSlider[k]->setValue(LSlider[k]->Value());
    ApplyEqualizer();
}

void TForm11::ResetBtnClick()
{
    for (TSlider *s : LSlider)
        s->setValue(0);
    LeftRightClick();
}

void TForm11::FillEqualizerList()
{
    EQList->clear();
    QStringList names = folderEntries(programFile(QStringLiteral("Equalizer")), EntryKind::All);
    names.sort(Qt::CaseInsensitive);
    EQList->addItems(names);
}

void TForm11::EQListChange()
{
    LoadEqualizer(programFile(QStringLiteral("Equalizer/")) + EQList->currentText());
}

void TForm11::SaveBtnClick()
{
    if (inputdlg->Execute(this)) {
        const QString name = inputdlg->Value();
        const QString folder = programFile(QStringLiteral("Equalizer"));
        if (plainFileName(name)) {
            const QString path = folder + QLatin1Char('/') + name;
            try {
                makePresetFolder(folder, path);
                SaveEqualizer(path);
            } catch (const ClassLibError &) {
                FillEqualizerList();
                throw;
            }
        }
    }
    FillEqualizerList();
}

void TForm11::LoadEqualizer(const QString &path)
{
    if (!isFile(path)) {
        FillEqualizerList();
        return;
    }
    const EqualizerPresetRead read = ReadEqualizerPreset(path);
    // The lines that read well are applied even when others did not: one bad line
    // must not cost the other 23 values.
    bool any = false;
    for (std::size_t k = 0; k < 12; ++k) {
        if (read.lineRead[k]) {
            LSlider[k]->setValue(read.preset.left[k]);
            any = true;
        }
    }
    for (std::size_t k = 0; k < 12; ++k) {
        if (read.lineRead[12 + k]) {
            RSlider[k]->setValue(read.preset.right[k]);
            any = true;
        }
    }
    if (any)
        ApplyEqualizer();
    m_partlyRead.clear();
    if (read.complete())
        return;
    // What the sliders hold now is not what the file holds: until the user changes
    // them, the file is not overwritten with them at exit.
    m_partlyRead = path;
    m_partlyReadValues = sliderValues();
    throw ClassLibError(read.error);
}

bool TForm11::HoldsPartOf(const QString &path) const
{
    return !m_partlyRead.isEmpty() && path == m_partlyRead && sliderValues() == m_partlyReadValues;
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
    const long percent = std::lround(PitchBar->Value() * 0.001 * 100);
    PitchLabel->setText(QStringLiteral("%1 %").arg(percent, 2, 10, QLatin1Char('0')));
}

void TForm11::PitchBarStopTracking()
{
    PitchLabel->setText(QStringLiteral("Pitch"));
}

} // namespace zelbar
