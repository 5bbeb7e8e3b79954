/*
 * Builds a frameless splash, 351 by 190 pixels, that stays above other windows and is centred on
 * the screen. It holds a black, sunken boxed panel with two picture labels: a wide strip near the
 * bottom and a larger area above it.
 */
#include "MaskSplash.h"

#include "FormSupport.h"
#include "platform/Application.h"

#include <QFrame>
#include <QLabel>

namespace zelbar {

TForm10::TForm10(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zelbar Mask Loader ......."));
    resize(351, 190);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 351, 190);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(pal);
    Image1 = new QLabel(Panel1);
    Image1->setGeometry(7, 138, 333, 18);
    Image2 = new QLabel(Panel1);
    Image2->setGeometry(58, 8, 239, 121);
    centreOnScreen(this);
}

TForm10::~TForm10()
{
    // Clears the global pointer only when it still names this window.
    if (Form10 == this)
        Form10 = nullptr;
}

} // namespace zelbar
