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

// The name a song is counted under: its path less the last four characters, then the
// part after the last "/".
QString StatSongName(const QString &path);

// Counts the current song (the bar's LFileName) as played to its end: the first row
// of its name gets its count raised by one and the current path, or a row with the
// count 1 is added (at its sorted place in a sorted list). A matching row whose count
// is no integer throws ClassLibError.
void CountPlayedSong();

} // namespace zelbar
