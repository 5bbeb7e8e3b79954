#pragma once
// TForm9: the statistics window: how often each song has been played to its end.
#include <QWidget>

class QLabel;
class QPushButton;

namespace zelbar {

class TFnpListBox;
class TMsgBox;

class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

    TFnpListBox *StatListBox; // rows "name TAB count TAB path"
    QPushButton *ExitBtn;
    QPushButton *TovikButton11; // move selected to the playlist
    QPushButton *TovikButton12; // delete selected
    TMsgBox *MsgBox;
};

inline TForm9 *Form9 = nullptr;

} // namespace zelbar
