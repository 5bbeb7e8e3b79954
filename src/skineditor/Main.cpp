// The skin editor's main window (TForm1): the mask's settings, pictures and commands.
#include "Main.h"

#include "About.h"
#include "CaptionDrag.h"
#include "widgets/BitmapFile.h"
#include "MaskFile.h"
#include "Save.h"
#include "Test.h"
#include "View.h"
#include "components/CoolColorPickBtn.h"
#include "platform/Application.h"
#include "platform/FileAssociation.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenPlace.h"
#include "widgets/AnotherGauge.h"
#include "widgets/Dialogs.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/GradientCaption.h"
#include "widgets/ShakeBtn.h"
#include "widgets/Slider.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>

namespace zelbar::drapel {

namespace {

// Height of the painted title strip and of the menu row below it; the rows of
// controls start under them.
constexpr int CaptionHeight = 22;
constexpr int MenuHeight = 22;
// Each row's y is given from the top of the rows and shifted down by 44 pixels, so a row placed at
// y 8 lands at y 52 in the window.
constexpr int Top = CaptionHeight + MenuHeight;

// Every helper below takes its place in row coordinates and adds Top; the new control is parented
// to the window, which owns it.
QLabel *label(QWidget *parent, const QString &text, QRect place)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place.translated(0, Top));
    return l;
}

TShakeBtn *shakeButton(QWidget *parent, const QString &caption, QRect place)
{
    auto *b = new TShakeBtn(caption, parent);
    b->setGeometry(place.translated(0, Top));
    return b;
}

TCoolColorPickBtn *colourButton(QWidget *parent, TColor colour, QRect place)
{
    auto *b = new TCoolColorPickBtn(parent);
    b->SetSelectedColor(colour);
    b->setGeometry(place.translated(0, Top));
    return b;
}

TTransparentButton *pickButton(QWidget *parent, const QString &caption, QRect place)
{
    auto *b = new TTransparentButton(parent);
    b->setCaption(caption);
    b->setFrame(frRegular);
    b->setGeometry(place.translated(0, Top));
    return b;
}

// The pop-up list shows up to 20 items before it scrolls.
QComboBox *dropDown(QWidget *parent, const QStringList &items, QRect place)
{
    auto *c = new QComboBox(parent);
    c->addItems(items);
    c->setGeometry(place.translated(0, Top));
    c->setMaxVisibleItems(20);
    return c;
}

TSpinEdit *spinEdit(QWidget *parent, int min, int max, int value, QRect place)
{
    auto *s = new TSpinEdit(parent);
    s->setMinValue(min);
    s->setMaxValue(max);
    s->setValue(value);
    s->setGeometry(place.translated(0, Top));
    return s;
}

// A sunken rule 390 pixels long and 2 pixels tall at x 4, dividing one row of controls from the
// next.
void rule(QWidget *parent, int y)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, Top + y, 390, 2);
}

// The even sizes from 8 to 30, twelve items: index 1 is "10" and index 2 is "12", the sizes
// FormCreate selects for the title and the play time.
QStringList fontSizes()
{
    QStringList sizes;
    for (int size = 8; size <= 30; size += 2)
        sizes.append(QString::number(size));
    return sizes;
}

// Only the file's name is kept, without its folder: a back image chosen as ".../skins/back.bmp"
// shows and is saved as "back.bmp".
QString bareName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Only items 0 to 3 map to a kind; VUKindChange checks that range before calling and handles item
// 4 itself.
TGaugeKind gaugeKindOf(int item)
{
    static const TGaugeKind kinds[] = {gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle};
    return kinds[item];
}

} // namespace

