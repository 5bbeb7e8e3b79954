#pragma once
// DialogHook: every modal dialog of both programs (message boxes, the error box,
// file, colour, font, input and folder dialogs) asks here first. With no answerer
// installed the real dialog runs; a test installs an answerer and gets each request
// instead, returning the answer the dialog would have given.
//
// An end-to-end test of a real process answers the same way through the environment:
// ZELBAR_DIALOG_ANSWERS names a file of lines "kind=answer", taken in order for the
// requests of that kind; ZELBAR_DIALOG_LOG names a file to which every request is
// appended as one line "kind<TAB>title<TAB>text" (line breaks in the text as "\n").
// A request for which the file holds no answer is answered with the dialog's cancel
// result, so that a test never waits on a window.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zelbar::dialogs {

struct Request {
    QString kind;   // "TMsgBox", "ErrorBox", "MessageBox", "TOpenDialog", "TSaveDialog",
                    // "TColorDialog", "TFontDialog", "Tinputdlg", "TPathDialog", ...
    QString title;  // the dialog's caption
    QString text;   // its message or its initial value
    QVariant cancel; // what the dialog gives when it is cancelled or closed
};

using Answerer = std::function<std::optional<QVariant>(const Request &)>;

// Installs an answerer for this process; an empty function removes it.
void setAnswerer(Answerer answerer);

// The answer for a request, or nothing when the real dialog is to run.
std::optional<QVariant> ask(const Request &request);

} // namespace zelbar::dialogs
