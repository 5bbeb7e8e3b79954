// THyperLink: the link label's look under the pointer and opening its link on a click.
#include "HyperLink.h"

#include "ScreenCursors.h"
#include "platform/Shell.h"
#include "widgets/Dialogs.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zelbar {

namespace {

// A function-local static, so every link label of the program shares this one prefix; the
// constructor empties it, setCustomPrefix writes it, and LinkPrefix reads it for ltCustom.
QString &sharedCustomPrefix()
{
    static QString prefix;
    return prefix;
}

// The link labels' cursor, installed once per program start: the pointing hand with
// its hot spot at the fingertip.
void installLinkCursor()
{
    // Guards the installation so the cursor is built only for the first label; every later label
    // takes the installed one through ScreenCursor.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The hot spot (12, 5) is a point inside the hand pixmap, so a click lands where the fingertip
    // is drawn.
    SetScreenCursor(crHandPoint, QCursor(HandPressCursor().pixmap(), 12, 5));
}

} // namespace

// The menu is a child of the label, so Qt deletes it along with the label.
THyperLink::THyperLink(QWidget *parent) : QWidget(parent), m_menu(new QMenu(this))
{
    installLinkCursor();
    setGeometry(20, 20, 100, 13);
    // Empties the prefix for every label, not just this one; an existing ltCustom label is not
    // repainted here and shows no prefix from its next paint on.
    sharedCustomPrefix().clear();
    setCursor(ScreenCursor(crHandPoint));
}

QString THyperLink::LinkPrefix(TLinkType type)
{
    switch (type) {
    case ltEmail: return QStringLiteral("mailto:");
    case ltFile: return QStringLiteral("file://");
    case ltGopher: return QStringLiteral("gopher://");
    case ltHttp: return QStringLiteral("http://");
    case ltNews: return QStringLiteral("news:");
    case ltWais: return QStringLiteral("wais:");
    case ltTelnet: return QStringLiteral("telnet:");
    // Returns the shared value as it is at the moment of the call, so links pick up a changed
    // prefix without being told.
    case ltCustom: return sharedCustomPrefix();
    }
    // Reached only for a value outside the enum; such a type gets no prefix.
    return QString();
}

QString THyperLink::LinkText() const
{
    return LinkPrefix(m_linkType) + m_caption;
}

void THyperLink::setCaption(const QString &caption)
{
    // No check against the old value: each call clears Visited and repaints, even with the same
    // caption.
    m_caption = caption;
    m_visited = false;
    update();
}

void THyperLink::setLinkType(TLinkType type)
{
    if (type == m_linkType)
        return;
    m_linkType = type;
    m_visited = false;
    update();
}

void THyperLink::setAlias(const QString &alias)
{
    if (alias == m_alias)
        return;
    m_alias = alias;
    update();
}

void THyperLink::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    update();
}

void THyperLink::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

void THyperLink::setLinkColor(TColor color)
{
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    update();
}

void THyperLink::setVisitedColor(TColor color)
{
    if (color == m_visitedColor)
        return;
    m_visitedColor = color;
    update();
}

void THyperLink::setVisited(bool visited)
{
    if (visited == m_visited)
        return;
    m_visited = visited;
    update();
}

void THyperLink::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void THyperLink::setAlign(TAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    update();
}

QString THyperLink::CustomPrefix() const
{
    return sharedCustomPrefix();
}

void THyperLink::setCustomPrefix(const QString &prefix)
{
    // The comparison uses the text cut to 20 characters, so a 25-character prefix whose first 20
    // equal the stored one changes nothing.
    const QString cut = prefix.left(20);
    if (cut == sharedCustomPrefix())
        return;
    sharedCustomPrefix() = cut;
    // Only this label repaints; other ltCustom labels show the new prefix at their own next paint.
    if (m_linkType == ltCustom)
        update();
}

void THyperLink::Loaded()
{
    QAction *copy = m_menu->addAction(QStringLiteral("Copy Url to clipboard"));
    // The shortcut is read from the text "Strg+C"; the key names known are the
    // English ones, so the item ends up without a shortcut, as it always had.
    const QKeySequence shortcut = QKeySequence::fromString(QStringLiteral("Strg+C"));
    // The shortcut is set only if the text parsed to exactly one key combination that carries a
    // modifier.
    if (shortcut.count() == 1 && shortcut[0].keyboardModifiers() != Qt::NoModifier)
        copy->setShortcut(shortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyLink(); });
    m_rightButtonMenu = true;
    // A hint saved earlier is kept, so the designed hint is not replaced by the link text that
    // paintEvent may have put in the tooltip.
    if (m_savedHint.isEmpty())
        m_savedHint = toolTip();
}

