#pragma once
// TForm7: the add-files window: browse folders and MPEG audio files and add them to
// the playlist, the selected files or, with none selected, every MPEG audio file of
// the folder tree found by a scan on a worker thread. Its folder list's folder is
// saved as the setting Path4.
#include <QListWidget>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace zelbar {

class GradientFrame;
class TCoolLabel;
class TFileIterator;
class TFileOperation;
class TFountainFill;
class TTovikButton1;
class TTransparentButton;
class TitleStrip;
struct TIteratedFile;

// The folder list: the folders from the root down to the current one (shown open),
// then the current folder's sub-folders. A double click on one makes it current.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    // An absolute folder path; the root is "/", other folders have no trailing "/".
    QString Directory() const { return m_directory; }
    void setDirectory(const QString &folder);
    // Reads the sub-folders again.
    void Update();

    std::function<void()> OnChange;

private:
    void refill();
    QString m_directory;
};

// The drive list: the roots of the mounted file systems. Choosing one makes its root
// the folder list's folder; it follows the folder list to the file system that holds
// its folder.
class TDriveComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget *parent = nullptr);

    QComboBox *Combo() const { return m_combo; }
    // The root of the file system chosen.
    QString Drive() const;
    // Reads the mounted file systems again and chooses the one that holds the folder.
    void ShowFolder(const QString &folder);

    std::function<void(const QString &root)> OnChange;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QComboBox *m_combo;
};

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    GradientFrame *Frame;         // the white ground and the four strips around it
    TFountainFill *FountainFill1; // the title gradient, the frame's top strip
    TitleStrip *TitleStrip1;      // the title and the close button on it; moves the window
    TCoolLabel *TitleLabel;
    TFountainFill *FountainFill2; // the frame's left, bottom and right strips
    TFountainFill *FountainFill3;
    TFountainFill *FountainFill4;
    TDriveComboBox *DriveComboBox1;
    TDirectoryListBox *DirectoryListBox1;
    QListWidget *FileListBox1; // the MP2 and MP3 files of the folder
    TTovikButton1 *ADDBtn;
    QPushButton *Remove;
    TTransparentButton *ExitBtn;
    QLabel *FilesNum;
    QLabel *FileNameLabel;
    TFileIterator *Iterator; // the folder-tree scan
    TFileOperation *FileOp;  // deletes to the trash

    // Files added by the add operation under way, shown in FilesNum.
    int AddedCount = 0;

    void FormCreate();
    // Adds the selected files, or scans the folder tree when none is selected.
    void ADDBtnClick();
    // Sends the selected files to the trash.
    void RemoveClick();
    // Key codes are virtual-key numbers.
    void FileListBox1KeyUp(int key);
    void ExitBtnClick();

    // The scan's handlers. The query runs on the scan's worker thread.
    static bool IteratorAddFileQuery(const QString &fullPath);
    void IteratorAddFile(const TIteratedFile &file);
    void IteratorActivate();
    void IteratorTerminate();

    // The folder and file name joined as the file's location.
    QString Location(const QString &fileName) const;
    // Reads the folder's files again.
    void FillFileList();
    // Reads the folder list, the file list and the volumes afresh, as every showing
    // of the window does.
    void ReadLists();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addScannedFiles();
    void finishScan();

    // Files the scan handed over, waiting for their rows: reading a file's tag lets
    // other events run, among them the next file of the scan, whose row must still
    // come after this one.
    std::deque<QString> m_scanned;
    bool m_addingScanned = false;
    bool m_endPending = false;
};

inline TForm7 *Form7 = nullptr;

} // namespace zelbar