// A frameless window 398 pixels wide and 478 tall (44 for the caption and menu, 434 for the rows);
// its title strip is painted by the gradient caption.
TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar Drapel"));
    setFont(formPixelFont(QStringLiteral("Arial"), 12, true));
    resize(398, Top + 434);

    RxGradientCaption1 = new TRxGradientCaption(this);
    RxGradientCaption1->setCaption(QStringLiteral("Zelbar Drapel "));
    RxGradientCaption1->setGradientSteps(200);
    RxGradientCaption1->setFont(formPixelFont(QStringLiteral("Arial"), 16, true));
    RxGradientCaption1->setFontColor(cl::White);
    RxGradientCaption1->setStartColor(cl::Black);
    RxGradientCaption1->setEndColor(cl::Navy);
    new CaptionDrag(RxGradientCaption1, this);

    MainMenu1 = new QMenuBar(this);
    // Keeps the menu bar inside the window at the geometry set below, instead of moving it to a
    // platform-wide menu bar.
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setGeometry(0, CaptionHeight, 398, MenuHeight);
    QMenu *files = MainMenu1->addMenu(QStringLiteral("Files"));
    Load1 = files->addAction(QStringLiteral("Load Mask"));
    Save1 = files->addAction(QStringLiteral("Save Mask"));
    files->addSeparator();
    TestMask1 = files->addAction(QStringLiteral("Test Mask"));
    files->addSeparator();
    Exit1 = files->addAction(QStringLiteral("Exit"));
    QMenu *zelbar = MainMenu1->addMenu(QStringLiteral("Zelbar"));
    About1 = zelbar->addAction(QStringLiteral("About"));

    // Row 1: the back bitmap.
    LoadBackImage = shakeButton(this, QStringLiteral("Load Back Image"), {8, 8, 136, 25});
    // Shows the bare name of the loaded back image; SaveMask writes this text as the mask's back
    // image.
    BackImage = new QLineEdit(this);
    BackImage->setReadOnly(true);
    BackImage->setGeometry(152, Top + 10, 238, 21);
    rule(this, 40);

    // Row 2: the mask colour and the colour picker.
    label(this, QStringLiteral("Back Image Mask Color"), {8, 52, 150, 16});
    CP1 = colourButton(this, cl::Olive, {160, 46, 40, 27});
    G1 = pickButton(this, QStringLiteral("Pick"), {204, 48, 40, 23});
    PColor = new QFrame(this);
    PColor->setFrameShape(QFrame::Panel);
    PColor->setFrameShadow(QFrame::Sunken);
    PColor->setAutoFillBackground(true);
    PColor->setGeometry(252, Top + 46, 40, 27);
    // Must follow the creation of PColor, since setting the picked colour also paints that panel.
    SetPickedColor(cl::Black);
    Pick = pickButton(this, QStringLiteral("Pick Color"), {298, 48, 92, 23});
    rule(this, 80);

    // Row 3: the slider thumb.
    LoadSliderThumb = shakeButton(this, QStringLiteral("Load Slider Thumb"), {8, 88, 136, 25});
    auto *thumbPanel = new QFrame(this);
    thumbPanel->setGeometry(152, Top + 88, 49, 25);
    // Holds the loaded thumb picture; ApplyThumbImage reads it back from here for the slider
    // preview.
    ThumbImage = new QLabel(thumbPanel);
    ThumbImage->setGeometry(0, 0, 49, 25);
    ThumbImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ThumbName = new QLineEdit(this);
    ThumbName->setReadOnly(true);
    ThumbName->setGeometry(208, Top + 90, 182, 21);
    rule(this, 120);

    // Row 4: the slider's orientation and colour, with its preview.
    label(this, QStringLiteral("Slider Style"), {8, 132, 76, 16});
    // SliderWayChange makes index 0 vertical and every other index horizontal; FormCreate selects
    // index 1.
    SliderWay = dropDown(this, SliderKindWords(), {84, 128, 96, 23});
    CP2 = colourButton(this, cl::White, {186, 126, 40, 27});
    G2 = pickButton(this, QStringLiteral("Pick"), {230, 128, 40, 23});
    Slider = new TSlider(this);
    Slider->setGeometry(278, Top + 127, 112, 25);
    Slider->setMinValue(0);
    Slider->setMaxValue(100);
    Slider->setIncrement(10);
    Slider->setValue(0);
    Slider->setNumThumbStates(2);
    Slider->setSmooth(true);
    Slider->setColor(cl::White);
    rule(this, 160);

    // Row 5: the bounds of the selected layout object.
    label(this, QStringLiteral("Change Width, Height, Top, and Left ..."), {8, 166, 380, 16});
    label(this, QStringLiteral("W"), {8, 190, 14, 16});
    // Width and height start at 1, while top and left may go down to -999, so a placeholder can
    // stand partly outside the layout window; SaveMask writes values clamped to these ranges.
    SW = spinEdit(this, 1, 9999, 201, {24, 186, 66, 23});
    label(this, QStringLiteral("H"), {98, 190, 14, 16});
    SH = spinEdit(this, 1, 9999, 19, {114, 186, 66, 23});
    label(this, QStringLiteral("T"), {188, 190, 14, 16});
    ST = spinEdit(this, -999, 9999, 88, {204, 186, 66, 23});
    label(this, QStringLiteral("L"), {278, 190, 14, 16});
    SL = spinEdit(this, -999, 9999, 8, {294, 186, 66, 23});
    label(this, QStringLiteral("Choose one of this objects"), {8, 220, 190, 16});
    // An item's index is also its placeholder's index in the layout window: items 0 to 11 take a
    // width and height from the edits, while from 12 on they are the glyph placeholders that
    // PlayClick sizes from their glyphs.
    Objects = dropDown(this, MaskObjectNames(), {200, 216, 190, 23});
    rule(this, 248);

    // Row 6: the play time's font size and the theme colours.
    label(this, QStringLiteral("Play Time Font Size :  "), {8, 262, 150, 16});
    FontSize = dropDown(this, fontSizes(), {160, 258, 56, 23});
    label(this, QStringLiteral("Choose your Best Colors.."), {226, 252, 168, 16});
    label(this, QStringLiteral("From.."), {226, 274, 44, 16});
    BCP1 = colourButton(this, cl::Blue, {270, 270, 36, 24});
    label(this, QStringLiteral("To.."), {314, 274, 30, 16});
    BCP2 = colourButton(this, cl::White, {344, 270, 36, 24});
    rule(this, 300);

    // Row 7: the song title.
    label(this, QStringLiteral("Song Title Font Size :"), {8, 314, 150, 16});
    TitleFontSize = dropDown(this, fontSizes(), {160, 310, 56, 23});
    label(this, QStringLiteral("BackGround Color"), {220, 314, 110, 16});
    CP3 = colourButton(this, cl::White, {330, 308, 26, 27});
    G3 = pickButton(this, QStringLiteral("Pick"), {358, 310, 34, 23});
    rule(this, 342);

    // Row 8: the level meters, with their previews.
    label(this, QStringLiteral("VU-Meter kind :"), {8, 356, 104, 16});
    VUKind = dropDown(this, VuKindWords(), {112, 352, 110, 23});
    CP4 = colourButton(this, cl::Black, {228, 350, 36, 27});
    G4 = pickButton(this, QStringLiteral("Pick"), {268, 352, 40, 23});
    // The two meter previews share one place; GradP lies above VU and is shown only for the fifth
    // VU kind.
    VU = new TGauge(this);
    VU->setGeometry(314, Top + 350, 76, 27);
    VU->setShowText(false);
    VU->setProgress(50);
    VU->setForeColor(cl::Green);
    VU->setBackColor(cl::Black);
    VU->setColor(cl::Black);
    GradP = new TAnotherGauge(this);
    GradP->setGeometry(VU->geometry());
    GradP->setMinValue(0);
    GradP->setMaxValue(100);
    GradP->setValue(50);
    GradP->setLowValue(10);
    GradP->setHighValue(40);
    GradP->setBlockHeight(3);
    GradP->setForeColor(cl::Lime);
    GradP->setLowColor(cl::Green);
    GradP->setHighColor(cl::Red);
    GradP->setColor(cl::Black);
    GradP->raise();
    rule(this, 384);

    // Row 9: the glyph choosers.
    TShakeBtn **choosers[] = {&Play, &Pause, &Stop, &Open, &Prev, &Next, &Loop, &Rand};
    const char *names[] = {"Play", "Pause", "Stop", "Open", "Prev", "Next", "Loop", "Rand"};
    for (int i = 0; i < 8; ++i) {
        TShakeBtn *b = shakeButton(this, QString::fromLatin1(names[i]), {8 + i * 48, 396, 41, 25});
        b->setFont(formPixelFont(QStringLiteral("Arial"), 11, true));
        *choosers[i] = b;
        m_choosers[static_cast<std::size_t>(i)] = b;
        // The button is captured so that the shared handler knows which chooser was clicked.
        b->OnClick = [this, b] { PlayClick(b); };
    }

    // OpenDialog1 serves every bitmap (back image, slider thumb and glyphs), OpenDialog2 the masks
    // for loading and for testing.
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetFilter(QStringLiteral("Piture|*.bmp"));
    OpenDialog1->SetDefaultExt(QStringLiteral("*.bmp"));
    OpenDialog1->SetOptions(ofFileMustExist | ofPathMustExist | ofHideReadOnly);
    OpenDialog2 = new TOpenDialog(this);
    OpenDialog2->SetFilter(QStringLiteral("Zelbar Masks|*.msk"));
    OpenDialog2->SetDefaultExt(QStringLiteral("*.msk"));
    OpenDialog2->SetOptions(ofFileMustExist | ofPathMustExist | ofHideReadOnly);

    // The events. The lists run their handlers only when the user picks an item.
    LoadBackImage->OnClick = [this] { LoadBackImageClick(); };
    // CP3 and the two theme colour buttons get no handler; their colours are read only when the
    // mask is saved.
    CP1->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { CP1MouseUp(); };
    CP2->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { CP2MouseUp(); };
    CP4->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { CP4MouseUp(); };
    LoadSliderThumb->OnClick = [this] { LoadSliderThumbClick(); };
    connect(SliderWay, &QComboBox::activated, this, [this] { SliderWayChange(); });
    connect(Objects, &QComboBox::activated, this, [this] { ObjectsChange(); });
    connect(FontSize, &QComboBox::activated, this, [this] { FontSizeChange(); });
    connect(VUKind, &QComboBox::activated, this, [this] { VUKindChange(); });
    SW->OnChange = [this] { SWChange(); };
    SH->OnChange = [this] { SHChange(); };
    ST->OnChange = [this] { STChange(); };
    SL->OnChange = [this] { SLChange(); };
    Pick->OnClick = [this] { PickClick(); };
    // The four Pick buttons share one handler, which tells them apart by the button passed in.
    for (TTransparentButton *g : {G1, G2, G3, G4})
        g->OnClick = [this, g] { G1Click(g); };
    connect(Load1, &QAction::triggered, this, [this] { Load1Click(); });
    connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
    connect(TestMask1, &QAction::triggered, this, [this] { TestMask1Click(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });

    frameWindow(this);
    centreOnScreen(this);
}

