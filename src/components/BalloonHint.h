#pragma once
// Balloon hints: the application's hint window becomes a speech balloon, a rectangle
// or rounded rectangle with a triangular tail whose tip points at the pointer, an
// optional solid or shaded shadow and word-wrapped text. A window carries one
// TBalloonHint; while it is active the application makes its hint window from
// TBalloonHintWindow, which follows that component's settings. When a hint shows is
// still the application's business (widgets/AppEvents.h, widgets/HintWindow.h); the
// balloon decides its size, place, shape and painting, and a few more reasons to go.
//
// The caption wraps at the balloon's largest width; a word wider than that widens the
// balloon to fit it whole, as far as the room beside the pointer goes, and only a word
// wider than that room is broken inside. A balloon is never taller than the screen:
// a text that would make it taller is cut at the screen's height.
//
// Screen sizes are those of the primary screen; the balloon reads the screen, the
// pointer and the mouse buttons through the sources below, which tests replace.
#include "components/DrawHelpers.h"
#include "widgets/HintWindow.h"

#include <QObject>
#include <QPolygon>
#include <QRegion>
#include <array>
#include <cstdint>
#include <functional>

namespace zelbar {

enum TBalloonShape { bsRoundRect, bsRectangle };
enum TBalloonShadowStyle { ssShaded, ssSolid };
// Where the body lies from the pointer: vertical bit (0 above, 1 below) times 2 plus
// horizontal bit (0 left, 1 right).
enum TBalloonPosition { bpAboveLeft, bpAboveRight, bpBelowLeft, bpBelowRight };
enum TBalloonBehavior : std::uint8_t {
    bbNoShowMouseDown = 1, // no balloon while a mouse button is down
    bbUseRegions = 2,      // the window is shaped to the balloon and its shadow
    bbHideOnPaint = 4      // without regions: a repaint of another window beneath cancels it
};
using TBalloonBehaviors = std::uint8_t;
// The shadow's offset to the right and down, 0 to 16 pixels; 0 is no shadow.
using TShadowDepth = std::uint8_t;

TBalloonPosition MakePosition(int vertical, int horizontal);
void SplitPosition(TBalloonPosition position, int &vertical, int &horizontal);

struct TBalloonSettings {
    TColor BorderColor = cl::Black;
    TColor Color = cl::InfoBk;
    QFont Font;
    TColor FontColor = cl::WindowText;
    int MaxWidth = -4;
    int EffectiveMaxWidth = 0;
    TBalloonBehaviors Behavior = bbNoShowMouseDown | bbUseRegions | bbHideOnPaint;
    TBalloonPosition Position = bpAboveRight;
    TShadowDepth ShadowDepth = 8;
    TBalloonShadowStyle ShadowStyle = ssShaded;
    TBalloonShape Shape = bsRoundRect;
    THintStyle Style = hsDefault;
};

// The balloon's parts inside its window of W x H for a shadow depth and position.
struct TBalloonGeometry {
    QRect body;
    std::array<QPoint, 3> tail; // the tip first
    QRect text;
};
TBalloonGeometry CalcBalloonGeometry(int width, int height, int shadowDepth,
                                     TBalloonPosition position);
// The region of the body and tail, moved right and down by offset when it is above 0.
QRegion CreateBalloonRegion(const QRect &body, const std::array<QPoint, 3> &tail,
                            TBalloonShape shape, int offset);
// The window rectangle of size W x H placed at the point for a position.
QRect PlaceAtPoint(const QSize &size, const QPoint &point, TBalloonPosition position);
// The size of the balloon for a caption measured in a font, with the pointer at
// cursorX on a screen of the given width. Texts are cut to HintTextLimit characters.
QSize CalcBalloonSize(const QString &caption, const QFont &font, int shadowDepth,
                      int effectiveMaxWidth, int cursorX, int screenWidth);
constexpr int HintTextLimit = 255;

// What the balloon reads of the world (tests put their own in): the primary screen's
// rectangle, the pointer in screen coordinates and the mouse buttons held.
inline std::function<QRect()> BalloonScreenSource;
inline std::function<QPoint()> BalloonCursorSource;
inline std::function<Qt::MouseButtons()> BalloonMouseButtonsSource;

// Module state: the settings that hint windows follow, and the watch over a balloon
// without regions (installed while one shows, at most one at a time).
inline TBalloonSettings *ActiveBalloon = nullptr;
bool BalloonHookInstalled();
QWidget *BalloonWindowHandle();

class TBalloonWindow : public THintWindow {
    Q_OBJECT
public:
    explicit TBalloonWindow(QWidget *parent = nullptr);
    ~TBalloonWindow() override;

