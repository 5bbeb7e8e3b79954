// TForm7, the add-files window: the folder and file lists, the scan and the adding to the
// playlist.
#include "player/windows/AddFiles.h"

#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "mpeginfo/MPEGAudio.h"
#include "platform/LocalFiles.h"
#include "platform/Application.h"
#include "platform/VirtualKey.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/formats/StatisticsFile.h"
#include "player/windows/FormSupport.h"
#include "player/windows/GradientFrame.h"
#include "player/windows/Playlist.h"
#include "player/windows/TitleStrip.h"
#include "widgets/FileIterator.h"
#include "widgets/FileOperation.h"
#include "widgets/FnpListBox.h"
#include "widgets/TovikButton.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

namespace zelbar {

namespace {

constexpr int DesignWidth = 499;
constexpr int DesignHeight = 345;
constexpr TColor AddCaptionColor = cl::Yellow;
constexpr TColor AddBusyCaptionColor = cl::Black;
const int PathRole = Qt::UserRole;

QString joinFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The small pictures of the folder and file lists, drawn here once: the desktop's
// icon theme would be searched on every start for pictures of 16 pixels.
QIcon folderIcon(bool open)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(255, 228, 128));
    if (open)
        p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5),
                                 QPointF(1.5, 13.5)}));
    else
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    p.end();
    return QIcon(pixmap);
}

QIcon songIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(2.5, 0.5), QPointF(10.5, 0.5), QPointF(13.5, 3.5),
                             QPointF(13.5, 15.5), QPointF(2.5, 15.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 64, 160));
    p.drawEllipse(QRectF(4.0, 10.0, 4.0, 3.0));
    p.drawRect(QRectF(7.0, 4.0, 1.2, 7.5));
    p.drawRect(QRectF(7.0, 4.0, 4.0, 1.5));
    p.end();
    return QIcon(pixmap);
}

// The row of a file: its display name (its base name when the file cannot be read).
QString fileRow(const QString &location)
{
    QString name = StatSongName(location);
    if (MpegInfo) {
        try {
            name = SongDisplayName(*MpegInfo, location);
        } catch (const std::exception &) {
        }
    }
    return PlaylistRow(name, location);
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent)
{
    // A double click or Enter activates a folder. The list is filled anew once the
    // signal is over, since refilling deletes the item it was emitted for.
    const auto enter = [this](QListWidgetItem *item) {
        if (!item)
            return;
        const QString folder = item->data(PathRole).toString();
        QMetaObject::invokeMethod(this, [this, folder] { setDirectory(folder); }, Qt::QueuedConnection);
    };
    connect(this, &QListWidget::itemDoubleClicked, this, enter);
    connect(this, &QListWidget::itemActivated, this, enter);
    m_directory = QDir::cleanPath(QDir::currentPath());
    refill();
}

void TDirectoryListBox::setDirectory(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (clean == m_directory)
        return;
    m_directory = clean;
    refill();
    if (OnChange)
        OnChange();
}

void TDirectoryListBox::Update()
{
    refill();
}

void TDirectoryListBox::refill()
{
    clear();
    static const QIcon open = folderIcon(true);
    static const QIcon closed = folderIcon(false);
    // The folders from the root down to the current one, each a step further in.
    QStringList chain;
    for (QString at = m_directory;;) {
        chain.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at || at == QLatin1String("/"))
            break;
        at = up;
    }
    int depth = 0;
    for (const QString &folder : std::as_const(chain)) {
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, folder);
        ++depth;
    }
    QStringList names = folderEntries(m_directory, EntryKind::Folders);
    names.sort(Qt::CaseInsensitive);
    for (const QString &name : std::as_const(names)) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, joinFolder(m_directory, name));
    }
    if (count() > 0)
        setCurrentRow(int(chain.size()) - 1);
}

TDriveComboBox::TDriveComboBox(QWidget *parent)
    : QWidget(parent), m_combo(new QComboBox(this))
{
    connect(m_combo, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange(Drive());
    });
}

QString TDriveComboBox::Drive() const
{
    return m_combo->currentData(PathRole).toString();
}

namespace {

// The file systems a user keeps songs on: the root and the media mounted below /media,
// /run/media or /mnt (a drive, a stick, a card), one or two levels down as the desktop
// mounts them. Mounts deeper down are the system's own business.
bool isUserVolume(const QString &root)
{
    if (root == QLatin1String("/"))
        return true;
    const QStringList parts = root.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    if (parts[0] == QLatin1String("media") || parts[0] == QLatin1String("mnt"))
        return parts.size() == 2 || parts.size() == 3;
    return parts.size() == 4 && parts[0] == QLatin1String("run") && parts[1] == QLatin1String("media");
}

} // namespace

