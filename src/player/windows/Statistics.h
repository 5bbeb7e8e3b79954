#pragma once
// TForm9: the statistics window: how often each song has been played to its end. Its
// list is the only copy of the counts while the player runs: it is read from
// "Statistics.INF" in the program folder when the window is made and written back
// when it is destroyed at the program's end.
#include "player/formats/StatisticsFile.h"

#include <QWidget>

class QAction;
class QMenu;

namespace zelbar {

class GradientFrame;
class TCoolLabel;
class TFnpListBox;
class TFountainFill;
class TMsgBox;
class TTovikButton1;
class TTransparentButton;
class TitleStrip;

class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

    GradientFrame *Frame;         // the white ground and the four strips around it
    TFountainFill *FountainFill1; // the title gradient, the frame's top strip
    TitleStrip *TitleStrip1;      // the title and the close button on it; moves the window
    TCoolLabel *TitleLabel;       // "Statistics" on it
    TFountainFill *FountainFill2; // the frame's left, bottom and right strips
    TFountainFill *FountainFill3;
    TFountainFill *FountainFill4;
    TTransparentButton *ExitBtn;
    TCoolLabel *CoolLabel1;       // the column heading
    TFnpListBox *StatListBox;     // rows "name TAB count TAB path"
    TTovikButton1 *TovikButton11; // move selected to the playlist
    TTovikButton1 *TovikButton12; // delete selected
    TMsgBox *MsgBox;

    QMenu *PopupMenu1;
    QAction *Sort;           // "Sort By Number"
    QAction *SortBySongName; // "Sort By Song Name"
    QAction *SelectAll;
    QAction *InvertSelection;
    QAction *UnSelectAll;
    QAction *Clear; // "Clear Statistics"

    // Reads "Statistics.INF". A file that is there but cannot be read is reported and
    // kept: it is not replaced when the program ends.
    void FormCreate();
    // Writes the rows to "Statistics.INF" (removing it for no rows).
    void FormDestroy();
    // Shared by both sort items.
    void SortClick(QAction *sender);
    // Shared by "Select All", "Invert Selection" and "UnSelect All".
    void SelectClick(QAction *sender);
    // Moves the selected songs to the playlist's end, from the last row up.
    void TransparentButton2Click();
    // Deletes the selected rows.
    void TransparentButton1Click();
    void ClearClick();
    void ExitBtnClick();

    // The file the rows are read from and written to.
    QString StatisticsPath() const { return m_path; }
    // Whether the file is left alone at the end (it could not be read at the start).
    bool KeepsFile() const { return m_keepFile; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void layoutControls();

    QString m_path;
    bool m_keepFile = false;
    bool m_written = false;
};

inline TForm9 *Form9 = nullptr;

// Counts the current song (the bar's LFileName) as played to its end: the first row
// of its name gets its count raised by one and the current path, or a row with the
// count 1 is added (at its sorted place in a sorted list). A matching row whose count
// is no integer throws ClassLibError.
void CountPlayedSong();
// The same for the song at the path, in the list given.
void CountSongIn(TFnpListBox *list, const QString &path);

} // namespace zelbar
