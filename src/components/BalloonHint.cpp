// The speech-balloon hint window: its outline, painting and placing beside the pointer.
#include "components/BalloonHint.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace zelbar {

namespace {

QRect screenRect()
{
    if (BalloonScreenSource)
        return BalloonScreenSource();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 640, 480);
}

QPoint cursorPos()
{
    return BalloonCursorSource ? BalloonCursorSource() : QCursor::pos();
}

Qt::MouseButtons mouseButtons()
{
    return BalloonMouseButtonsSource ? BalloonMouseButtonsSource()
                                     : QGuiApplication::mouseButtons();
}

// The balloon windows alive, so that settings that go away are never followed.
std::vector<TBalloonWindow *> &liveWindows()
{
    static std::vector<TBalloonWindow *> windows;
    return windows;
}

// The caption as shown: at most HintTextLimit characters, line breaks kept.
QString shownText(const QString &caption)
{
    QString text = caption.left(HintTextLimit);
    text.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// The text broken into lines of the width at word boundaries; a word wider than the
// line stands alone on its line, wider than the rest, unless `insideWords` lets it be
// broken. "&" is an ordinary character.
struct WrappedText {
    std::unique_ptr<QTextLayout> layout;
    QSize size;
};

WrappedText wrapText(const QString &text, const QFont &font, int width, bool insideWords = true)
{
    WrappedText result;
    result.layout = std::make_unique<QTextLayout>(shownText(text), font);
    QTextOption option;
    option.setWrapMode(insideWords ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    result.layout->setTextOption(option);
    const QFontMetrics metrics(font);
    qreal y = 0;
    qreal widest = 0;
    result.layout->beginLayout();
    for (;;) {
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
        widest = std::max(widest, line.naturalTextWidth());
    }
    result.layout->endLayout();
    result.size = QSize(static_cast<int>(std::ceil(widest)), static_cast<int>(y));
    return result;
}

// The pixels of a region's edge, one pixel wide, inside the region.
QRegion frameOf(const QRegion &region)
{
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0) &
                          region.translated(0, 1) & region.translated(0, -1);
    return region - inner;
}

void paintBalloon(QPainter &p, const QRegion &region, TColor frame, TColor fill)
{
    p.save();
    p.setClipRegion(region);
    p.fillRect(region.boundingRect(), toQColor(fill));
    p.setClipRegion(frameOf(region));
    p.fillRect(region.boundingRect(), toQColor(frame));
    p.restore();
}

// The watch over a balloon without regions: it cancels the hint at a mouse button,
// at the second mouse move since the balloon showed, and (with bbHideOnPaint) when
// another window repaints beneath it.
class BalloonWatch : public QObject {
public:
    QPointer<QWidget> window;
    bool firstMoveSeen = false;
    // The time stamp and screen place of the last move counted. One pointer move
    // passes the application's filters once for every object it is delivered to: its
    // window, the widget under the pointer and each parent that widget hands it on
    // to. All those deliveries carry the move's time stamp and place, so a move that
    // matches the last one counted is the same move again.
    std::optional<std::pair<quint64, QPointF>> lastMove;

    void restart(QWidget *balloon)
    {
        window = balloon;
        firstMoveSeen = false;
        lastMove.reset();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent *>(event)->button();
            if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton)
                apphint::CancelHint();
            break;
        }
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            const std::pair<quint64, QPointF> stamp{move->timestamp(), move->globalPosition()};
            if (lastMove == stamp)
                break;
            lastMove = stamp;
            if (firstMoveSeen)
                apphint::CancelHint();
            else
                firstMoveSeen = true;
            break;
        }
        case QEvent::Paint: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget || !window || widget->window() == window || !ActiveBalloon ||
                !(ActiveBalloon->Behavior & bbHideOnPaint))
                break;
            const QRect update = static_cast<QPaintEvent *>(event)->rect();
            const QRect onScreen(widget->mapToGlobal(update.topLeft()), update.size());
            if (onScreen.intersects(window->geometry()))
                apphint::CancelHint();
            break;
        }
        default:
            break;
        }
        return false;
    }
};

BalloonWatch *&BalloonHook()
{
    static BalloonWatch *hook = nullptr;
    return hook;
}

void removeHook()
{
    BalloonWatch *&hook = BalloonHook();
    if (!hook)
        return;
    if (qApp)
        qApp->removeEventFilter(hook);
    delete hook;
    hook = nullptr;
}

const TBalloonSettings &defaultSettings()
{
    static const TBalloonSettings settings = [] {
        TBalloonSettings s;
        s.EffectiveMaxWidth = screenRect().width() / 4;
        return s;
    }();
    return settings;
}

} // namespace

