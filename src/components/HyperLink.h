#pragma once
// THyperLink: a label that behaves like a web link. It shows its link text underlined
// in LinkColor, turns to VisitedColor once the link was opened, opens the link (the
// prefix of its LinkType followed by Caption) through the desktop when clicked, and
// offers a popup menu with "Copy Url to clipboard" on the right mouse button.
//
// A click runs OnBeforeExecuted, which may veto it by clearing ExecuteIt; then
// OnExecute, which may take the opening over by clearing it (the click then counts
// as a success, result 33); otherwise the link goes to shell::openDocument (the
// desktop's opener, QDesktopServices). A result above 32 counts as a success and sets
// Visited; OnAfterExecuted gets the result in every case the veto left. The click
// does not run the widget's own click: there is none.
//
// CustomPrefix, the prefix of ltCustom links, is one value for every link label of
// the program, at most 20 characters, and it is emptied whenever a link label is
// made. Setting Caption or LinkType clears Visited; a setter that gets the value the
// property has does nothing, except Caption, which repaints and clears Visited always.
//
// Loaded() is the after-loading step of a window that places the label with its
// settings: it adds the popup menu's item, routes the right button to the menu and
// saves the hint designed for the label. A label made at run time without it has no
// menu item. The hint shows the saved hint while the text fits the label, else the
// full link.
#include "platform/WinColor.h"

#include <QString>
#include <QWidget>

#include <functional>

class QMenu;

namespace zelbar {

enum TLinkType { ltEmail, ltFile, ltGopher, ltHttp, ltNews, ltWais, ltTelnet, ltCustom };

using TBeforeExecuteEvent = std::function<void(class THyperLink *sender, bool &executeIt)>;
using TExecuteEvent = std::function<void(class THyperLink *sender, bool &executeIt)>;
using TAfterExecuteEvent = std::function<void(class THyperLink *sender, int reslt)>;

class THyperLink : public QWidget {
    Q_OBJECT
public:
    explicit THyperLink(QWidget *parent = nullptr);

    // The prefix of a link type ("mailto:", "file://", ...; CustomPrefix for ltCustom).
    static QString LinkPrefix(TLinkType type);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TLinkType LinkType() const { return m_linkType; }
    void setLinkType(TLinkType type);
    QString Alias() const { return m_alias; }
    void setAlias(const QString &alias);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    TColor LinkColor() const { return m_linkColor; }
    void setLinkColor(TColor color);
    TColor VisitedColor() const { return m_visitedColor; }
    void setVisitedColor(TColor color);
    bool Visited() const { return m_visited; }
    void setVisited(bool visited);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    // The label's place in its parent for AutoSize: Qt::Alignment-free, as the class
    // library's Align (none, top, bottom, left, right, client).
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
    TAlign Align() const { return m_align; }
    void setAlign(TAlign align);
    QString CustomPrefix() const;
    void setCustomPrefix(const QString &prefix);

    // Prefix and Caption: what is opened and copied.
    QString LinkText() const;
    QMenu *GetLinkMenu() const { return m_menu; }

    void Loaded();
    // The click, as the left mouse button gives it.
    void Click();
    // The popup item: the link onto the clipboard.
    void CopyLink();

    TBeforeExecuteEvent OnBeforeExecuted;
    TExecuteEvent OnExecute;
    TAfterExecuteEvent OnAfterExecuted;

    // The most characters of a link that is handed to the desktop; a longer one is
    // not opened (result 0), since a cut link would open something else.
    static constexpr int MaxLinkLength = 1999;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The width and height the text needs.
    QSize textSize() const;

    QString m_caption;
    TLinkType m_linkType = ltEmail;
    QString m_alias;
    bool m_autoSize = true;
    bool m_transparent = true;
    TColor m_linkColor = cl::Blue;
    TColor m_visitedColor = cl::Purple;
    bool m_visited = false;
    TColor m_color = cl::BtnFace;
    TAlign m_align = alNone;
    QMenu *m_menu;
    bool m_rightButtonMenu = false;
    QString m_savedHint;
    bool m_pressed = false;
};

} // namespace zelbar
