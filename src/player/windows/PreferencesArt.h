#pragma once
// The picture of the Preferences window's "Masks" page, drawn with QPainter: the
// player's skinned face, an odd-shaped window cut from a mask, with its time, title,
// buttons, seek slider and volume and balance knobs, beside the plain bar it stands
// in for.
#include <QPixmap>

namespace zelbar {

inline constexpr int MaskPictureWidth = 150;
inline constexpr int MaskPictureHeight = 92;

QPixmap maskPagePicture();

} // namespace zelbar