TBalloonPosition MakePosition(int vertical, int horizontal)
{
    return static_cast<TBalloonPosition>((vertical & 1) * 2 + (horizontal & 1));
}

void SplitPosition(TBalloonPosition position, int &vertical, int &horizontal)
{
    vertical = static_cast<int>(position) / 2;
    horizontal = static_cast<int>(position) % 2;
}

TBalloonGeometry CalcBalloonGeometry(int width, int height, int shadowDepth,
                                     TBalloonPosition position)
{
    int vertical = 0, horizontal = 0;
    SplitPosition(position, vertical, horizontal);
    const int sd = shadowDepth;
    TBalloonGeometry g;
    g.body = QRect(15 * horizontal, 19 * vertical, width - sd - 15, height - sd - 19);
    QPoint tip;
    switch (position) {
    case bpAboveLeft: tip = QPoint(width - sd, height - sd); break;
    case bpAboveRight: tip = QPoint(0, height - sd); break;
    case bpBelowLeft: tip = QPoint(width - sd, 0); break;
    case bpBelowRight: tip = QPoint(0, 0); break;
    }
    const int towardsBody = horizontal ? 1 : -1;
    const int dy = vertical ? 19 : -20;
    g.tail = {tip, QPoint(tip.x() + 21 * towardsBody, tip.y() + dy),
              QPoint(tip.x() + 41 * towardsBody, tip.y() + dy)};
    g.text = g.body.adjusted(9, 9, -9, -9);
    return g;
}

QRegion CreateBalloonRegion(const QRect &body, const std::array<QPoint, 3> &tail,
                            TBalloonShape shape, int offset)
{
    const QPoint shift = offset > 0 ? QPoint(offset, offset) : QPoint();
    const QRect r = body.translated(shift);
    QRegion bodyRegion;
    if (shape == bsRoundRect && r.width() >= 18 && r.height() >= 18) {
        // A rounded rectangle with corner ellipses of 18 x 18 pixels.
        const int right = r.x() + r.width() - 18, bottom = r.y() + r.height() - 18;
        bodyRegion = QRegion(r.adjusted(9, 0, -9, 0)) | QRegion(r.adjusted(0, 9, 0, -9)) |
                     QRegion(QRect(r.x(), r.y(), 18, 18), QRegion::Ellipse) |
                     QRegion(QRect(right, r.y(), 18, 18), QRegion::Ellipse) |
                     QRegion(QRect(r.x(), bottom, 18, 18), QRegion::Ellipse) |
                     QRegion(QRect(right, bottom, 18, 18), QRegion::Ellipse);
    } else {
        bodyRegion = QRegion(r);
    }
    QPolygon polygon;
    for (const QPoint &point : tail)
        polygon << point + shift;
    return bodyRegion | QRegion(polygon, Qt::OddEvenFill);
}

QRect PlaceAtPoint(const QSize &size, const QPoint &point, TBalloonPosition position)
{
    const int w = size.width(), h = size.height();
    switch (position) {
    case bpAboveLeft: return QRect(point.x() - w, point.y() - h, w, h);
    case bpAboveRight: return QRect(point.x(), point.y() - h, w, h);
    case bpBelowLeft: return QRect(point.x() - w, point.y(), w, h);
    case bpBelowRight: return QRect(point.x() + 1, point.y() + 1, w, h);
    }
    return QRect(point, size);
}

QSize CalcBalloonSize(const QString &caption, const QFont &font, int shadowDepth,
                      int effectiveMaxWidth, int cursorX, int screenWidth)
{
    const int room = std::max(screenWidth - cursorX, cursorX);
    const int allowed = std::min(room, effectiveMaxWidth);
    // Lines wrap at the allowed width, and a word wider than that widens the balloon
    // to fit it whole; only a word wider than the room beside the pointer, which would
    // leave the screen, is broken inside, at the room's width.
    QSize measured = wrapText(caption, font, allowed - shadowDepth - 33, false).size;
    if (measured.width() > room - shadowDepth - 33)
        measured = wrapText(caption, font, room - shadowDepth - 33).size;
    return QSize(std::max(59, measured.width() + shadowDepth + 33),
                 measured.height() + shadowDepth + 38);
}

bool BalloonHookInstalled()
{
    return BalloonHook() != nullptr;
}

QWidget *BalloonWindowHandle()
{
    BalloonWatch *hook = BalloonHook();
    return hook ? hook->window.data() : nullptr;
}

