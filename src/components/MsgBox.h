#pragma once
// TMsgBox: a non-visual component that asks a question in a modal box of its own
// making. A window sets it up (style of buttons, picture, lines, caption, place) and
// calls Execute; Execute builds the box, lays it out with the box's font, shows it
// modally and returns the number of the pressed button (1 for the leftmost), or 0 when
// the window manager closed the box. The box is built afresh for every call.
//
// No window manager frames the box, so none puts a close button or a window menu on
// it: the box draws its own dialog border and a title strip with the caption, by
// which the user drags it. Its place (FormLeft, FormTop, or centred) is thus the
// place of its outer corner, as the user sees it.
//
// The layout is integer arithmetic over measured text sizes (arrangeMsgBox), so it can
// be checked for any font: every text width is taken with "##" appended, the line
// pitch is the height of "Yy" plus 2.
//
// Execute first asks the dialog hook (kind "TMsgBox", title = the caption, text = the
// lines joined with "\n", cancel = 0); an answer is returned as the result without
// showing anything.
#include "platform/WinColor.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace zelbar {

class TAS;

enum MsgBoxTypes { mbAsk, mbInfo, mbWarn, mbError, mbCustom };
enum Appearences { apCustom, apDefault, apParentCenter, apScreenCenter };
enum MsgButtonStyles {
    btsAbortRetryIgnore,
    btsOk,
    btsOkCancel,
    btsRetryCancel,
    btsYesNo,
    btsYesNoCancel,
    btsCustom
};

// Text measurement of the box's font: the width of a text and the height of "Yy".
struct MsgBoxMeasure {
    std::function<int(const QString &)> width;
    int yyHeight = 0;
};

// Where everything of a box goes, in client coordinates.
struct MsgBoxLayout {
    QSize client;           // client width W and height H
    QRect label;            // the text label
    QRect picture;          // the picture at the top left; empty without one
    QList<QRect> buttons;   // the buttons in row order (at most nine)
};

// The box's layout for its lines, its button captions (in row order), the common
// width of its buttons and the size of its picture (0 x 0 without one).
MsgBoxLayout arrangeMsgBox(const QStringList &lines, const QStringList &captions,
                           int buttonWidth, QSize picture, const MsgBoxMeasure &measure);

// The built-in pictures: 32 x 32 on cyan (red 0, green 255, blue 255), which also
// fills the top-left pixel; a grey shadow at the lower right. mbCustom has none (a
// null image).
QImage msgBoxIcon(MsgBoxTypes type);

class TMsgBox : public QObject {
    Q_OBJECT
public:
    static constexpr int HorzSpacing = 8;
    static constexpr int VertSpacing = 8;
    static constexpr int LeftMargin = 12;
    static constexpr int TopMargin = 12;
    static constexpr int ButtonHeight = 23;
    static constexpr int MinClientWidth = 250;
    static constexpr int MinStandardButtonWidth = 95;
    static constexpr int MinCustomButtonWidth = 25;
    static constexpr int MaxButtons = 9;
    // The colour value "none": the picture's top-left pixel gives the transparent colour.
    static constexpr TColor clNone = 0x1FFFFFFF;

    // Caption starts as the name given here (empty for a component named afterwards).
    explicit TMsgBox(QObject *owner = nullptr, const QString &name = QString());
    ~TMsgBox() override;

    MsgButtonStyles ButtonStyles() const { return m_buttonStyles; }
    void SetButtonStyles(MsgButtonStyles styles) { m_buttonStyles = styles; }
    Appearences Appearence() const { return m_appearence; }
    void SetAppearence(Appearences appearence) { m_appearence = appearence; }
    MsgBoxTypes MsgBoxType() const { return m_msgBoxType; }
    void SetMsgBoxType(MsgBoxTypes type) { m_msgBoxType = type; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    int FormLeft() const { return m_formLeft; }
    void SetFormLeft(int left) { m_formLeft = left; }
    int FormTop() const { return m_formTop; }
    void SetFormTop(int top) { m_formTop = top; }
    int DefButton() const { return m_defButton; }
    void SetDefButton(int number) { m_defButton = number; }
    int CancelButton() const { return m_cancelButton; }
    void SetCancelButton(int number) { m_cancelButton = number; }
    int AVIResourceID() const { return m_aviResourceId; }
    void SetAVIResourceID(int id) { m_aviResourceId = id; }
    QString AVIResourceName() const { return m_aviResourceName; }
    void SetAVIResourceName(const QString &name) { m_aviResourceName = name; }
    QString AVIFile() const { return m_aviFile; }
    void SetAVIFile(const QString &file) { m_aviFile = file; }
    TColor TransparentColor() const { return m_transparentColor; }
    void SetTransparentColor(TColor color) { m_transparentColor = color; }

    // The message, one item a line; the captions of btsCustom buttons (first nine).
    virtual QStringList Lines() const { return m_lines; }
    virtual void SetLines(const QStringList &lines) { m_lines = lines; }
    virtual QStringList ButtonTexts() const { return m_buttonTexts; }
    virtual void SetButtonTexts(const QStringList &texts) { m_buttonTexts = texts; }
    // The picture drawn at the top left; replaced by the built-in icon of mbAsk to
    // mbError on every Execute, and kept between calls.
    virtual QImage CustomImage() const { return m_customImage; }
    virtual void SetCustomImage(const QImage &image) { m_customImage = image; }

    // The number of the button that closed the last box, 0 when none did.
    int LastResult() const { return m_lastResult; }

    // Shows the box modally; the parent matters only for apParentCenter.
    int Execute(QWidget *parent = nullptr);

    // The button captions of the current style in row order (resource texts, or the
    // first nine ButtonTexts for btsCustom).
    QStringList buttonCaptions() const;
    // The common button width of the current style for these captions.
    int buttonWidth(const QStringList &captions, const MsgBoxMeasure &measure) const;
    // Numbers (from 1) of the cancel buttons and of the default button (0 for none).
    QList<int> cancelButtons(int buttonCount) const;
    int defaultButton(int buttonCount) const;

    // The layout that the last Execute applied to its box.
    MsgBoxLayout lastLayout() const { return m_layout; }

protected:
    // Sizes the box, places label, picture and buttons and positions the box.
    virtual void ArrangeControls();
    // The click of every button of the box: its number becomes the result.
    virtual void ButtonClick(QPushButton *button);

private:
    friend class MsgBoxDialog;
    friend class MsgBoxClient;
    void loadIcon();
    void positionDialog();

    MsgButtonStyles m_buttonStyles = btsOk;
    Appearences m_appearence = apScreenCenter;
    MsgBoxTypes m_msgBoxType = mbAsk;
    QStringList m_lines;
    QStringList m_buttonTexts;
    QString m_caption;
    QImage m_customImage;
    int m_formLeft = 20;
    int m_formTop = 20;
    int m_defButton = 0;
    int m_cancelButton = 0;
    int m_lastResult = 0;
    int m_aviResourceId = -1;
    QString m_aviResourceName;
    QString m_aviFile;
    TColor m_transparentColor = clNone;
    QStringList m_captionResources; // the thirteen standard captions

    // What exists only while Execute runs.
    QDialog *m_dialog = nullptr;
    QPointer<QWidget> m_parent;
    QLabel *m_label = nullptr;
    TAS *m_animation = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_arranged = false;
    MsgBoxLayout m_layout;
};

} // namespace zelbar