// Clears the global pointer only when it still names this window, so later code finds null instead
// of a deleted window.
TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

// setCurrentIndex never emits activated, so selecting this way runs none of the list handlers
// connected in the constructor.
void TForm1::selectQuietly(QComboBox *list, int index)
{
    list->setCurrentIndex(index);
}

// Selects the lists' defaults, then registers the mask file type. When registration throws, the
// dialogs' folders are still set before the error is passed on to the caller, which shows it in
// the error box.
void TForm1::FormCreate()
{
    GradP->hide();
    // Horizontal slider, the first object, play time size 12, title size 10 and the first VU kind;
    // the previews are not updated by these selections.
    selectQuietly(SliderWay, 1);
    selectQuietly(Objects, 0);
    selectQuietly(FontSize, 2);
    selectQuietly(TitleFontSize, 1);
    selectQuietly(VUKind, 0);
    // One editor edits one mask: a start for each mask chosen.
    const QString program = programFilePath();
    try {
        RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"),
                         QStringLiteral("Zelbar Mask File"), program, OpenCommand{program});
    } catch (const std::exception &) {
        // The dialogs still open in the Masks folder; the error box tells the user
        // that the association could not be made.
        OpenDialog1->SetInitialDir(MasksFolder());
        OpenDialog2->SetInitialDir(MasksFolder());
        throw;
    }
    OpenDialog1->SetInitialDir(MasksFolder());
    OpenDialog2->SetInitialDir(MasksFolder());
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the editor, whatever else is shown.
    event->accept();
    // Ends the event loop even while the layout window or a dialog is still open.
    QCoreApplication::quit();
}

