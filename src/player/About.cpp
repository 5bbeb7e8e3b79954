/*
 * Builds the about box as a tool window: a tab control covering the whole 434 by 363 window holds
 * seven empty pages, with the version label on the first, and the box is centred on the screen.
 * The destructor clears the global Form4 only while it still points at this box, so a newer box
 * stored there is left alone.
 */
#include "About.h"

#include "FormSupport.h"
#include "platform/Application.h"

#include <QLabel>
#include <QTabWidget>

namespace zelbar {

TForm4::TForm4(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Zelbar"));
    resize(434, 363);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 434, 363);
    // The captions are Latin-1 literals, so fromLatin1 turns each byte into one character.
    for (const char *caption : {"Zelbar", "Credits", "Halvane TEam..", "Halvane Ware",
                                "Hints and Tips", "Bugs", "Links"})
        PageControl1->addTab(new QWidget(PageControl1), QString::fromLatin1(caption));
    // Seven captions share the window's width: narrow tab padding lets all of them show.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    auto *version = new QLabel(QStringLiteral("Version 1.4,                Zelbar By :"),
                               PageControl1->widget(0));
    version->setGeometry(10, 310, 300, 16);
    centreOnScreen(this);
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

} // namespace zelbar