QSize THyperLink::textSize() const
{
    QFont f = font();
    f.setUnderline(true);
    const QFontMetrics metrics(f);
    // Height comes from the bounding box of "xY", which covers both a capital's top and a
    // descender, plus 4 pixels.
    const int h = metrics.boundingRect(QStringLiteral("xY")).height() + 4;
    // These margins match paintEvent: 4 pixels of left inset, plus 2 between prefix and caption
    // when there is no alias.
    const int w = m_alias.isEmpty()
                      ? metrics.horizontalAdvance(m_caption + LinkPrefix(m_linkType)) + 10
                      : metrics.horizontalAdvance(m_alias) + 8;
    return {w, h};
}

void THyperLink::paintEvent(QPaintEvent *)
{
    const QSize need = textSize();
    // AutoSize resizes from inside the paint: width for alNone, alLeft and alRight, height for
    // alNone, alTop and alBottom; alClient keeps both.
    if (m_autoSize) {
        int w = width(), h = height();
        if (m_align == alNone || m_align == alLeft || m_align == alRight)
            w = need.width();
        if (m_align == alNone || m_align == alTop || m_align == alBottom)
            h = need.height();
        // Resizing only on a real change stops the paint from scheduling another paint each time.
        if (w != width() || h != height())
            resize(w, h);
    }
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), toQColor(m_color));
    QFont f = font();
    f.setUnderline(true);
    painter.setFont(f);
    painter.setPen(toQColor(m_visited ? m_visitedColor : m_linkColor));
    const QFontMetrics metrics(f);
    const QRect area = rect().adjusted(4, 0, 0, 0);
    if (m_alias.isEmpty()) {
        const QString prefix = LinkPrefix(m_linkType);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, prefix);
        // The caption starts 2 pixels after the prefix and is elided on the right to the width
        // that is left.
        const QRect rest = area.adjusted(metrics.horizontalAdvance(prefix) + 2, 0, 0, 0);
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(m_caption, Qt::ElideRight, rest.width()));
    } else {
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, m_alias);
    }
    // While the label is at least as wide as its text, the saved hint is used (if any), else the
    // full link; setToolTip runs only when the text changes.
    const QString hint = width() >= need.width() && !m_savedHint.isEmpty() ? m_savedHint : LinkText();
    if (toolTip() != hint)
        setToolTip(hint);
}

void THyperLink::mousePressEvent(QMouseEvent *event)
{
    // A left press only arms the click; the release decides.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    else if (event->button() == Qt::RightButton && m_rightButtonMenu)
        m_menu->popup(event->globalPosition().toPoint());
}

void THyperLink::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Releasing outside the label cancels the click.
        if (rect().contains(event->position().toPoint()))
            Click();
    }
}

void THyperLink::Click()
{
    bool executeIt = true;
    if (OnBeforeExecuted) {
        OnBeforeExecuted(this, executeIt);
        if (!executeIt)
            return;
    }
    if (OnExecute)
        OnExecute(this, executeIt);
    // 33 stands for success when OnExecute cleared executeIt and took the opening over.
    int result = 33;
    if (executeIt) {
        const QString link = LinkText();
        // A result as the Windows shell gives it: above 32 for success; 31 when no
        // application could open the link.
        if (link.size() > MaxLinkLength)
            result = 0;
        else
            result = shell::openDocument(link) ? 42 : 31;
    }
    // Results: 42 opened, 31 opener failed, 0 link too long, 33 handled by OnExecute; only 33 and
    // 42 mark the link visited.
    if (result > 32) {
        m_visited = true;
        // Immediate repaint, so the visited colour shows before OnAfterExecuted runs.
        repaint();
    }
    if (OnAfterExecuted)
        OnAfterExecuted(this, result);
}

void THyperLink::CopyLink()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        ShowMessage(QStringLiteral("Could not write to clipboard"));
        return;
    }
    clipboard->setText(LinkText());
    // Reading the text back checks that the clipboard really holds the link.
    if (clipboard->text() != LinkText())
        ShowMessage(QStringLiteral("Could not write to clipboard"));
}

} // namespace zelbar
