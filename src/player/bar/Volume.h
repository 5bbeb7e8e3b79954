#pragma once
// Volume and balance: the texts the bar's time label shows while a track bar moves,
// the rule that places the skinned window's knobs from a level, and the VU gauges'
// fall rule. TForm1's change handler, the fades and the volume command that use them
// are in Volume.cpp.
#include <QString>

class QWidget;

namespace zelbar {

class TForm8;

// "40% R", "20% L" or "Center" for a balance position (0 full left, 100 full right).
QString BalanceCaption(int position);
// "05% V" for a volume bar position (0 loudest, 100 silent): the level in percent.
QString VolumeCaption(int position);

// Left edge of a knob that slides along a bar: value div (100 div travel) + bar left,
// with travel = bar width - knob width. A travel outside 1 to 100 pixels leaves no
// room for the rule; the knob then stands at the bar's left edge.
int KnobLeft(int value, int barLeft, int barWidth, int knobWidth);
// Places the skinned window's volume knob VShape on VBar for a PCM level (0 to 100,
// 100 loudest) and its balance knob BShape on BBar for a balance position. Nothing
// happens without the window.
void PlaceVolumeKnob(TForm8 *form, int level);
void PlaceBalanceKnob(TForm8 *form, int balance);

// One tick of a VU gauge at value with a new peak: a higher peak shows at once,
// otherwise the gauge falls by a tenth of its value plus one.
int VuFall(int value, int peak);

} // namespace zelbar
