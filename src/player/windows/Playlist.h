#pragma once
// TForm3: the playlist window. Its list FnpListBox1 holds the playlist, one row
// ("display name TAB location") per song; it loads and saves playlist files and plays
// a row through LoadSong. It floats as a borderless window or docks beside the bar;
// the docking, the pin and the resize grip are in PlaylistDock.cpp.
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QFrame;
class QMenu;
class QMimeData;
class QTimer;

namespace zelbar {

class TExplorerButton;
class TFileOperation;
class TFnpListBox;
class TFountainFill;
class TKTop;
class TOpenDialog;
class TPathDialog;
class TSaveDialog;
class TTransparentButton;
class Tinputdlg;


class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    QLabel *Panel3; // title strip
    TExplorerButton *ExitBtn;
    TExplorerButton *NailBtn; // ".." auto-hide, "T" pinned
    TFnpListBox *FnpListBox1;
    QFrame *Panel1;           // bottom panel
    TFountainFill *FountainFill2;
    TTransparentButton *TransparentButton1; // the picture of the command labels
    TTransparentButton *LOAD;
    TTransparentButton *SAVE;
    TTransparentButton *ADD;
    TTransparentButton *REMOVE;
    TTransparentButton *CLEAR;
    TTransparentButton *ADDURL;
    TTransparentButton *SORT;
    TTransparentButton *RAND;
    TExplorerButton *EditTag;
    QLabel *Label1;           // "Num of files:"
    QLabel *Label2;           // number of rows
    QLabel *Label3;           // "Played songs:"
    QLabel *Label4;           // played songs
    QLabel *Label5;           // "Selected"
    QLabel *SongTime;
    QFrame *M;                // resize grip
    QFrame *Panel2;           // side bars
    QFrame *Panel4;
    QTimer *HideTimer;
    TKTop *KTop;
    TOpenDialog *OpenDialog2;
    TSaveDialog *SaveDialog1;
    TFileOperation *FileOp;
    TPathDialog *PathDialog1;
    Tinputdlg *inputdlg;

    // PopupMenu1, on the list and on the bottom gradient.
    QMenu *PopupMenu1;
    QAction *Select;
    QAction *InvertSelect;
    QAction *UnSelect;
    QAction *Copyselection;
    QAction *Moveselection;
    QAction *Deleteselection;

    void FormCreate();
    void ExitBtnClick();
    void HideTimerTimer();
    void NailBtnClick();
    void ADDClick();
    void SORTClick();
    void CLEARClick();
    void REMOVEClick();
    void RANDClick();
    void FnpListBox1DblClick();
    void LOADClick();
    void SAVEClick();
    void Panel1MouseMove();
    void EditTagClick();
    void FnpListBox1Click();
    void FountainFill1DragDrop(const QMimeData *mime);
    bool FountainFill1DragOver(const QMimeData *mime) const;
    // Key codes are virtual-key numbers.
    void FormKeyUp(int key);
    void FnpListBox1KeyUp(int key);
    // Shared by "Select All", "Invert Selection" and "UnSelect All".
    void SelectClick(QAction *sender);
    // Shared by the copy, move and delete items of the menu.
    void CopyselectionClick(QAction *sender);
    void PathDialog1Select(const QString &path);
    // Moves of the mouse over the title strip and the resize grip, in their own
    // coordinates, while the left button is held (or not).
    void Panel3MouseMove(bool leftHeld, QPoint global);
    void MMouseMove(bool leftHeld, int x, int y);
    void MMouseUp();
    void ADDURLClick();
    // Files dropped from a file manager, in the order of the drop.
    void WMDropFiles(const QStringList &names);

    // Recomputes SelectedSeconds from the selected rows and shows it in SongTime.
    void SumSelectedTime();
    // Adds the duration of the file at the location to SelectedSeconds and shows the
    // total; a stream or a missing file adds nothing. Reading the file lets other
    // events run: when a newer sum began meanwhile, nothing is added and the result is
    // false.
    bool AddSongTime(const QString &location);

    // Replace the playlist by the entries of an M3U or PLS file; a missing file
    // changes nothing. With at least one entry the current index goes back to -1, the
    // played count to 0, and AutoPlay starts the first row.
    void LoadM3U(const QString &path);
    void LoadPLS(const QString &path);
    // Writes the locations of all rows as an M3U file; throws ClassLibError on failure
    // (the previous file stays as it was). The entries of a file whose rows are not
    // shown yet count as rows, before the rows that are shown: those of a load under
    // way, and those of a load that the player's end cut short.
    void SaveM3U(const QString &path);
    // True while LoadM3U or LoadPLS runs (it lets the windows handle their events).
    bool Loading() const { return m_load != nullptr; }
    // Shows the number of rows in Label2.
    void ShowRowCount();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPlaylist(const QString &path, int kind);
    void layoutControls();
    void removeRowsWhere(const std::function<bool(int)> &remove);
    // Removes the rows of these indexes (ascending).
    void removeRows(const std::vector<int> &gone);
    bool docked() const;

    // A playlist file being loaded. Once its entries are read they are the playlist,
    // until their rows are shown; a later load or the player's end stops it.
    struct PlaylistLoad {
        QStringList entries;
        bool haveEntries = false;
        bool stopped = false;
    };
    PlaylistLoad *m_load = nullptr;
    // The entries of the last load when the player's end came before their rows were
    // made: the end saves them and making 100,000 rows would only hold it up. A clear
    // or a later load lets them go.
    QStringList m_unshownEntries;

    QPoint m_titleGrab; // where the title strip was taken, relative to the window
    unsigned m_sumRun = 0; // counts the sums of the selected time begun
};

// The text SongTime shows for a number of seconds: "[hh:mm:ss]", the hours growing
// beyond two digits when they must.
QString SelectedTimeText(long long seconds);

// Fills the tag editor's fields from the file at the path: its file name and, when it
// holds an ID3v1 tag, the tag's fields. A stream or a missing file leaves them empty.
// The editor is not shown.
void FillTagEditor(const QString &path);

inline TForm3 *Form3 = nullptr;

// Summed duration in seconds of the selected rows, shown in SongTime. Wide, since
// many long rows can pass what 32 bits hold.
inline long long SelectedSeconds = 0;

} // namespace zelbar
