// The skin editor's layout window (TForm2): the mask's pictures and the dragging of its
// controls.
#include "View.h"

#include "Main.h"
#include "widgets/BitmapFile.h"
#include "MaskFile.h"
#include "Save.h"
#include "components/CoolColorPickBtn.h"
#include "platform/Application.h"
#include "platform/DialogPlacement.h"
#include "platform/ScreenPlace.h"
#include "LayoutPlace.h"
#include "widgets/AnotherGauge.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/ShakeBtn.h"
#include "widgets/Slider.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace zelbar::drapel {

TPictureLabel::TPictureLabel(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPictureLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->globalPosition().toPoint();
    }
    QLabel::mousePressEvent(event);
}

void TPictureLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), at.x(), at.y());
    QLabel::mouseMoveEvent(event);
}

void TPictureLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and release of the left button; the window may have moved
    // under the pointer in between (the shaper drags it), which still counts.
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        if (OnClick)
            OnClick();
    }
    QLabel::mouseReleaseEvent(event);
}

namespace {

struct PlaceholderSpec {
    TTransparentButton *TForm2::*member;
    const char *caption;
    QRect place;
    TButtonFrame frame;
    int object; // index of the layout object, -1 for the volume and balance blocks
};

// The placeholders in their creation order: later ones lie above earlier ones.
const PlaceholderSpec placeholderSpecs[] = {
    {&TForm2::PlayList, "P", {88, 8, 17, 14}, frRegular, 3},
    {&TForm2::Configration, "C", {120, 8, 17, 14}, frRegular, 5},
    {&TForm2::Information, "i", {104, 8, 17, 14}, frRegular, 4},
    {&TForm2::Minimize, "-", {152, 8, 17, 14}, frRegular, 7},
    {&TForm2::OnTop, "T", {136, 8, 17, 14}, frRegular, 6},
    {&TForm2::ExitBtn, "x", {176, 8, 17, 14}, frRegular, 8},
    {&TForm2::About, "About", {8, 8, 73, 17}, frRegular, 2},
    {&TForm2::SongTitle, "Song Title", {8, 64, 201, 24}, frRegular, 1},
    {&TForm2::Slider, "Slider", {8, 88, 201, 19}, frRegular, 0},
    {&TForm2::PlayTime, "[00:00]", {144, 32, 65, 23}, frRegular, 9},
    {&TForm2::OpenBtn, "^", {184, 136, 20, 16}, frLight, 15},
    {&TForm2::PrevBtn, "<-", {136, 136, 19, 15}, frLight, 16},
    {&TForm2::NextBtn, "->", {160, 136, 19, 15}, frLight, 17},
    {&TForm2::Volume, "Volume", {8, 32, 62, 27}, frRegular, -1},
    {&TForm2::Balance, "Balance", {80, 32, 45, 27}, frRegular, -1},
    {&TForm2::VU_R, "VU-Meter  R", {8, 128, 121, 9}, frRegular, 10},
    {&TForm2::VU_L, "VU-Meter  L", {8, 144, 121, 9}, frRegular, 11},
    {&TForm2::PlayBtn, "Play", {176, 176, 33, 24}, frLight, 12},
    {&TForm2::PauseBtn, "Pause", {136, 176, 32, 25}, frLight, 13},
    {&TForm2::StopBtn, "Stop", {96, 176, 32, 25}, frLight, 14},
    {&TForm2::LoopBtn, "Loop", {48, 176, 32, 25}, frLight, 18},
    {&TForm2::RandBtn, "Rand", {8, 176, 33, 25}, frLight, 19},
};

// The right and bottom edges of the default places together.
QSize defaultExtent()
{
    QRect all;
    for (const PlaceholderSpec &spec : placeholderSpecs)
        all |= spec.place;
    return {all.right() + 1, all.bottom() + 1};
}

// The list item of a font size: the sizes run from 8 to 30 in steps of 2, an odd
// size falling to the even one below it. Sizes outside the list select its nearest
// end, so that the list always names a size and the next save writes one.
int fontSizeItem(int size)
{
    return std::clamp(size / 2 - 4, 0, 11);
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zelbar"));
    resize(221, 218);
    setFont(formPixelFont(QStringLiteral("MS Sans Serif"), 11));

    BackImage = new TPictureLabel(this);
    BackImage->setGeometry(0, 0, 221, 218);
    BackImage->OnMouseMove = [this](Qt::KeyboardModifiers shift, int x, int y) {
        BackImageMouseMove(shift, x, y);
    };
    BackImage->OnClick = [this] { BackImageClick(); };

    FormShaper1 = new TFormShaper(this);
    FormShaper1->setMaskColor(cl::Black);
    FormShaper1->setActive(false);
    FormShaper1->setMoveMode(fmFullMove);

    std::size_t created = 0;
    for (const PlaceholderSpec &spec : placeholderSpecs) {
        auto *b = new TTransparentButton(this);
        b->setCaption(QString::fromLatin1(spec.caption));
        b->setGeometry(spec.place);
        b->setFrame(spec.frame);
        b->setNumGlyphs(4);
        b->setMovable(true);
        b->setFontColor(cl::Red);
        this->*spec.member = b;
        if (spec.object >= 0)
            m_objects[static_cast<std::size_t>(spec.object)] = b;
        m_placeholders[created] = b;
        m_editorPlaces[created] = spec.place;
        ++created;
    }
    PlayTime->setFont(formPixelFont(QStringLiteral("Arial"), 16, true));

    // FormCreate: the shaper shows its picture in the back picture.
    FormShaper1->setBackground(BackImage);
    centreOnScreen(this);
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

TTransparentButton *TForm2::Placeholder(int object) const
{
    return m_objects.at(static_cast<std::size_t>(object));
}

QImage TForm2::BackBitmap() const
{
    return BackImage->pixmap().toImage();
}

void TForm2::FitPlaceholders(QSize picture)
{
    // A wide, low picture keeps the default widths. The default placeholders stand side
    // by side; shrinking all their places and sizes by the same factors keeps them so.
    const QSize extent = defaultExtent();
    const double sx = std::min(1.0, double(std::max(picture.width(), 0)) / extent.width());
    const double sy = std::min(1.0, double(std::max(picture.height(), 0)) / extent.height());
    for (std::size_t i = 0; i < m_placeholders.size(); ++i) {
        TTransparentButton *b = m_placeholders[i];
        std::optional<QRect> &given = m_editorPlaces[i];
        if (!given || b->pos() != given->topLeft()) {
            given.reset(); // the user's place from now on
            continue;
        }
        const QRect place = placeholderSpecs[i].place;
        const QPoint at(qRound(place.x() * sx), qRound(place.y() * sy));
        const QSize fitted(std::max(1, qRound(place.width() * sx)), std::max(1, qRound(place.height() * sy)));
        const bool ownSize = b->size() != given->size() || !b->Glyph().isNull();
        b->setGeometry(QRect(at, ownSize ? b->size() : fitted));
        given = b->geometry();
    }
}

void TForm2::ForgetDefaultPlaces()
{
    for (std::optional<QRect> &given : m_editorPlaces)
        given.reset();
}

void TForm2::BackImageMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!Form1 || !Form1->Pick->Down())
        return;
    BackImage->setCursor(Qt::CrossCursor);
    // The pixel as the window draws it, placeholders and all.
    const QImage pixel = grab(QRect(x, y, 1, 1)).toImage();
    if (!pixel.isNull())
        Form1->SetPickedColor(fromQColor(pixel.pixelColor(0, 0)));
}