void TDriveComboBox::ShowFolder(const QString &folder)
{
    QStringList roots{QStringLiteral("/")};
    QStringList labels{QString()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || !isUserVolume(root) || roots.contains(root))
            continue;
        roots << root;
        labels << volume.name();
    }
    QString holder = QStorageInfo(folder).rootPath();
    if (!roots.contains(holder))
        holder = QStringLiteral("/");
    // The text is cut in its middle to the room the box gives it, arrow aside.
    const int room = qMax(40, width() - 30);
    m_combo->blockSignals(true);
    m_combo->clear();
    for (qsizetype i = 0; i < roots.size(); ++i) {
        // Volume labels are shown in upper case, as drive names are.
        const QString text = labels[i].isEmpty()
                                 ? roots[i]
                                 : roots[i] + QStringLiteral("  [") + labels[i].toUpper() + QLatin1Char(']');
        m_combo->addItem(m_combo->fontMetrics().elidedText(text, Qt::ElideMiddle, room), roots[i]);
    }
    m_combo->setCurrentIndex(qMax(0, m_combo->findData(holder, PathRole)));
    m_combo->blockSignals(false);
}

void TDriveComboBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_combo->setGeometry(rect());
}

TForm7::TForm7(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar          * ADD FILES OR DIRECTORY *"));
    resize(DesignWidth, DesignHeight);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    // The frame in its aqua look.
    Frame = new GradientFrame(this, cl::Aqua);
    FountainFill1 = Frame->Top();
    FountainFill2 = Frame->Left();
    FountainFill3 = Frame->Bottom();
    FountainFill4 = Frame->Right();
    TitleStrip1 = new TitleStrip(this, FountainFill1, QStringLiteral("Zelbar...   Add file(s) or directory"),
                                 formFont(QStringLiteral("Arial"), 9, true), [this] { ExitBtnClick(); });
    TitleLabel = TitleStrip1->Title();
    TitleLabel->SetFontColor(cl::White);
    ExitBtn = TitleStrip1->CloseButton();

    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->setGeometry(10, 26, 200, 22);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setGeometry(10, 52, 200, 220);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListBox1->setGeometry(216, 26, 273, 246);

    ADDBtn = new TTovikButton1(this);
    ADDBtn->setCaption(QStringLiteral("ADD"));
    ADDBtn->setColor(cl::Navy);
    ADDBtn->setFontColor(AddCaptionColor);
    ADDBtn->setFont(formFont(QStringLiteral("Arial"), 10, true));
    ADDBtn->setGeometry(10, 280, 90, 28);
    Remove = new QPushButton(QStringLiteral("Delete file(s) from your disk"), this);
    QPalette maroon = Remove->palette();
    maroon.setColor(QPalette::ButtonText, toQColor(cl::Maroon));
    Remove->setPalette(maroon);
    Remove->setGeometry(108, 280, 190, 28);

    auto *added = new QLabel(QStringLiteral("Number of added files :"), this);
    added->setGeometry(10, 314, 150, 13);
    FilesNum = new QLabel(QStringLiteral("0"), this);
    FilesNum->setGeometry(162, 314, 80, 13);
    auto *last = new QLabel(QStringLiteral("Last added file name   :"), this);
    last->setGeometry(10, 328, 150, 13);
    FileNameLabel = new QLabel(this);
    FileNameLabel->setGeometry(162, 328, DesignWidth - 162 - 8, 13);

    Iterator = new TFileIterator(this);
    Iterator->setOptions(fiPath | fiDetails | fiRecurseFolders);
    Iterator->OnAddFileQuery = &TForm7::IteratorAddFileQuery;
    Iterator->OnAddFile = [this](const TIteratedFile &file) { IteratorAddFile(file); };
    Iterator->OnActivate = [this] { IteratorActivate(); };
    Iterator->OnTerminate = [this] { IteratorTerminate(); };

    FileOp = new TFileOperation(this);
    FileOp->setOperation(foDelete);
    FileOp->setFlags(fofAllowUndo | fofSimpleProgress);
    FileOp->setProgressTitle(QStringLiteral("Zelbar  * Delete Files *"));

    DirectoryListBox1->OnChange = [this] {
        FillFileList();
        // The volumes are read again at every showing.
        if (isVisible())
            DriveComboBox1->ShowFolder(DirectoryListBox1->Directory());
    };
    DriveComboBox1->OnChange = [this](const QString &root) { DirectoryListBox1->setDirectory(root); };
    ADDBtn->OnClick = [this] { ADDBtnClick(); };
    connect(Remove, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { ADDBtnClick(); });
    FileListBox1->installEventFilter(this);
    TitleStrip1->DragBy(this);

    centreOnScreen(this);
    FormCreate();
}

