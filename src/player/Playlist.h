#pragma once
// TForm3: the playlist window. Its list FnpListBox1 holds the playlist, one row
// ("display name TAB location") per song; it loads and saves playlist files and plays
// a row through LoadSong. It floats as a borderless window or docks beside the bar.
#include <QWidget>

class QLabel;
class QFrame;
class QTimer;

namespace zelbar {

class TExplorerButton;
class TFnpListBox;
class TOpenDialog;
class TSaveDialog;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QLabel *Panel3; // title strip
    TExplorerButton *ExitBtn;
    TExplorerButton *NailBtn; // ".." auto-hide, "T" pinned
    TFnpListBox *FnpListBox1;
    TFnpListBox *FnpListBox2; // hidden scratch list
    QFrame *Panel1;           // bottom panel
    QLabel *Label2;           // number of rows
    QLabel *Label4;           // played songs
    QLabel *Label5;           // "Selected"
    QLabel *SongTime;
    QFrame *M;                // resize grip
    QTimer *HideTimer;
    TOpenDialog *OpenDialog2;
    TSaveDialog *SaveDialog1;

    void FormCreate();
    void ExitBtnClick();
    void REMOVEClick();
    void FnpListBox1DblClick();
    // Replace the playlist by the entries of an M3U or PLS file; a missing file
    // changes nothing. With at least one entry the current index goes back to -1, the
    // played count to 0, and AutoPlay starts the first row.
    void LoadM3U(const QString &path);
    void LoadPLS(const QString &path);
    // Writes the locations of all rows as an M3U file; throws ClassLibError on failure
    // (the previous file stays as it was).
    void SaveM3U(const QString &path);
    // Shows the number of rows in Label2.
    void ShowRowCount();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void loadPlaylist(const QString &path, int kind);
};

inline TForm3 *Form3 = nullptr;

// Summed duration in seconds of the selected rows, shown in SongTime.
inline int SelectedSeconds = 0;

} // namespace zelbar
