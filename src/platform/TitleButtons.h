#pragma once
// The buttons of a framed window's title bar. A window's flags name them, and Qt
// hands them to the window manager as Motif hints, which most managers follow.
// openbox reads no buttons from those hints: it goes by the window's NETWM type and
// gives every dialog and utility window a minimise and a maximise button. A window
// whose flags ask for neither is therefore typed as a torn-off tool bar as well, the
// one kind that openbox frames with a title and a close button alone; its dialog or
// utility type stays behind that for managers that do not know the kind. Outside X11
// nothing changes.
class QWidget;

namespace zelbar {

// Gives the window a title bar without minimise and maximise buttons, from its next
// showing on.
void withoutMinMaxButtons(QWidget *window);

} // namespace zelbar
