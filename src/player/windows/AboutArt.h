#pragma once
// The about box's pictures, drawn with QPainter: the product picture (400 x 300), the
// small picture under the credits and the four small pictures of the page that asks
// for fault reports. The animated picture of the makers' page is a GIF made by
// scripts/make-about-art.py (the resource ":/about/halvane.gif").
#include <QPixmap>

namespace zelbar {

QPixmap productPicture();
QPixmap creditsPicture();
// The pictures of the fault-report page, 0 to 3: a bug, a letter, a note and a tick.
QPixmap bugsPicture(int index);

inline const QString HalvaneAnimation = QStringLiteral(":/about/halvane.gif");

} // namespace zelbar
