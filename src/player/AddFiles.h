#pragma once
// TForm7: the add-files window: browse folders and MPEG audio files and add them to
// the playlist. Its folder list's folder is saved as the setting Path4.
#include <QListWidget>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace zelbar {

class TFileIterator;

// The folder list: the sub-folders of Directory, entered by a double click.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    // An absolute folder path; the root is "/", other folders have no trailing "/".
    QString Directory() const { return m_directory; }
    void setDirectory(const QString &folder);

    std::function<void()> OnChange;

private:
    void refill();
    QString m_directory;
};

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    TDirectoryListBox *DirectoryListBox1;
    QListWidget *FileListBox1; // the MPEG audio files of the folder
    QPushButton *ADDBtn;
    QPushButton *Remove;
    QPushButton *ExitBtn;
    QLabel *FilesNum;
    QLabel *FileNameLabel;
    TFileIterator *Iterator; // the folder-tree scan

    void ExitBtnClick();
};

inline TForm7 *Form7 = nullptr;

} // namespace zelbar