TBalloonWindow::TBalloonWindow(QWidget *parent) : THintWindow(parent)
{
    // The window paints every pixel itself from the screen beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    liveWindows().push_back(this);
}

TBalloonWindow::~TBalloonWindow()
{
    auto &windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (BalloonHook() && BalloonHook()->window == this)
        removeHook();
}

void TBalloonWindow::ForgetSettings(const TBalloonSettings *settings)
{
    if (m_settings == settings)
        m_settings = nullptr;
}

const TBalloonSettings &TBalloonWindow::settings() const
{
    return m_settings ? *m_settings : defaultSettings();
}

QString TBalloonWindow::ShownText() const
{
    QString text = shownText(Caption());
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TBalloonWindow::CaptionChanged()
{
    CalcBalloonSize();
}

void TBalloonWindow::CalcBalloonSize()
{
    const QRect screen = screenRect();
    const TBalloonSettings &s = settings();
    QSize size = zelbar::CalcBalloonSize(Caption(), m_canvasFont, s.ShadowDepth,
                                         s.EffectiveMaxWidth, m_cursor.x() - screen.x(),
                                         screen.width());
    // A text taller than the screen is cut at the screen's height: what lies past the
    // screen's edge would not show anyway, and so the window and the pictures it is
    // painted through stay within the screen's size, whatever the font.
    size.setHeight(std::min(size.height(), std::max(screen.height(), s.ShadowDepth + 38)));
    resize(size);
}

void TBalloonWindow::paintEvent(QPaintEvent *)
{
    const TBalloonSettings &s = settings();
    const int sd = s.ShadowDepth;
    const TBalloonGeometry g = CalcBalloonGeometry(width(), height(), sd, m_position);
    QImage picture(size(), QImage::Format_RGB32);
    if (m_beneath.size() == size())
        picture = m_beneath.convertToFormat(QImage::Format_RGB32);
    else
        picture.fill(palette().color(QPalette::Window));
    {
        QPainter p(&picture);
        const QRegion balloon = CreateBalloonRegion(g.body, g.tail, s.Shape, 0);
        if (sd > 0) {
            const QRegion shadow = CreateBalloonRegion(g.body, g.tail, s.Shape, sd);
            if (s.ShadowStyle == ssShaded) {
                // Every other pixel of the screen beneath turns black wherever the
                // balloon or its shadow lies: pixel (x, y) when x + y is even.
                QImage mask(size(), QImage::Format_RGB32);
                mask.fill(Qt::white);
                {
                    QPainter m(&mask);
                    paintBalloon(m, balloon, cl::Black, cl::Black);
                    paintBalloon(m, shadow, cl::Black, cl::Black);
                }
                const QRgb black = qRgb(0, 0, 0);
                for (int y = 0; y < picture.height(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
                    const auto *maskLine = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
                    for (int x = (y & 1); x < picture.width(); x += 2)
                        if (qRed(maskLine[x]) == 0)
                            line[x] = black;
                }
            } else {
                paintBalloon(p, shadow, cl::Black, cl::Black);
            }
        }
        paintBalloon(p, balloon, m_frameColor, m_fillColor);
        WrappedText text = wrapText(Caption(), m_canvasFont, g.text.width());
        p.setClipRect(g.text);
        p.setPen(toQColor(m_canvasFontColor));
        text.layout->draw(&p, g.text.topLeft());
    }
    QPainter window(this);
    window.drawImage(0, 0, picture);
}

void TBalloonWindow::hideEvent(QHideEvent *event)
{
    THintWindow::hideEvent(event);
    if (BalloonHook() && BalloonHook()->window == this)
        removeHook();
}

TBalloonHintWindow::TBalloonHintWindow(QWidget *parent) : TBalloonWindow(parent)
{
    m_settings = ActiveBalloon;
}

void TBalloonHintWindow::ActivateHint(const QRect &, const QString &hint)
{
    const TBalloonSettings &s = settings();
    if ((s.Behavior & bbNoShowMouseDown) &&
        (mouseButtons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) {
        apphint::CancelHint();
        return;
    }
    m_cursor = cursorPos();

    switch (s.Style) {
    case hsDefault:
        m_canvasFont = DefaultHintFont();
        m_canvasFontColor = cl::WindowText;
        m_fillColor = apphint::HintColor();
        m_frameColor = cl::WindowFrame;
        break;
    case hsCustom:
        m_canvasFont = s.Font;
        m_canvasFontColor = s.FontColor;
        m_fillColor = s.Color;
        m_frameColor = s.BorderColor;
        break;
    case hsSystem: {
        std::optional<QFont> systemFont;
        TColor back = cl::InfoBk, text = cl::InfoText;
        GetSystemHintFont(systemFont, logicalDpiY(), back, text);
        if (systemFont)
            m_canvasFont = *systemFont;
        m_canvasFontColor = cl::InfoText;
        m_fillColor = cl::InfoBk;
        m_frameColor = cl::WindowFrame;
        break;
    }
    }
    setCaption(hint);
    CalcBalloonSize();

    const QRect screen = screenRect();
    m_position = s.Position;
    QRect rect = PlaceAtPoint(size(), m_cursor, m_position);
    int vertical = 0, horizontal = 0;
    SplitPosition(m_position, vertical, horizontal);
    if (rect.top() + height() > screen.y() + screen.height())
        vertical = 0;
    if (rect.top() < screen.y())
        vertical = 1;
    if (rect.left() + width() > screen.x() + screen.width())
        horizontal = 0;
    if (rect.left() < screen.x())
        horizontal = 1;
    if (MakePosition(vertical, horizontal) != m_position) {
        m_position = MakePosition(vertical, horizontal);
        rect = PlaceAtPoint(size(), m_cursor, m_position);
    }

    // The screen beneath, for the shaded shadow and the corners a window without
    // regions shows; a window system that gives no copy leaves the window's colour.
    m_beneath = QImage();
    if (QScreen *shot = QGuiApplication::primaryScreen()) {
        const QRect from = shot->geometry();
        const QPixmap pixels = shot->grabWindow(0, rect.x() - from.x(), rect.y() - from.y(),
                                                rect.width(), rect.height());
        if (pixels.size() == rect.size())
            m_beneath = pixels.toImage();
    }

    if (s.Behavior & bbUseRegions) {
        const TBalloonGeometry g = CalcBalloonGeometry(width(), height(), s.ShadowDepth, m_position);
        m_region = CreateBalloonRegion(g.body, g.tail, s.Shape, 0);
        if (s.ShadowDepth > 0)
            m_region |= CreateBalloonRegion(g.body, g.tail, s.Shape, s.ShadowDepth);
        setMask(m_region);
    } else {
        m_region = QRegion();
        clearMask();
    }
    move(rect.topLeft());
    show();
    update();

    if (!(s.Behavior & bbUseRegions)) {
        BalloonWatch *&hook = BalloonHook();
        if (!hook && qApp) {
            hook = new BalloonWatch;
            qApp->installEventFilter(hook);
        }
        if (hook)
            hook->restart(this);
    }
}

TBalloonBase::TBalloonBase(QObject *owner) : QObject(owner)
{
    m_settings.Font = QFont();
    SetBorderColor(cl::Black);
    SetColor(apphint::HintColor());
    SetMaxWidth(-4);
    SetBehavior(bbNoShowMouseDown | bbUseRegions | bbHideOnPaint);
    SetPosition(bpAboveRight);
    SetShadowDepth(8);
    SetShadowStyle(ssShaded);
    SetShape(bsRoundRect);
    SetStyle(hsDefault);
}

void TBalloonBase::SetMaxWidth(int maxWidth)
{
    const int screenWidth = screenRect().width();
    if (maxWidth >= screenWidth)
        maxWidth = screenWidth;
    m_settings.MaxWidth = maxWidth;
    m_settings.EffectiveMaxWidth =
        maxWidth >= 0 ? maxWidth
                      : static_cast<int>(screenWidth / std::llabs(static_cast<long long>(maxWidth)));
}

void TBalloonBase::SetShadowDepth(int depth)
{
    m_settings.ShadowDepth = static_cast<TShadowDepth>(std::clamp(depth, 0, 16));
}

TBalloonHint::TBalloonHint(QObject *owner) : TBalloonBase(owner)
{
    ActiveBalloon = &m_settings;
    SetActive(true);
}

TBalloonHint::~TBalloonHint()
{
    ActiveBalloon = nullptr;
    SetActive(false);
}

TBalloonBase::~TBalloonBase()
{
    // A balloon window that still follows these settings (one made while the
    // application could not switch its class) falls back to the defaults.
    for (TBalloonWindow *window : liveWindows())
        window->ForgetSettings(&m_settings);
}

void TBalloonHint::SetActive(bool active)
{
    m_active = active;
    if (!qApp || QCoreApplication::closingDown())
        return;
    const bool showHints = apphint::ShowHint();
    apphint::SetShowHint(false);
    if (active)
        apphint::SetHintWindowClass([] { return new TBalloonHintWindow; });
    else
        apphint::SetHintWindowClass({});
    apphint::SetShowHint(showHints);
}

} // namespace zelbar
