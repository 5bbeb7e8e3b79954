#pragma once
// TForm6: the ID3v1 tag editor of the playlist's current row. It is filled from the
// file by FillTagEditor whenever the playlist's selection changes; Save writes the
// fields as the file's ID3v1 tag and Remove cuts the tag off, both in place (see
// mpeginfo/Id3v1Writer.h for how the audio is kept safe), and then the playlist rows
// of the file are rebuilt from the new tag, whichever row is current. It has no frame
// of the window manager's: its gradient caption is its title bar and moves it.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zelbar {

class TMsgBox;
class TRxGradientCaption;
class TShakeBtn;

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    TRxGradientCaption *RxGradientCaption1;
    QLabel *Path; // invisible: the file being edited
    QLineEdit *MaskEdit1; // title
    QLineEdit *MaskEdit2; // artist
    QLineEdit *MaskEdit3; // album
    QLineEdit *MaskEdit4; // year, four optional digits
    QLineEdit *MaskEdit5; // comment
    // Genres 0..125 in alphabetical order, then an empty entry (126) for no genre.
    QComboBox *ComboBox1;
    TShakeBtn *SaveBtn;
    TShakeBtn *RemoveBtn;
    TShakeBtn *CancelBtn;
    TMsgBox *MsgBox; // the read-only question

    // Fills the genre list.
    void FormCreate();
    // Empties the fields and fills them from the file at the path: its file name as
    // the title and, when it holds an ID3v1 tag, the tag's fields. A stream or a path
    // that names no file leaves them empty. The window is not shown.
    void FillTagEditor(const QString &path);
    // The position of the genre name in ComboBox1 (0 to 125), else 126.
    int GenreItemIndex(const QString &name) const;

    // Writes the fields as the tag of the file named by Path (asking first when the
    // file is read-only), rebuilds its playlist rows and closes the window. A file that
    // cannot be written throws ClassLibError; the window then stays open.
    void SaveBtnClick();
    // Empties the fields and cuts the tag off the file; the window stays open.
    void RemoveBtnClick();
    void CancelBtnClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Rebuilds every playlist row of the file from its new tag, then selects the
    // current row alone.
    void rebuildPlaylistRows(const QString &path);
};

inline TForm6 *Form6 = nullptr;

} // namespace zelbar
