// TMsgBox: building its modal question box and returning the button pressed.
#include "components/MsgBox.h"

#include "components/AS.h"
#include "components/CoolColorPickBtn.h"
#include "platform/DialogHook.h"
#include "platform/TitleButtons.h"
#include "widgets/GradientCaption.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace zelbar {

namespace {

// Appended to each measured line and custom caption to leave room beyond the glyphs; standard
// captions get its width added once instead.
const QString Hashes = QStringLiteral("##");

// The standard captions by resource number (1 to 13); each style has its own numbers
// so that one style's wording can change without touching another's.
QStringList standardCaptions()
{
    // Index 0 to 12 holds resources 1 to 13; buttonCaptions looks each number up as resource - 1.
    return {QStringLiteral("&Abort"), QStringLiteral("&Retry"), QStringLiteral("&Ignore"),
            QStringLiteral("&Ok"),    QStringLiteral("&Ok"),    QStringLiteral("&Cancel"),
            QStringLiteral("&Retry"), QStringLiteral("&Cancel"), QStringLiteral("&Yes"),
            QStringLiteral("&No"),    QStringLiteral("&Yes"),   QStringLiteral("&No"),
            QStringLiteral("&Cancel")};
}

// The resource numbers of each style's buttons, in row order.
QList<int> captionResources(MsgButtonStyles style)
{
    // btsCustom has no resource numbers: its captions come from ButtonTexts instead.
    switch (style) {
    case btsAbortRetryIgnore: return {1, 2, 3};
    case btsOk: return {4};
    case btsOkCancel: return {5, 6};
    case btsRetryCancel: return {7, 8};
    case btsYesNo: return {9, 10};
    case btsYesNoCancel: return {11, 12, 13};
    case btsCustom: break;
    }
    return {};
}

// The sixteen-colour palette the icons are drawn in.
const QColor Cyan(0, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor IconBlue(0, 0, 255);
const QColor IconRed(255, 0, 0);
const QColor IconYellow(255, 255, 0);

// Ellipse and tail are united into one path so one outline runs around both with no line where
// they meet; the shadow is the same shape moved 3 right and 2 down and painted first, so the white
// balloon leaves only its lower-right edge visible.
void drawBalloon(QPainter &p)
{
    QPainterPath balloon;
    balloon.addEllipse(QRectF(1, 1, 27, 21));
    QPainterPath tail;
    tail.moveTo(7, 17);
    tail.lineTo(4, 28);
    tail.lineTo(15, 20);
    tail.closeSubpath();
    balloon = balloon.united(tail);

    p.setPen(Qt::NoPen);
    p.setBrush(Shadow);
    p.drawPath(balloon.translated(3, 2));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(balloon);
}

void drawQuestionMark(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(IconBlue);
    // The hook of the question mark: a thick arc, then the stem and the dot.
    QPainterPath hook;
    hook.moveTo(10, 9);
    hook.cubicTo(10, 3, 20, 3, 20, 8);
    hook.cubicTo(20, 11, 16, 12, 16, 15);
    // The stroker turns the centre line into a filled band 3 pixels wide, painted with the brush
    // since the pen is off.
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    stroker.setCapStyle(Qt::FlatCap);
    p.drawPath(stroker.createStroke(hook));
    // The stem end and the dot, with one empty row between them at y = 16.
    p.drawRect(14, 14, 3, 2);
    p.drawRect(14, 17, 3, 3);
}

void drawLetterI(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(IconBlue);
    p.drawRect(13, 4, 4, 3);  // the dot
    p.drawRect(13, 9, 4, 9);  // the stem
    p.drawRect(11, 9, 2, 2);  // the serif at the top left
    p.drawRect(11, 17, 8, 2); // the foot
}

void drawWarning(QPainter &p)
{
    // The shadow is the triangle moved 2 right and 2 down, painted before the yellow face so only
    // its lower-right edge shows.
    const QPolygon triangle({QPoint(15, 1), QPoint(29, 27), QPoint(1, 27)});
    p.setPen(Qt::NoPen);
    p.setBrush(Shadow);
    p.drawPolygon(triangle.translated(2, 2));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(IconYellow);
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(14, 9, 3, 11);
    p.drawRect(14, 22, 3, 3);
}

void drawStop(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Shadow);
    // The shadow circle lies 3 pixels right and down of the red face painted over it.
    p.drawEllipse(QRect(4, 4, 27, 27));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(IconRed);
    p.drawEllipse(QRect(1, 1, 27, 27));
    // Flat caps keep each arm of the cross ending exactly at its end point.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(9, 9, 20, 20);
    p.drawLine(20, 9, 9, 20);
}

// The image with every pixel of the given colour made transparent.
QImage withTransparentColor(const QImage &image, QRgb key)
{
    // Converted to ARGB32 so a pixel can carry transparency; masking the key drops its alpha, so
    // it matches pixels by red, green and blue only, and each match becomes 0, fully transparent.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    key &= 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

} // namespace

// The box's client area: the label, the picture, the animation and the buttons.
class MsgBoxClient : public QWidget {
public:
    // Execute sets picture before the box is shown; an empty image paints nothing.
    MsgBoxClient(TMsgBox *box, QWidget *parent) : QWidget(parent), m_box(box) {}
    QImage picture; // CustomImage with its transparent colour cleared

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Lays the box out on its first paint if Execute has not done so yet; ArrangeControls sets
        // m_arranged itself, so this runs once.
        if (!m_box->m_arranged)
            m_box->ArrangeControls();
        // Drawn at the top-left margins, the place arrangeMsgBox reserves for the picture; the
        // label starts to its right.
        if (picture.width() > 0) {
            QPainter p(this);
            p.drawImage(TMsgBox::LeftMargin, TMsgBox::TopMargin, picture);
        }
    }

private:
    TMsgBox *m_box;
};

