// The key table of the bar. Keys act on release, by their virtual-key number alone;
// modifiers are not looked at. Shift is followed on both edges for the live seeking
// of the seek sliders. The skinned window runs these handlers from keys of its own.
#include "player/bar/MainBar.h"

#include "platform/VirtualKey.h"
#include "player/bar/PlayerState.h"

namespace zelbar {

void TForm1::FormKeyDown(int key)
{
    if (key == VK_SHIFT)
        ShiftHeld = true;
}

void TForm1::FormKeyUp(int key)
{
    // Letters are their capital's code.
    switch (key) {
    case 'B':
    case VK_ADD: NextBtnClick(); break;
    case 'C': PauseBtnClick(); break;
    case 'E': EqualizerClick(); break;
    case 'I': InfoBtnClick(); break;
    case 'L': OpenBtnClick(); break;
    case 'M': DrapelClick(); break;
    case 'N': ChangeMaskClick(); break;
    case 'P': ConfigBtnClick(); break;
    case 'S': StatisticsClick(); break;
    case 'T': ShowListBtnClick(); break;
    case 'V': StopBtnClick(); break;
    case 'X': PlayBtnClick(); break;
    case 'Z':
    case VK_SUBTRACT: PrevBtnClick(); break;
    case VK_F11: HideAll1Click(); break;
    case VK_F12: ShowAll1Click(); break;
    case VK_SHIFT: ShiftHeld = false; break;
    default: break;
    }
}

} // namespace zelbar
