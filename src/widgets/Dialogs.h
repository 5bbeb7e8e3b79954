#pragma once
// The class library's standard dialogs as small non-visual objects: a window sets
// their properties, calls Execute() and reads the outcome. Execute() is true when the
// user confirmed and false when the dialog was cancelled or closed.
//
// Every dialog asks the dialog hook (platform/DialogHook.h) first, with its class name
// as kind; an answer stands for what the user chose and no window is shown:
// - TOpenDialog, TSaveDialog: a path (QString) or several (QStringList, or one text
//   with the paths separated by "|", as an answer file gives them); empty cancels.
// - TColorDialog: the colour value as an integer.
// - TFontDialog: "Name,Size".
// An invalid or empty answer cancels. MessageDlg and ShowMessage ask with the kind
// "MessageBox" and return the answer as the modal result.
//
// The dialogs' title bars carry no minimise or maximise button. The colour dialog
// stands beside the window it is opened from, so that this window stays in sight.
#include "platform/WinColor.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace zelbar {

// The options of the file dialogs that the windows use.
enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0,  // ask before replacing an existing file (save)
    ofHideReadOnly = 1u << 1,     // no read-only box (there never is one here)
    ofAllowMultiSelect = 1u << 2, // several files may be chosen
    ofPathMustExist = 1u << 3,    // the folder must exist
    ofFileMustExist = 1u << 4,    // the file must exist
    ofNoReadOnlyReturn = 1u << 5, // refuse a read-only file or a write-protected folder
};
using TOpenOptions = unsigned;

// Opens a file dialog of the toolkit's own wide enough for the columns of its detail
// view, within the screen, and keeps each of its size, type and date columns as wide
// as its heading and the widest text it shows.
void fitColumns(QFileDialog *dialog);

// "Text|*.a;*.b|All|*.*" in Qt's form "Text (*.a *.b);;All (*.*)". A description
// without patterns is dropped; blanks around the patterns are dropped.
QString convertFilter(const QString &filter);

class TOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject *owner = nullptr);

    // The chosen file (the first one when several were chosen); set beforehand it is
    // the name the dialog offers.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name) { m_fileName = name; }
    // Every chosen file, in the order given (one item without ofAllowMultiSelect).
    QStringList Files() const { return m_files; }
    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString &dir) { m_initialDir = dir; }
    // In the class library's form "Description|patterns|...".
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    // The filter shown first, from 1; after a confirmed dialog the one that was chosen.
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    // Appended, with a dot, to a typed name without extension. A value in pattern form
    // ("*.M3U" or "*.MP2;*.MP3") gives its first extension ("M3U", "MP2").
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString &ext) { m_defaultExt = ext; }
    TOpenOptions Options() const { return m_options; }
    void SetOptions(TOpenOptions options) { m_options = options; }

    bool Execute(QWidget *parent = nullptr);

protected:
    TOpenDialog(QObject *owner, bool save);

private:
    bool accept(const QStringList &files);

    bool m_save = false;
    QString m_fileName;
    QStringList m_files;
    QString m_initialDir;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_title;
    QString m_defaultExt;
    TOpenOptions m_options = ofHideReadOnly;
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject *owner = nullptr);
};

class TColorDialog : public QObject {
    Q_OBJECT
public:
    explicit TColorDialog(QObject *owner = nullptr);

    // The colour offered and, after a confirmed dialog, the one chosen (a Windows
    // colour value; default black).
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }

    bool Execute(QWidget *parent = nullptr);

private:
    TColor m_color = 0;
};

class TFontDialog : public QObject {
    Q_OBJECT
public:
    explicit TFontDialog(QObject *owner = nullptr);

    // The font offered and, after a confirmed dialog, the one chosen; the family is
    // kept by the name given ("MS Sans Serif"), the size in points.
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font) { m_font = font; }
    // Sizes outside MinFontSize..MaxFontSize are brought into it; 0 means no limit.
    int MinFontSize() const { return m_minFontSize; }
    void SetMinFontSize(int size) { m_minFontSize = size; }
    int MaxFontSize() const { return m_maxFontSize; }
    void SetMaxFontSize(int size) { m_maxFontSize = size; }

    bool Execute(QWidget *parent = nullptr);

private:
    void take(const QString &family, int pointSize);

    QFont m_font;
    int m_minFontSize = 0;
    int m_maxFontSize = 0;
};

// The class library's standard message box.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll
};
using TMsgDlgButtons = QList<TMsgDlgBtn>; // a set: the buttons show in the order above

// Modal results.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

// Shows the text with the type's picture and caption ("Warning", "Error",
// "Information", "Confirm"; the application's title for mtCustom) and the buttons;
// returns the modal result of the pressed button, mrCancel when the box was closed.
int MessageDlg(const QString &text, TMsgDlgType type, const TMsgDlgButtons &buttons);
// The text with one Ok button, captioned with the application's title.
void ShowMessage(const QString &text);

} // namespace zelbar