// The modal box: a window without the window manager's frame, so that no manager
// puts buttons or a window menu on it; it draws its own dialog border and a title
// strip with the caption, by which the user moves it. Its place is therefore the
// place of its frame. The component answers its paint, Escape and close.
class MsgBoxDialog : public QDialog {
public:
    static constexpr int Border = 3;
    static constexpr int CaptionHeight = 18;

    // No parent: the box is a top-level window of its own, modal through exec, and frameless so
    // the border and caption strip it paints are its whole frame.
    explicit MsgBoxDialog(TMsgBox *box)
        : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setModal(true);
        withoutMinMaxButtons(this);
        // The caption strip and the client area sit inside the border, one above the
        // other; the strip keeps the width of what holds it.
        m_inside = new QWidget(this);
        // Offset by Border on both sides, leaving a rim where the painted face of the box shows.
        m_inside->move(Border, Border);
        caption = new TRxGradientCaption(m_inside);
        caption->setFixedHeight(CaptionHeight);
        caption->setStartColor(cl::Navy);
        caption->setEndColor(0xD08410); // the light blue at the end of an active caption
        caption->setMovesWindow(true);
        client = new MsgBoxClient(box, m_inside);
        // The client sits directly under the caption strip, so both share the width of m_inside.
        client->move(0, CaptionHeight);
    }

    // Sizes the box so that its client area is `size`.
    void setClientSize(QSize size)
    {
        // Example: a client of 250 x 70 gives m_inside 250 x 88 and a box of 256 x 94.
        client->setFixedSize(size);
        m_inside->setFixedSize(size.width(), size.height() + CaptionHeight);
        setFixedSize(size.width() + 2 * Border, size.height() + CaptionHeight + 2 * Border);
    }

    TRxGradientCaption *caption;
    MsgBoxClient *client;
    QList<QPushButton *> cancelButtons;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The face painted over the whole box is visible only in the Border-wide rim that m_inside
        // leaves uncovered.
        DrawButtonFace(p, rect(), false);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            // The first cancel button in row order answers Escape; without one the
            // key does nothing (the box has no other way to be cancelled).
            if (!cancelButtons.isEmpty())
                cancelButtons.first()->click();
            // Accepted and returned so QDialog never sees Escape, whose own handling would reject
            // the box without a button number.
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    QWidget *m_inside;
};

