#pragma once
// TCoolLabel: a caption drawn engraved, embossed, shadowed or like a link, that can
// open a document or link when clicked (ExecuteCmd). While ExecuteCmd is set the
// label shows the hand cursor (screen cursor 1), else the cursor it had when it was
// made. Every label installs the hand as screen cursor 1 when it is made.
//
// The caption is always word-wrapped in the label's rectangle, whatever WordWrap says
// (WordWrap only steers the automatic size). A disabled label ignores its effect and
// is drawn engraved in the button colours.
#include "components/ScreenCursors.h"
#include "platform/WinColor.h"
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

enum TEffect { fxNone, fxRaised, fxLowered, fxShadow, fxHyperlink };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The number of the hand cursor among the screen cursors.
constexpr TCursor crHandPress = 1;

// A one-line text shortened to fit the room, for labels with Ellipsis: the part from
// the last folder separator on is kept and characters before it give way to "...";
// a text without a separator loses its end instead. A text that fits is unchanged.
QString PathEllipsis(const QString &text, const QFontMetrics &metrics, int room);

class TCoolLabel : public QWidget {
    Q_OBJECT
public:
    explicit TCoolLabel(QWidget *parent = nullptr);

    // Writers that change the drawing repaint by invalidation.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    // The background, painted unless Transparent (default clBtnFace).
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    // "&" marks the next character as the accelerator (underlined; "&&" is one "&").
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);
    // With AutoSize the label fits its size to the caption: one line, or with WordWrap
    // its height to the wrapped caption at its width.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    // The font the caption is drawn in, and its colour (a Windows colour value).
    QFont Font() const { return font(); }
    void SetFont(const QFont &font);
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color);
    // A caption too wide for the label keeps its end (the file name of a path) and
    // loses characters before it, replaced by "...".
    bool Ellipsis() const { return m_ellipsis; }
    void SetEllipsis(bool ellipsis);
    QString ExecuteCmd() const { return m_executeCmd; }
    void SetExecuteCmd(const QString &command);
    TEffect Effect() const { return m_effect; }
    void SetEffect(TEffect effect);
    // The control's cursor, a screen cursor number.
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    // The click: opens ExecuteCmd when set (a failure is not reported), then OnClick.
    void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void drawLabelText(QPainter &painter, const QRect &rect, int flags);
    void adjustBounds();

    QString m_caption;
    TAlignment m_alignment = taLeftJustify;
    TColor m_color = cl::BtnFace;
    bool m_transparent = false;
    bool m_showAccelChar = true;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    TColor m_fontColor = cl::WindowText;
    bool m_ellipsis = false;
    QString m_executeCmd;
    TEffect m_effect = fxNone;
    TCursor m_cursor = crDefault;
    TCursor m_constructedCursor = crDefault;
    bool m_leftDown = false;
};

} // namespace zelbar