    const TBalloonSettings *Settings() const { return m_settings; }
    // The position code now in use (the settings' position, flipped to fit).
    TBalloonPosition CurrentPosition() const { return m_position; }
    TColor FillColor() const { return m_fillColor; }
    TColor FrameColor() const { return m_frameColor; }
    // The font the caption is measured and drawn in, and its colour.
    QFont CanvasFont() const { return m_canvasFont; }
    TColor CanvasFontColor() const { return m_canvasFontColor; }
    // The caption as measured and drawn.
    QString ShownText() const;

    // Follows the default settings from now on when it followed these.
    void ForgetSettings(const TBalloonSettings *settings);

    // The window region set at the last activation (empty without regions).
    QRegion BalloonRegion() const { return m_region; }

protected:
    void CaptionChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Sizes the window for its caption.
    void CalcBalloonSize();
    const TBalloonSettings &settings() const;

    const TBalloonSettings *m_settings = nullptr;
    TBalloonPosition m_position = bpAboveRight;
    TColor m_fillColor = cl::InfoBk;
    TColor m_frameColor = cl::WindowFrame;
    QFont m_canvasFont;
    TColor m_canvasFontColor = cl::WindowText;
    QRegion m_region;
    // The screen beneath the window, taken before it showed.
    QImage m_beneath;
    QPoint m_cursor;
};

class TBalloonHintWindow : public TBalloonWindow {
    Q_OBJECT
public:
    explicit TBalloonHintWindow(QWidget *parent = nullptr);
    void ActivateHint(const QRect &rect, const QString &hint) override;
};

class TBalloonBase : public QObject {
    Q_OBJECT
public:
    explicit TBalloonBase(QObject *owner = nullptr);
    ~TBalloonBase() override;

    TColor BorderColor() const { return m_settings.BorderColor; }
    void SetBorderColor(TColor color) { m_settings.BorderColor = color; }
    TColor Color() const { return m_settings.Color; }
    void SetColor(TColor color) { m_settings.Color = color; }
    QFont Font() const { return m_settings.Font; }
    void SetFont(const QFont &font) { m_settings.Font = font; }
    TColor FontColor() const { return m_settings.FontColor; }
    void SetFontColor(TColor color) { m_settings.FontColor = color; }
    int MaxWidth() const { return m_settings.MaxWidth; }
    void SetMaxWidth(int maxWidth);
    int EffectiveMaxWidth() const { return m_settings.EffectiveMaxWidth; }
    TBalloonBehaviors Behavior() const { return m_settings.Behavior; }
    void SetBehavior(TBalloonBehaviors behavior) { m_settings.Behavior = behavior; }
    TBalloonPosition Position() const { return m_settings.Position; }
    void SetPosition(TBalloonPosition position) { m_settings.Position = position; }
    TShadowDepth ShadowDepth() const { return m_settings.ShadowDepth; }
    void SetShadowDepth(int depth);
    TBalloonShadowStyle ShadowStyle() const { return m_settings.ShadowStyle; }
    void SetShadowStyle(TBalloonShadowStyle style) { m_settings.ShadowStyle = style; }
    TBalloonShape Shape() const { return m_settings.Shape; }
    void SetShape(TBalloonShape shape) { m_settings.Shape = shape; }
    THintStyle Style() const { return m_settings.Style; }
    void SetStyle(THintStyle style) { m_settings.Style = style; }

    const TBalloonSettings &Settings() const { return m_settings; }

protected:
    TBalloonSettings m_settings;
};

class TBalloonHint : public TBalloonBase {
    Q_OBJECT
public:
    explicit TBalloonHint(QObject *owner = nullptr);
    ~TBalloonHint() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);

private:
    bool m_active = false;
};

} // namespace zelbar