// The bounds row as a band across the whole window, in the window's coordinates. The edits span y
// 230 to 252 and the object list y 260 to 282; moving the top up 20 pixels gives 210, the heading
// label's top, and the band runs from x 0 to width() - 1.
QRect TForm1::BoundsFields() const
{
    QRect fields;
    for (const QWidget *w : std::initializer_list<const QWidget *>{SW, SH, ST, SL, Objects})
        fields |= w->geometry();
    // The row's labels: its heading 20 pixels above the fields, the letters before them.
    fields.setTop(fields.top() - 20);
    fields.setLeft(0);
    fields.setRight(width() - 1);
    return fields;
}

int TForm1::PickedColor() const
{
    return m_picked;
}

// Keeps the colour for the Pick buttons and shows it in the PColor panel.
void TForm1::SetPickedColor(int color)
{
    m_picked = color;
    QPalette pal = PColor->palette();
    pal.setColor(QPalette::Window, toQColor(color));
    PColor->setPalette(pal);
}

// A cancelled dialog changes nothing. The layout window is hidden while it takes the new picture's
// size and shape, and shown again only after its placeholders are fitted and it is placed beside
// this window. Each new back image resets the mask colour to olive.
void TForm1::LoadBackImageClick()
{
    if (!OpenDialog1->Execute(this))
        return;
    const QString file = OpenDialog1->FileName();
    Form2->hide();
    BackImage->setText(bareName(file));
    const QImage picture = ReadBitmapFile(file);
    Form2->BackImage->setPixmap(QPixmap::fromImage(picture));
    Form2->BackImage->resize(picture.size());
    Form2->resize(picture.size());
    Form2->FormShaper1->setPicture(Form2->BackBitmap());
    CP1->SetSelectedColor(cl::Olive);
    Form2->FormShaper1->setMaskColor(CP1->SelectedColor());
    Form2->FitPlaceholders(picture.size());
    PlaceBesideMain(Form2);
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

// Also run by G1Click after it copies the picked colour into CP1; the picture is set again between
// the two mask colour settings.
void TForm1::CP1MouseUp()
{
    Form2->FormShaper1->setMaskColor(CP1->SelectedColor());
    Form2->FormShaper1->setPicture(Form2->BackBitmap());
    Form2->FormShaper1->setMaskColor(CP1->SelectedColor());
}

// A cancelled dialog changes nothing; the bare name shown is the one SaveMask writes as the slider
// thumb.
void TForm1::LoadSliderThumbClick()
{
    if (!OpenDialog1->Execute(this))
        return;
    const QString file = OpenDialog1->FileName();
    ThumbName->setText(bareName(file));
    ThumbImage->setPixmap(QPixmap::fromImage(ReadBitmapFile(file)));
    ApplyThumbImage();
}

void TForm1::ApplyThumbImage()
{
    // The same picture serves as both the horizontal and the vertical thumb.
    const QImage thumb = ThumbImage->pixmap().toImage();
    Slider->setThumbHorizontal(thumb);
    Slider->setThumbVertical(thumb);
}

void TForm1::CP2MouseUp()
{
    Slider->setColor(CP2->SelectedColor());
}

void TForm1::SliderWayChange()
{
    Slider->setOrientation(SliderWay->currentIndex() == 0 ? soVertical : soHorizontal);
}

// All four bounds are read before any edit is set, because setting one edit already runs its
// change handler on the placeholder; reading first keeps later edits from picking up values the
// earlier ones rewrote.
void TForm1::ObjectsChange()
{
    const int index = Objects->currentIndex();
    if (index < 0)
        return;
    const QWidget *p = Form2->Placeholder(index);
    // Each value set here runs its edit's change handler when the text changes,
    // which writes the clamped value back to the placeholder.
    const int width = p->width(), height = p->height(), left = p->x(), top = p->y();
    SW->setValue(width);
    SH->setValue(height);
    SL->setValue(left);
    ST->setValue(top);
    // The same bound of 11 is checked in SWChange and SHChange, so objects from 12 on can only be
    // moved.
    const bool sized = index <= 11;
    SW->setEnabled(sized);
    SH->setEnabled(sized);
}

void TForm1::SWChange()
{
    // Index -1, when no object is selected, leaves every placeholder as it is; the same check
    // holds for the other three edits.
    const int index = Objects->currentIndex();
    if (index >= 0 && index <= 11) {
        QWidget *p = Form2->Placeholder(index);
        p->resize(SW->Value(), p->height());
    }
}

void TForm1::SHChange()
{
    const int index = Objects->currentIndex();
    if (index >= 0 && index <= 11) {
        QWidget *p = Form2->Placeholder(index);
        p->resize(p->width(), SH->Value());
    }
}

void TForm1::STChange()
{
    const int index = Objects->currentIndex();
    if (index >= 0) {
        QWidget *p = Form2->Placeholder(index);
        p->move(p->x(), ST->Value());
    }
}

void TForm1::SLChange()
{
    const int index = Objects->currentIndex();
    if (index >= 0) {
        QWidget *p = Form2->Placeholder(index);
        p->move(SL->Value(), p->y());
    }
}

// Only the play time's font follows this list; the title size has no handler and is read when the
// mask is saved.
void TForm1::FontSizeChange()
{
    bool ok = false;
    const int size = FontSize->currentText().toInt(&ok);
    if (ok && size > 0)
        Form2->PlayTime->setFont(formFont(QStringLiteral("Arial"), size, true));
}

// Items 0 to 3 hide the gradient meter and set the gauge's kind; item 4 shows the gradient meter
// over the gauge; any other index changes nothing.
void TForm1::VUKindChange()
{
    const int item = VUKind->currentIndex();
    if (item >= 0 && item <= 3) {
        GradP->hide();
        VU->setKind(gaugeKindOf(item));
    } else if (item == 4) {
        GradP->show();
        GradP->raise();
    }
}

void TForm1::CP4MouseUp()
{
    VU->setBackColor(CP4->SelectedColor());
    GradP->setColor(CP4->SelectedColor());
}

// The sender's position i in m_choosers selects placeholder 12 + i, so Next (i = 5) sets
// placeholder 17. A glyph 160 by 20 sizes it to 42 by 22. The tooltip keeps the bare file name,
// which SaveMask writes as that button's glyph.
void TForm1::PlayClick(TShakeBtn *sender)
{
    const auto at = std::find(m_choosers.begin(), m_choosers.end(), sender);
    if (at == m_choosers.end() || !OpenDialog1->Execute(this))
        return;
    const QString file = OpenDialog1->FileName();
    TTransparentButton *placeholder = Form2->Placeholder(12 + int(at - m_choosers.begin()));
    const QImage glyph = ReadBitmapFile(file);
    placeholder->setGlyph(QPixmap::fromImage(glyph));
    placeholder->setCaption(QString());
    placeholder->resize(glyph.width() / 4 + 2, glyph.height() + 2);
    sender->setToolTip(bareName(file));
}

void TForm1::PickClick()
{
    // Only toggles the button's down state.
    Pick->setDown(!Pick->Down());
}

// Copies the picked colour to the colour button belonging to the sender and applies it as that
// button's mouse-up would: G1 through CP1MouseUp, G2 on the slider, G4 on both meters, G3 only on
// its button.
void TForm1::G1Click(TTransparentButton *sender)
{
    const TColor picked = PickedColor();
    if (sender == G1) {
        CP1->SetSelectedColor(picked);
        CP1MouseUp();
    } else if (sender == G2) {
        Slider->setColor(picked);
        CP2->SetSelectedColor(picked);
    } else if (sender == G3) {
        CP3->SetSelectedColor(picked);
    } else if (sender == G4) {
        CP4->SetSelectedColor(picked);
        VU->setBackColor(CP4->SelectedColor());
        GradP->setColor(CP4->SelectedColor());
    }
}

void TForm1::Load1Click()
{
    if (OpenDialog2->Execute(this))
        LoadMaskForEdit(Form2, OpenDialog2->FileName());
}

// Shows the Save Skin dialog; the saving itself goes through SaveMask.
void TForm1::Save1Click()
{
    Form4->show();
    Form4->raise();
    Form4->activateWindow();
}

void TForm1::TestMask1Click()
{
    if (OpenDialog2->Execute(this))
        LoadMaskForTest(Form5, OpenDialog2->FileName());
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    Form3->PageControl1->setCurrentIndex(0);
    Form3->show();
    Form3->raise();
}

// Gathers every setting into one record and writes it to path. Selecting each object also rewrites
// its placeholder with the clamped bounds, so saving can move a placeholder: one at left -1200
// ends at -999.
void TForm1::SaveMask(const QString &path)
{
    MaskRecord mask;
    mask.BackImage = BackImage->text();
    mask.BackColor = CP1->SelectedColor();
    mask.SliderThumb = ThumbName->text();
    mask.SliderColor = CP2->SelectedColor();
    mask.SliderKind = SliderWay->currentText();
    // The lists always name a size (a loaded mask selects the nearest one).
    mask.TimeFont = FontSize->currentText().toInt();
    mask.TitleFont = TitleFontSize->currentText().toInt();
    mask.TitleColor = CP3->SelectedColor();
    mask.VUKind = VUKind->currentText();
    mask.VUColor = CP4->SelectedColor();
    QString *glyphs[8] = {&mask.PlayBtn, &mask.PauseBtn, &mask.StopBtn, &mask.OpenBtn,
                          &mask.PrevBtn, &mask.NextBtn,  &mask.LoopBtn, &mask.RandBtn};
    for (int i = 0; i < 8; ++i)
        *glyphs[i] = GlyphChooser(i)->toolTip();
    // Selecting each object brings its placeholder's bounds, clamped to the edits'
    // ranges, into the spin edits, which are what is written.
    for (int i = 0; i < MaskObjectCount; ++i) {
        // Afterwards the list is left at the last object, with the edits showing its bounds.
        Objects->setCurrentIndex(i);
        ObjectsChange();
        mask.Objects[static_cast<std::size_t>(i)] = {SW->Value(), SH->Value(), ST->Value(), SL->Value()};
    }
    // Only the positions of the volume and balance controls are saved, not their sizes.
    mask.VolumeL = Form2->Volume->x();
    mask.VolumeT = Form2->Volume->y();
    mask.BalanceL = Form2->Balance->x();
    mask.BalanceT = Form2->Balance->y();
    mask.BestColor1 = BCP1->SelectedColor();
    mask.BestColor2 = BCP2->SelectedColor();
    // Falls back to a fixed author name when the Save Skin dialog does not exist.
    mask.Author = Form4 ? Form4->Author->text() : QStringLiteral("Dorin Kasvel");
    // One replacement of the file: a failed save leaves an existing mask whole.
    WriteMask(path, mask);
}

} // namespace zelbar::drapel