void TForm2::BackImageClick()
{
    if (!Form1 || !Form1->Pick->Down())
        return;
    BackImage->setCursor(Qt::ArrowCursor);
    Form1->Pick->setDown(false);
}

namespace {

constexpr int ControlLimit = 16777215; // the largest size of a widget

int within(int value, int low)
{
    return std::clamp(value, low, ControlLimit);
}

} // namespace

void PlaceControl(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(within(left, -ControlLimit), within(top, -ControlLimit), within(width, 0),
                         within(height, 0));
}

void MoveControl(QWidget *control, int left, int top)
{
    control->move(within(left, -ControlLimit), within(top, -ControlLimit));
}

void PlaceBesideMain(TForm2 *window)
{
    if (!window)
        return;
    if (!Form1) {
        centreOnScreen(window);
        return;
    }
    const QRect main = outerRect(Form1);
    const QPoint mainOrigin = main.topLeft();
    const QRect fields = Form1->BoundsFields().translated(Form1->geometry().topLeft());
    const LayoutPlaces places = layoutPlaces(AreaAround(main), main, outerRect(window).size(), fields);
    if (places.main != mainOrigin)
        Form1->move(Form1->pos() + (places.main - mainOrigin));
    window->move(places.layout);
}

void LoadMaskForEdit(TForm2 *window, const QString &path)
{
    if (!window || !Form1 || !MaskFileExists(path))
        return;
    window->hide();
    // The whole section is read at once; the file is not held open while the
    // pictures load.
    const MaskRecord mask = ReadMask(path);
    TForm1 *main = Form1;

    main->BackImage->setText(mask.BackImage);
    main->CP1->SetSelectedColor(mask.BackColor);
    const QString back = MaskBitmapPath(path, mask.BackImage);
    if (!back.isEmpty()) {
        const QImage picture = ReadBitmapFile(back);
        window->FormShaper1->setMaskColor(main->CP1->SelectedColor());
        window->BackImage->setPixmap(QPixmap::fromImage(picture));
        window->BackImage->resize(picture.size());
        window->resize(picture.size());
        window->FormShaper1->setPicture(window->BackBitmap());
        PlaceBesideMain(window);
    }

    main->ThumbName->setText(mask.SliderThumb);
    const QString thumb = MaskBitmapPath(path, mask.SliderThumb);
    if (!thumb.isEmpty()) {
        main->ThumbImage->setPixmap(QPixmap::fromImage(ReadBitmapFile(thumb)));
        main->ApplyThumbImage();
    }
    main->CP2->SetSelectedColor(mask.SliderColor);
    main->Slider->setColor(main->CP2->SelectedColor());
    main->SliderWay->setCurrentIndex(static_cast<int>(SliderKindOf(mask.SliderKind)));
    main->SliderWayChange();

    main->FontSize->setCurrentIndex(fontSizeItem(mask.TimeFont));
    main->FontSizeChange();
    main->TitleFontSize->setCurrentIndex(fontSizeItem(mask.TitleFont));
    main->CP3->SetSelectedColor(mask.TitleColor);

    main->GradP->hide();
    main->CP4->SetSelectedColor(mask.VUColor);
    main->VU->setColor(main->CP4->SelectedColor());
    if (const auto kind = VuKindOf(mask.VUKind))
        main->VUKind->setCurrentIndex(static_cast<int>(*kind));
    main->VUKindChange();

    const QString glyphs[8] = {mask.PlayBtn, mask.PauseBtn, mask.StopBtn, mask.OpenBtn,
                               mask.PrevBtn, mask.NextBtn,  mask.LoopBtn, mask.RandBtn};
    for (int i = 0; i < 8; ++i) {
        main->GlyphChooser(i)->setToolTip(glyphs[i]);
        const QString glyph = MaskBitmapPath(path, glyphs[i]);
        if (!glyph.isEmpty()) {
            TTransparentButton *placeholder = window->Placeholder(12 + i);
            placeholder->setGlyph(QPixmap::fromImage(ReadBitmapFile(glyph)));
            placeholder->setCaption(QString());
        }
    }

    window->ForgetDefaultPlaces();
    MoveControl(window->Volume, mask.VolumeL, mask.VolumeT);
    MoveControl(window->Balance, mask.BalanceL, mask.BalanceT);

    for (int i = 0; i < MaskObjectCount; ++i) {
        main->Objects->setCurrentIndex(i);
        const MaskObjectBounds &b = mask.Objects[static_cast<std::size_t>(i)];
        // As read, without the spin edits' ranges.
        PlaceControl(window->Placeholder(i), b.Left, b.Top, b.Width, b.Height);
    }
    main->ObjectsChange();

    main->BCP1->SetSelectedColor(mask.BestColor1);
    main->BCP2->SetSelectedColor(mask.BestColor2);
    if (Form4)
        Form4->SetAuthor(mask.Author);

    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace zelbar::drapel
