/*
 * TDirectoryListBox lists the subfolders of one folder and enters the one double-clicked,
 * reporting each real change through its OnChange callback. TForm7 is a frameless white window
 * that pairs that list with a list of the current folder's MP2 and MP3 files, refilled by the same
 * lambda through OnChange whenever the folder changes. It also builds the add and delete buttons,
 * the two counters and a file iterator set to recurse into folders; only the close button is
 * connected here. The destructor clears the global Form7 only while it still points at this form.
 */
#include "AddFiles.h"

#include "FormSupport.h"
#include "platform/Application.h"
#include "widgets/FileIterator.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace zelbar {

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // Item text is a name inside the current folder, ".." included, so double-clicking ".."
        // resolves to the parent once setDirectory cleans the path.
        setDirectory(QDir(m_directory).absoluteFilePath(item->text()));
    });
    setDirectory(QDir::currentPath());
}

void TDirectoryListBox::setDirectory(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // Comparing cleaned absolute paths makes "/a/b/.." equal to "/a", so re-entering the same
    // folder neither refills the list nor calls OnChange.
    if (clean == m_directory)
        return;
    m_directory = clean;
    refill();
    if (OnChange)
        OnChange();
}

void TDirectoryListBox::refill()
{
    clear();
    QDir dir(m_directory);
    // NoDot drops "." but keeps "..", which stays as the way up.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDot, QDir::Name | QDir::IgnoreCase);
    // A root folder has no parent, so its ".." entry is removed.
    if (dir.isRoot())
        names.removeAll(QStringLiteral(".."));
    addItems(names);
}

TForm7::TForm7(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar          * ADD FILES OR DIRECTORY *"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(499, 345);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    auto *title = new QLabel(QStringLiteral("Zelbar...   Add file(s) or directory"), this);
    title->setGeometry(8, 2, 300, 16);
    ExitBtn = new QPushButton(QStringLiteral("X"), this);
    ExitBtn->setFlat(true);
    // The close button sits 20 pixels in from the right edge of the 499-pixel-wide window.
    ExitBtn->setGeometry(499 - 20, 3, 14, 14);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setGeometry(8, 50, 200, 220);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListBox1->setGeometry(216, 28, 275, 242);
    ADDBtn = new QPushButton(QStringLiteral("ADD"), this);
    ADDBtn->setGeometry(8, 280, 90, 30);
    Remove = new QPushButton(QStringLiteral("Delete file(s) from your disk"), this);
    Remove->setGeometry(106, 280, 200, 30);
    auto *added = new QLabel(QStringLiteral("Number of added files :"), this);
    added->setGeometry(8, 316, 140, 13);
    FilesNum = new QLabel(QStringLiteral("0"), this);
    FilesNum->setGeometry(150, 316, 60, 13);
    auto *last = new QLabel(QStringLiteral("Last added file name   :"), this);
    last->setGeometry(8, 330, 140, 13);
    FileNameLabel = new QLabel(this);
    FileNameLabel->setGeometry(150, 330, 340, 13);

    Iterator = new TFileIterator(this);
    Iterator->setOptions(fiPath | fiDetails | fiRecurseFolders);

    auto fillFiles = [this] {
        FileListBox1->clear();
        // Only files, not folders, are listed, sorted by name without regard to case.
        FileListBox1->addItems(QDir(DirectoryListBox1->Directory())
                                   .entryList({QStringLiteral("*.MP2"), QStringLiteral("*.MP3")},
                                              QDir::Files, QDir::Name | QDir::IgnoreCase));
    };
    DirectoryListBox1->OnChange = fillFiles;
    // The list box set its first folder in its own constructor, before OnChange was assigned, so
    // the first fill has to be made here.
    fillFiles();
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    centreOnScreen(this);
}

TForm7::~TForm7()
{
    if (Form7 == this)
        Form7 = nullptr;
}

void TForm7::ExitBtnClick()
{
    close();
}

} // namespace zelbar