TForm7::~TForm7()
{
    // The scan ends without its events; no row is added from here on.
    Iterator->OnAddFile = nullptr;
    Iterator->OnTerminate = nullptr;
    if (Form7 == this)
        Form7 = nullptr;
}

void TForm7::FormCreate()
{
    AddedCount = 0;
    // The folder's files and the volumes are read at every showing (showEvent), not
    // here: the window is made hidden at start and shown in few runs.
}

void TForm7::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown again, the window reads its folder and files afresh.
    ReadLists();
}

void TForm7::ReadLists()
{
    DirectoryListBox1->Update();
    FillFileList();
    DriveComboBox1->ShowFolder(DirectoryListBox1->Directory());
}

void TForm7::FillFileList()
{
    static const QIcon icon = songIcon();
    FileListBox1->clear();
    // The songs are picked by their ending here rather than by name patterns, which
    // the folder listing would turn into regular expressions.
    QStringList names = folderEntries(DirectoryListBox1->Directory(), EntryKind::Files);
    names.sort(Qt::CaseInsensitive);
    for (const QString &name : std::as_const(names))
        if (name.endsWith(QLatin1String(".MP2"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".MP3"), Qt::CaseInsensitive))
            new QListWidgetItem(icon, name, FileListBox1);
}

QString TForm7::Location(const QString &fileName) const
{
    return joinFolder(DirectoryListBox1->Directory(), fileName);
}

void TForm7::ADDBtnClick()
{
    TFnpListBox *playlist = Form3 ? Form3->FnpListBox1 : nullptr;
    QStringList names;
    for (int i = 0; i < FileListBox1->count(); ++i)
        if (FileListBox1->item(i)->isSelected())
            names << FileListBox1->item(i)->text();
    for (const QString &name : std::as_const(names)) {
        ++AddedCount;
        FilesNum->setText(QString::number(AddedCount));
        FilesNum->repaint();
        FileNameLabel->setText(name);
        FileNameLabel->repaint();
        if (playlist)
            playlist->Add(fileRow(Location(name)));
    }
    if (AddedCount == 0) {
        // Refused with the scan's message while a scan runs; the running scan goes on.
        Iterator->setRootFolder(DirectoryListBox1->Directory());
        Iterator->Start();
    }
    if (Form3)
        Form3->ShowRowCount();
    AddedCount = 0;
}

void TForm7::RemoveClick()
{
    QStringList sources;
    for (int i = 0; i < FileListBox1->count(); ++i)
        if (FileListBox1->item(i)->isSelected())
            sources << Location(FileListBox1->item(i)->text());
    if (!sources.isEmpty()) {
        FileOp->setSourceFiles(sources);
        FileOp->Execute(this);
    }
    FillFileList();
}

void TForm7::FileListBox1KeyUp(int key)
{
    if (key == 45)
        ADDBtnClick();
    else if (key == 46)
        RemoveClick();
}

void TForm7::ExitBtnClick()
{
    close();
}

bool TForm7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched == FileListBox1) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            FileListBox1KeyUp(virtualKey(*key));
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm7::IteratorAddFileQuery(const QString &fullPath)
{
    const qsizetype dot = fullPath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fullPath.indexOf(QLatin1Char('/'), dot) >= 0)
        return false;
    const QString extension = fullPath.mid(dot).toUpper();
    return extension == QLatin1String(".MP1") || extension == QLatin1String(".MP2") ||
           extension == QLatin1String(".MP3");
}

void TForm7::IteratorAddFile(const TIteratedFile &file)
{
    m_scanned.push_back(file.Path);
    addScannedFiles();
}

void TForm7::addScannedFiles()
{
    if (m_addingScanned)
        return; // the loop below, further out, takes it in its turn
    m_addingScanned = true;
    while (!m_scanned.empty()) {
        const QString location = m_scanned.front();
        m_scanned.pop_front();
        const QString row = fileRow(location);
        ++AddedCount;
        FilesNum->setText(QString::number(AddedCount));
        FileNameLabel->setText(row.section(QLatin1Char('\t'), 0, 0));
        if (Form3)
            Form3->FnpListBox1->Add(row);
    }
    m_addingScanned = false;
    if (m_endPending)
        finishScan();
}

void TForm7::IteratorActivate()
{
    ADDBtn->setEnabled(false);
    ADDBtn->setFontColor(AddBusyCaptionColor);
}

void TForm7::IteratorTerminate()
{
    // The end can come while a row is being built (its tag read lets events run); the
    // files handed over before it still get their rows first.
    m_endPending = true;
    if (!m_addingScanned)
        finishScan();
}

void TForm7::finishScan()
{
    m_endPending = false;
    ADDBtn->setEnabled(true);
    ADDBtn->setFontColor(AddCaptionColor);
    AddedCount = 0;
    if (Form3)
        Form3->ShowRowCount();
}

} // namespace zelbar