MsgBoxLayout arrangeMsgBox(const QStringList &lines, const QStringList &captions,
                           int buttonWidth, QSize picture, const MsgBoxMeasure &measure)
{
    // At most nine captions count; any further caption gets no rectangle.
    const int count = std::min(static_cast<int>(captions.size()), TMsgBox::MaxButtons);
    const bool hasPicture = picture.width() > 0;
    const int pictureWidth = hasPicture ? picture.width() : 0;
    const int pictureHeight = hasPicture ? picture.height() : 0;

    int row = 0;
    // The row is each button's width (buttonWidth, or the caption's own width if wider) plus the
    // spacing between buttons and a margin on each side.
    for (int i = 0; i < count; ++i)
        row += std::max(buttonWidth, measure.width(captions[i] + Hashes));
    row += TMsgBox::HorzSpacing * (count - 1) + 2 * TMsgBox::LeftMargin;

    int width = std::max(TMsgBox::MinClientWidth, row);
    int widestLine = 0;
    for (const QString &line : lines)
        widestLine = std::max(widestLine, measure.width(line + Hashes));
    const int textWidth =
        widestLine + TMsgBox::LeftMargin + TMsgBox::HorzSpacing + pictureWidth;
    width = std::max(width, textWidth);

    const int labelLeft = hasPicture
                              ? TMsgBox::LeftMargin + pictureWidth + TMsgBox::HorzSpacing
                              : TMsgBox::LeftMargin;
    // Each line takes the font height plus 2 pixels; a picture taller than the text sets the
    // height instead.
    const int textHeight = std::max(static_cast<int>(lines.size()) * (measure.yyHeight + 2),
                                    pictureHeight);
    // Example: one line, font height 13, no picture: 15 + 24 + 8 + 23 gives a client height of 70,
    // and a label 15 high at y = 12.
    const int height = textHeight + 2 * TMsgBox::TopMargin + TMsgBox::VertSpacing +
                       TMsgBox::ButtonHeight;

    MsgBoxLayout layout;
    layout.client = QSize(width, height);
    layout.label = QRect(labelLeft, TMsgBox::TopMargin, width - labelLeft - TMsgBox::LeftMargin,
                         height - 2 * TMsgBox::TopMargin - TMsgBox::ButtonHeight -
                             TMsgBox::VertSpacing);
    if (hasPicture)
        layout.picture = QRect(QPoint(TMsgBox::LeftMargin, TMsgBox::TopMargin), picture);
    const int top = height - TMsgBox::TopMargin - TMsgBox::ButtonHeight;
    // Centres the row: two buttons 95 wide give row 95 * 2 + 8 + 24 = 222 in a client 250 wide, so
    // x starts at 125 - 111 + 12 = 26 and the second button at 129.
    int x = width / 2 - row / 2 + TMsgBox::LeftMargin;
    for (int i = 0; i < count; ++i) {
        layout.buttons.append(QRect(x, top, buttonWidth, TMsgBox::ButtonHeight));
        x += buttonWidth + TMsgBox::HorzSpacing;
    }
    return layout;
}

QImage msgBoxIcon(MsgBoxTypes type)
{
    // mbCustom keeps whatever CustomImage holds; loadIcon never calls this for it.
    if (type == mbCustom)
        return QImage();
    // RGB32 has no alpha: transparency comes later, from withTransparentColor keyed on the cyan
    // that also fills the top-left pixel.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Cyan);
    QPainter p(&image);
    // Sharp edges only: a blended edge would leave cyan-tinted pixels that the
    // transparent drawing keeps.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (type) {
    case mbAsk:
        drawBalloon(p);
        drawQuestionMark(p);
        break;
    case mbInfo:
        drawBalloon(p);
        drawLetterI(p);
        break;
    case mbWarn: drawWarning(p); break;
    case mbError: drawStop(p); break;
    case mbCustom: break;
    }
    return image;
}

TMsgBox::TMsgBox(QObject *owner, const QString &name)
    : QObject(owner), m_caption(name), m_captionResources(standardCaptions())
{
    setObjectName(name);
}

TMsgBox::~TMsgBox() = default;

QStringList TMsgBox::buttonCaptions() const
{
    // Cut to nine texts; fewer texts give fewer buttons, and an empty list gives a box without
    // buttons.
    if (m_buttonStyles == btsCustom)
        return m_buttonTexts.mid(0, MaxButtons);
    QStringList captions;
    for (int resource : captionResources(m_buttonStyles))
        captions.append(m_captionResources.value(resource - 1));
    return captions;
}

int TMsgBox::buttonWidth(const QStringList &captions, const MsgBoxMeasure &measure) const
{
    // Example for a standard style: captions 40 and 30 wide with "##" 12 wide give 52, raised to
    // 95; btsOk takes 95 without measuring.
    switch (m_buttonStyles) {
    case btsOk:
        return MinStandardButtonWidth;
    case btsCustom: {
        int width = MinCustomButtonWidth;
        for (const QString &caption : captions)
            width = std::max(width, measure.width(caption + Hashes));
        return width;
    }
    default: {
        int widest = 0;
        for (const QString &caption : captions)
            widest = std::max(widest, measure.width(caption));
        return std::max(MinStandardButtonWidth, widest + measure.width(Hashes));
    }
    }
}

