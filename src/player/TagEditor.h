#pragma once
// TForm6: the ID3v1 tag editor of the playlist's current row.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbar {

class TMsgBox;

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    QLabel *Path; // invisible: the file being edited
    QLineEdit *MaskEdit1; // title
    QLineEdit *MaskEdit2; // artist
    QLineEdit *MaskEdit3; // album
    QLineEdit *MaskEdit4; // year, four digits
    QLineEdit *MaskEdit5; // comment
    // Genres 0..125 in alphabetical order, then an empty entry for no genre.
    QComboBox *ComboBox1;
    QPushButton *SaveBtn;
    QPushButton *RemoveBtn;
    QPushButton *CancelBtn;
    TMsgBox *MsgBox;
};

inline TForm6 *Form6 = nullptr;

} // namespace zelbar
