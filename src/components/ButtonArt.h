#pragma once
// The pictures of the player's own buttons (transport, preferences, about, the Loop
// and Random lamps), drawn with QPainter from paths laid on whole logical pixels, so
// that they are crisp at any device pixel ratio. Each picture comes in the three
// states a glyph button shows: up, disabled and pressed. A toggle held down shows
// the pressed picture too, so the lamps are lit while pressed: that is how Loop and
// Random look when on.
//
// buttonArtIcon hands a picture out as a QIcon whose modes and states are those of
// the glyph states: Normal/Off up, Disabled disabled, Active pressed (also the look
// under the pointer of a flat button) and Normal/On held down, drawn as pressed. The
// icon draws each size, state and pixel ratio once, when it is first shown, and
// keeps it in the pixmap cache.
#include <QFont>
#include <QIcon>
#include <QString>

class QPainter;
class QRectF;

namespace zelbar {

enum class ButtonArt { Open, Play, Pause, Stop, Previous, Next, Preferences, About, Lamp };
enum class ArtState { Up, Disabled, Pressed };
// Dark pictures for light and middle backgrounds (the bar's gradient), light ones for
// a dark back picture (the skinned window).
enum class ArtTone { Dark, Light };

// Draws the picture centred in box. A lamp carries a letter, drawn in font.
void paintButtonArt(QPainter &painter, const QRectF &box, ButtonArt art, ArtState state,
                    ArtTone tone = ArtTone::Dark, const QString &letter = QString(),
                    const QFont &font = QFont());

QIcon buttonArtIcon(ButtonArt art, ArtTone tone = ArtTone::Dark, const QString &letter = QString(),
                    const QFont &font = QFont());

// The glyph state an icon mode and state stand for.
ArtState artState(QIcon::Mode mode, QIcon::State state);

} // namespace zelbar