QList<int> TMsgBox::cancelButtons(int buttonCount) const
{
    switch (m_buttonStyles) {
    case btsOk:
        // The single Ok button is both default and cancel while DefButton is 0 or 1; a DefButton
        // of 2 or more makes it neither.
        return m_defButton < 2 ? QList<int>{1} : QList<int>{};
    case btsOkCancel:
    case btsRetryCancel:
        return {2};
    case btsYesNoCancel:
        // Cancel (button 3) cancels in every case; CancelButton 1 or 2 adds Yes or No before it,
        // and being first in row order that button answers Escape.
        if (m_cancelButton >= 1 && m_cancelButton <= 2)
            return {m_cancelButton, 3};
        return {3};
    case btsCustom:
        if (m_cancelButton >= 1 && m_cancelButton <= buttonCount)
            return {m_cancelButton};
        return {};
    case btsAbortRetryIgnore:
    // These styles have no cancel button, so Escape does nothing in their boxes.
    case btsYesNo:
        break;
    }
    return {};
}

int TMsgBox::defaultButton(int buttonCount) const
{
    if (m_buttonStyles == btsOk)
        return m_defButton < 2 ? 1 : 0;
    // A DefButton outside 1 to buttonCount gives no default button.
    return m_defButton >= 1 && m_defButton <= buttonCount ? m_defButton : 0;
}

void TMsgBox::loadIcon()
{
    // A custom box keeps the caller's image and transparent colour.
    if (m_msgBoxType == mbCustom)
        return;
    m_customImage = msgBoxIcon(m_msgBoxType);
    // Reset so the cyan top-left pixel of the built-in icon becomes the transparent key;
    // CustomImage and TransparentColor keep these values after Execute.
    m_transparentColor = clNone;
}

int TMsgBox::Execute(QWidget *parent)
{
    // Reset first, so a box closed without a button press returns 0.
    m_lastResult = 0;
    loadIcon();

    const QString title =
        m_caption.isEmpty() ? QGuiApplication::applicationDisplayName() : m_caption;
    dialogs::Request request{QStringLiteral("TMsgBox"), title,
                             m_lines.join(QLatin1Char('\n')), QVariant(0)};
    // An answer from the hook ends the call here: no box or widget is built.
    if (const std::optional<QVariant> answer = dialogs::ask(request)) {
        m_lastResult = answer->toInt();
        return m_lastResult;
    }

    // Lives on the stack: it and every child widget go when Execute returns, which is why the
    // pointers to them are cleared before that.
    MsgBoxDialog dialog(this);
    dialog.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QFont captionFont = dialog.font();
    captionFont.setBold(true);
    dialog.caption->setFont(captionFont);
    QWidget *client = dialog.client;
    // Stored so ArrangeControls, ButtonClick and the client's paint reach the box while exec runs.
    m_dialog = &dialog;
    m_parent = parent;
    m_arranged = false;
    m_animation = nullptr;
    m_buttons.clear();

    m_label = new QLabel(client);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setAutoFillBackground(true);
    // Every line gets a newline, the last one too, so the label text ends in an empty line.
    QString text;
    for (const QString &line : m_lines)
        text += line + QLatin1Char('\n');
    m_label->setText(text);

    // An animation is made only for mbCustom; a resource ID of 0 or more wins over a resource
    // name, and a name over a file.
    if (m_msgBoxType == mbCustom &&
        (m_aviResourceId >= 0 || !m_aviResourceName.isEmpty() || !m_aviFile.isEmpty())) {
        m_animation = new TAS(client);
        m_animation->SetAutoPlay(true);
        m_animation->SetPlayTo(-1);
        m_animation->SetCenter(false);
        if (m_aviResourceId >= 0)
            m_animation->OpenAVIResource(m_aviResourceId);
        else if (!m_aviResourceName.isEmpty())
            m_animation->OpenAVIResource(m_aviResourceName);
        else
            m_animation->SetAVIName(m_aviFile);
        m_animation->move(LeftMargin, TopMargin);
    }

    const QStringList captions = buttonCaptions();
    const int count = static_cast<int>(captions.size());
    const QList<int> cancels = cancelButtons(count);
    const int defaultNumber = defaultButton(count);
    for (int i = 0; i < count; ++i) {
        auto *button = new QPushButton(captions[i], client);
        const int number = i + 1;
        // The 1-based number stored here is what ButtonClick turns into the result.
        button->setProperty("tag", number);
        button->setFixedHeight(ButtonHeight);
        // Each click goes through the virtual ButtonClick, so a subclass can change what a button
        // does.
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
        if (number == defaultNumber) {
            button->setDefault(true);
            button->setFocus();
        }
        if (cancels.contains(number))
            dialog.cancelButtons.append(button);
        m_buttons.append(button);
    }

    dialog.setWindowTitle(title);
    dialog.caption->setCaption(title);
    if (m_customImage.width() > 0) {
        // With clNone the picture's own top-left pixel is the key; otherwise TransparentColor is
        // converted to the key.
        const QRgb key = m_transparentColor == clNone ? m_customImage.pixel(0, 0)
                                                      : toQColor(m_transparentColor).rgb();
        dialog.client->picture = withTransparentColor(m_customImage, key);
    }
    // Laid out before exec so the box has its size and place when it appears; m_arranged stops the
    // first paint from doing it again.
    ArrangeControls();
    m_arranged = true;

    // Blocks until ButtonClick accepts the box, or until it closes some other way with the result
    // still 0.
    dialog.exec();

    m_buttons.clear();
    m_label = nullptr;
    m_animation = nullptr;
    m_dialog = nullptr;
    m_parent = nullptr;
    return m_lastResult;
}

void TMsgBox::ArrangeControls()
{
    // Outside Execute there is no box to arrange.
    if (!m_dialog)
        return;
    m_arranged = true;
    // Measured with the font Execute set on the box, so the layout matches the drawn text.
    const QFontMetrics metrics(m_dialog->font());
    MsgBoxMeasure measure;
    measure.width = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    measure.yyHeight = metrics.height();

    QSize picture;
    // A picture wins over the animation; with neither, the size stays 0 x 0 and the label starts
    // at the margin.
    if (m_customImage.width() > 0)
        picture = m_customImage.size();
    else if (m_animation)
        picture = m_animation->size();

    QStringList captions;
    // Captions are read back from the buttons, so the layout matches the texts actually shown.
    for (const QPushButton *button : std::as_const(m_buttons))
        captions.append(button->text());
    const int width = buttonWidth(captions, measure);
    m_layout = arrangeMsgBox(m_lines, captions, width, picture, measure);

    // Sized before positionDialog, which reads the new outer size to centre the box.
    static_cast<MsgBoxDialog *>(m_dialog)->setClientSize(m_layout.client);
    m_label->setGeometry(m_layout.label);
    // Stops at the shorter list: buttons past the ninth keep no rectangle.
    for (int i = 0; i < m_buttons.size() && i < m_layout.buttons.size(); ++i) {
        m_buttons[i]->setFixedSize(m_layout.buttons[i].size());
        m_buttons[i]->move(m_layout.buttons[i].topLeft());
    }
    positionDialog();
}

void TMsgBox::positionDialog()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the rectangle is empty, and centring is done around the origin.
    const QRect screenRect = screen ? screen->geometry() : QRect();
    // The box draws its frame itself: its outer size is its size.
    const QSize outer = m_dialog->size();
    switch (m_appearence) {
    case apScreenCenter:
        m_dialog->move(screenRect.x() + (screenRect.width() - outer.width()) / 2,
                       screenRect.y() + (screenRect.height() - outer.height()) / 2);
        break;
    case apDefault:
        // The box is not moved: it keeps the place it is given on showing.
        break;
    case apParentCenter:
        if (m_parent) {
            const QRect p = m_parent->window()->frameGeometry();
            const int left = p.left() + p.width() / 2 - outer.width() / 2;
            const int top = p.top() + p.height() / 2 - outer.height() / 2;
            // Clamped to 0 so a box larger than its parent never lands at negative coordinates.
            m_dialog->move(std::max(left, 0), std::max(top, 0));
        } else {
            m_dialog->move(screenRect.width() / 2 - outer.width() / 2,
                           screenRect.height() / 2 - outer.height() / 2);
        }
        break;
    case apCustom:
        // FormLeft and FormTop place the box's outer corner as given, with no clamping.
        m_dialog->move(m_formLeft, m_formTop);
        break;
    }
}

void TMsgBox::ButtonClick(QPushButton *button)
{
    // The stored number becomes the result; accept then ends exec in Execute.
    m_lastResult = button->property("tag").toInt();
    if (m_dialog)
        m_dialog->accept();
}

} // namespace zelbar
