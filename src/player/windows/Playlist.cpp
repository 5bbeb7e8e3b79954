// TForm3, the playlist window: its controls, the row commands, the selection time, the
// keys and the loading and saving of playlist files.
#include "player/windows/Playlist.h"

#include "components/FountainFill.h"
#include "components/KTop.h"
#include "components/PathDialog.h"
#include "mpeginfo/MPEGAudio.h"
#include "platform/Application.h"
#include "platform/VirtualKey.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/AddFiles.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/TagEditor.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FileOperation.h"
#include "widgets/FnpListBox.h"
#include "widgets/InputDlg.h"
#include "widgets/TransparentButton.h"
#include "platform/text/LocalText.h"
#include "platform/LocalFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace zelbar {

namespace {

constexpr int DesignWidth = 350;
constexpr int DesignHeight = 369;
constexpr int TitleHeight = 12;
constexpr int BottomHeight = 64;
constexpr int SideWidth = 3;
// A load hands the windows their events at least this often.
constexpr int LoadEventSliceMs = 10;
// Above this many rows to remove, the list is rebuilt in one go instead of row by row.
constexpr int RebuildThreshold = 256;

// The command labels of the bottom panel: caption and place of the caption-less
// button over each (on the bottom panel).
struct Command {
    const char *caption;
    QRect place;
};
constexpr int CommandTop = 4;
constexpr int CommandHeight = 14;
const Command Commands[] = {
    {"Load", {6, CommandTop, 30, CommandHeight}},
    {"Save", {38, CommandTop, 30, CommandHeight}},
    {"Add", {70, CommandTop, 26, CommandHeight}},
    {"Remove", {98, CommandTop, 44, CommandHeight}},
    {"Clear", {144, CommandTop, 32, CommandHeight}},
    {"Add URL", {178, CommandTop, 46, CommandHeight}},
    {"Sort", {226, CommandTop, 28, CommandHeight}},
    {"Shuffle", {256, CommandTop, 44, CommandHeight}},
};

QFrame *sideBar(QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, Qt::green);
    bar->setPalette(colours);
    return bar;
}

QLabel *label(QWidget *parent, const QString &caption, QRect place)
{
    auto *l = new QLabel(caption, parent);
    l->setGeometry(place);
    return l;
}

// The picture behind the command buttons: their labels where the buttons stand, at
// the finest pixel ratio of the screens, so that the labels stay sharp there.
QPixmap commandPicture(const QFont &font, QRect area)
{
    const qreal scale = qApp->devicePixelRatio();
    QPixmap picture(area.size() * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const Command &command : Commands)
        painter.drawText(command.place.translated(-area.topLeft()), Qt::AlignCenter,
                         QString::fromLatin1(command.caption));
    return picture;
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar's Play List"));
    const QFont font = formFont(QStringLiteral("MS Sans Serif"), 8);
    setFont(font);
    resize(DesignWidth, DesignHeight);

    Panel3 = new QLabel(QStringLiteral("   Zelbar PlayList"), this);
    Panel3->setAutoFillBackground(true);
    ExitBtn = new TExplorerButton(Panel3);
    ExitBtn->setCaption(QStringLiteral("X"));
    ExitBtn->setGeometry(DesignWidth - 12, 1, 10, 10);
    NailBtn = new TExplorerButton(Panel3);
    NailBtn->setCaption(QStringLiteral(".."));
    NailBtn->setToolTip(QStringLiteral("Auto Hide Button"));
    NailBtn->setGeometry(DesignWidth - 24, 1, 10, 10);

    FnpListBox1 = new TFnpListBox(this);
    FnpListBox1->setMultiSelect(true);
    FnpListBox1->setRearrange(true);
    FnpListBox1->setDragEnabled(true);
    FnpListBox1->setFrameShape(QFrame::NoFrame);
    FnpListBox1->AddColumn(285, Qt::AlignHCenter);
    FnpListBox1->setColor(cl::SystemBase + 1); // the desktop colour
    FnpListBox1->setFontColor(cl::Lime);
    // The list's font is a font of the font dialog, kept in points (the settings
    // store its size), until the Preferences hand it theirs.
    FnpListBox1->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    FnpListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    Panel2 = sideBar(this);
    Panel4 = sideBar(this);

    Panel1 = new QFrame(this);
    FountainFill2 = new TFountainFill(Panel1);
    FountainFill2->SetFromColor(cl::SystemBase + 1);
    FountainFill2->SetToColor(cl::Lime);
    FountainFill2->SetSteps(40);
    FountainFill2->setMouseTracking(true);

    const QRect commandArea(4, CommandTop, 300, CommandHeight);
    TransparentButton1 = new TTransparentButton(Panel1);
    TransparentButton1->setGeometry(commandArea);
    TransparentButton1->setFrame(frNone);
    // Its picture is drawn when the window first shows (showEvent).
    TransparentButton1->setEnabled(false);
    TTransparentButton **buttons[] = {&LOAD, &SAVE, &ADD, &REMOVE, &CLEAR, &ADDURL, &SORT, &RAND};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto *button = new TTransparentButton(Panel1);
        button->setGeometry(Commands[i].place);
        button->setFrame(frNone);
        button->setToolTip(QString::fromLatin1(Commands[i].caption));
        *buttons[i] = button;
    }
    EditTag = new TExplorerButton(Panel1);
    EditTag->setCaption(QStringLiteral("Edit ID3"));
    EditTag->setGeometry(6, 22, 50, 14);
    Label1 = label(Panel1, QStringLiteral("Num of files:"), {8, 40, 70, 13});
    Label2 = label(Panel1, QStringLiteral("0"), {80, 40, 40, 13});
    Label3 = label(Panel1, QStringLiteral("Played songs:"), {120, 40, 70, 13});
    Label4 = label(Panel1, QStringLiteral("0"), {192, 40, 40, 13});
    Label5 = label(Panel1, QStringLiteral("Selected"), {230, 26, 44, 13});
    SongTime = label(Panel1, QStringLiteral("[00:00:00]"), {272, 26, 64, 13});
    // SongTime grows to the left when the hours need more than two digits.
    SongTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    M = new QFrame(Panel1);
    M->setGeometry(DesignWidth - 10, BottomHeight - 10, 17, 17);
    M->setAutoFillBackground(true);
    QPalette grip = M->palette();
    grip.setColor(QPalette::Window, Qt::green);
    M->setPalette(grip);
    M->setCursor(Qt::SizeFDiagCursor);

    HideTimer = new QTimer(this);
    HideTimer->setInterval(1000);
    KTop = new TKTop(this);
    KTop->SetKTop(false);

    OpenDialog2 = new TOpenDialog(this);
    OpenDialog2->SetTitle(QStringLiteral("Open playlist file."));
    OpenDialog2->SetFilter(QStringLiteral(
        "PLS Or M3U PlayList|*.PLS;*.M3U|PLS PlayList|*.PLS|M3U PlayList|*.M3U"));
    OpenDialog2->SetDefaultExt(QStringLiteral("*.PLS;*.M3U"));
    OpenDialog2->SetOptions(ofHideReadOnly | ofFileMustExist);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetFileName(QStringLiteral("MyPlayList"));
    SaveDialog1->SetFilter(QStringLiteral("Play List File|*.M3U"));
    SaveDialog1->SetDefaultExt(QStringLiteral("*.M3U"));
    SaveDialog1->SetOptions(ofHideReadOnly | ofOverwritePrompt);
    FileOp = new TFileOperation(this);
    FileOp->setFlags(fofAllowUndo | fofConfirmMouse | fofFilesOnly | fofSimpleProgress);
    FileOp->setProgressTitle(QStringLiteral("Zelbar"));
    PathDialog1 = new TPathDialog(this);
    PathDialog1->SetTitle(QStringLiteral("Zelbar  ( Please Choose Directory ) .."));
    inputdlg = new Tinputdlg(this);
    inputdlg->setCaption(QStringLiteral("Please Enter The MPEG URL :"));
    inputdlg->setDefault(QStringLiteral("http://"));

    PopupMenu1 = new QMenu(this);
    Select = PopupMenu1->addAction(QStringLiteral("Select All"));
    InvertSelect = PopupMenu1->addAction(QStringLiteral("Invert Selection"));
    UnSelect = PopupMenu1->addAction(QStringLiteral("UnSelect All"));
    PopupMenu1->addSeparator();
    Copyselection = PopupMenu1->addAction(QStringLiteral("Copy selection to HD."));
    Moveselection = PopupMenu1->addAction(QStringLiteral("Move selection to HD."));
    Deleteselection = PopupMenu1->addAction(QStringLiteral("Delete selection of HD."));
    for (QAction *item : {Select, InvertSelect, UnSelect})
        connect(item, &QAction::triggered, this, [this, item] { SelectClick(item); });
    for (QAction *item : {Copyselection, Moveselection, Deleteselection})
        connect(item, &QAction::triggered, this, [this, item] { CopyselectionClick(item); });
    connect(FnpListBox1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1->popup(FnpListBox1->viewport()->mapToGlobal(at)); });
    FountainFill2->PopupMenu = PopupMenu1;

    ExitBtn->OnClick = [this] { ExitBtnClick(); };
    NailBtn->OnClick = [this] { NailBtnClick(); };
    EditTag->OnClick = [this] { EditTagClick(); };
    LOAD->OnClick = [this] { LOADClick(); };
    SAVE->OnClick = [this] { SAVEClick(); };
    ADD->OnClick = [this] { ADDClick(); };
    REMOVE->OnClick = [this] { REMOVEClick(); };
    CLEAR->OnClick = [this] { CLEARClick(); };
    ADDURL->OnClick = [this] { ADDURLClick(); };
    SORT->OnClick = [this] { SORTClick(); };
    RAND->OnClick = [this] { RANDClick(); };
    FnpListBox1->OnDblClick = [this] { FnpListBox1DblClick(); };
    FnpListBox1->OnClick = [this] { FnpListBox1Click(); };
    FnpListBox1->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) {
        FnpListBox1KeyUp(virtualKey(key, shift));
    };
    FnpListBox1->OnDropFiles = [this](const QStringList &paths) { WMDropFiles(paths); };
    FountainFill2->OnMouseMove = [this](Qt::KeyboardModifiers, int, int) { Panel1MouseMove(); };
    FountainFill2->OnDragOver = [this](const QMimeData *mime, int, int, bool &accept) {
        accept = FountainFill1DragOver(mime);
    };
    FountainFill2->OnDragDrop = [this](const QMimeData *mime, int, int) { FountainFill1DragDrop(mime); };
    PathDialog1->OnSelect = [this](const QString &path) { PathDialog1Select(path); };
    connect(HideTimer, &QTimer::timeout, this, [this] { HideTimerTimer(); });
    // Key preview (the window sees every key released in it before the control does)
    // and the mouse on the title strip and the grip, through one filter of the
    // application, which sees each event once for every receiver.
    qApp->installEventFilter(this);

    layoutControls();
    FormCreate();
}

TForm3::~TForm3()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::FormCreate()
{
    setAcceptDrops(true);
}

void TForm3::layoutControls()
{
    const int w = width();
    const int h = height();
    Panel3->setGeometry(0, 0, w, TitleHeight);
    Panel1->setGeometry(0, h - BottomHeight, w, BottomHeight);
    FountainFill2->setGeometry(0, 0, w, BottomHeight);
    const int listHeight = std::max(0, h - TitleHeight - BottomHeight);
    Panel2->setGeometry(0, TitleHeight, SideWidth, listHeight);
    Panel4->setGeometry(w - SideWidth, TitleHeight, SideWidth, listHeight);
    FnpListBox1->setGeometry(SideWidth, TitleHeight, std::max(0, w - 2 * SideWidth), listHeight);
    // The grip stays at the bottom right corner, where only its top left shows.
    M->move(Panel1->width() - 10, Panel1->height() - 10);
    ExitBtn->move(Panel3->width() - ExitBtn->width() - 2, ExitBtn->y());
    NailBtn->move(ExitBtn->x() - NailBtn->width() - 2, NailBtn->y());
    Label5->move(Panel1->width() - Label5->width() - SongTime->width() - 20, Label5->y());
    SongTime->move(Panel1->width() - SongTime->width() - 15, SongTime->y());
}

void TForm3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TForm3::ExitBtnClick()
{
    close();
}

void TForm3::ShowRowCount()
{
    Label2->setText(QString::number(FnpListBox1->Count()));
}

void TForm3::removeRowsWhere(const std::function<bool(int)> &remove)
{
    const int n = FnpListBox1->Count();
    std::vector<int> gone;
    for (int i = 0; i < n; ++i)
        if (remove(i))
            gone.push_back(i);
    removeRows(gone);
}

void TForm3::removeRows(const std::vector<int> &gone)
{
    const int n = FnpListBox1->Count();
    if (gone.empty())
        return;
    if (gone.size() <= std::size_t(RebuildThreshold)) {
        for (auto i = gone.rbegin(); i != gone.rend(); ++i)
            FnpListBox1->Delete(*i);
        return;
    }
    // Many rows: one rebuild instead of a model change per row. The rows that stay
    // keep their selection and the current row its place when it stays.
    const int currentIndex = FnpListBox1->ItemIndex();
    QStringList kept;
    std::vector<bool> keptSelected;
    int newCurrent = -1;
    std::size_t next = 0;
    for (int i = 0; i < n; ++i) {
        if (next < gone.size() && gone[next] == i) {
            ++next;
            continue;
        }
        if (i == currentIndex)
            newCurrent = int(kept.size());
        kept.append(FnpListBox1->Item(i));
        keptSelected.push_back(FnpListBox1->Selected(i));
    }
    const int keptCount = int(kept.size());
    FnpListBox1->setItems(std::move(kept));
    QItemSelection selection;
    for (int i = 0; i < keptCount; ++i) {
        if (!keptSelected[std::size_t(i)])
            continue;
        int last = i;
        while (last + 1 < keptCount && keptSelected[std::size_t(last + 1)])
            ++last;
        selection.select(FnpListBox1->model()->index(i, 0), FnpListBox1->model()->index(last, 0));
        i = last;
    }
    FnpListBox1->selectionModel()->select(selection, QItemSelectionModel::Select);
    if (newCurrent >= 0)
        FnpListBox1->setItemIndex(newCurrent);
}

void TForm3::REMOVEClick()
{
    // The selection names the rows, so a removal costs what is selected, not the whole
    // list: songs that are gone leave the list one after another this way.
    removeRows(FnpListBox1->SelectedRows());
    ShowRowCount();
    SumSelectedTime();
}

void TForm3::CLEARClick()
{
    m_unshownEntries.clear();
    FnpListBox1->Clear();
    SelectedSeconds = 0;
    Label2->setText(QStringLiteral("0"));
    SongTime->setText(QStringLiteral("[00:00:00]"));
}

void TForm3::SORTClick()
{
    FnpListBox1->setSorted(true);
    FnpListBox1->setSorted(false);
    FnpListBox1->UnselectAll();
    SumSelectedTime();
}

void TForm3::RANDClick()
{
    // Each row in turn is drawn uniformly from those not drawn yet, which gives every
    // order the same chance. The draw runs on a plain list rather than row by row on
    // the scratch control, so that long playlists shuffle in linear time.
    QStringList left = FnpListBox1->Items();
    FnpListBox1->Clear();
    QStringList drawn;
    drawn.reserve(left.size());
    QRandomGenerator *random = QRandomGenerator::global();
    while (!left.isEmpty()) {
        const auto at = qsizetype(random->bounded(quint32(left.size())));
        drawn.append(left.at(at));
        left.swapItemsAt(at, left.size() - 1);
        left.removeLast();
    }
    FnpListBox1->setItems(std::move(drawn));
    SumSelectedTime();
}

void TForm3::ADDClick()
{
    if (!Form7)
        return;
    // A showing reads the window's folder and files; an open window reads them here.
    if (Form7->isVisible())
        Form7->ReadLists();
    Form7->show();
    Form7->raise();
    Form7->activateWindow();
}

void TForm3::ADDURLClick()
{
    if (!inputdlg->Execute(this))
        return;
    const QString url = inputdlg->Value();
    if (!IsStreamUrl(url))
        return;
    FnpListBox1->Add(PlaylistRow(url, url));
    ShowRowCount();
}

void TForm3::WMDropFiles(const QStringList &names)
{
    for (const QString &name : names) {
        if (name.right(3).toUpper() != QLatin1String("MP3"))
            continue;
        // A folder whose name happens to end so is no song.
        if (isFolder(name))
            continue;
        const QString display = MpegInfo ? SongDisplayName(*MpegInfo, name) : QFileInfo(name).completeBaseName();
        FnpListBox1->Add(PlaylistRow(display, name));
    }
    ShowRowCount();
}

void TForm3::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm3::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    WMDropFiles(droppedFileNames(event->mimeData()));
}

void TForm3::LOADClick()
{
    if (!OpenDialog2->Execute(this))
        return;
    const QString name = OpenDialog2->FileName();
    const QString ending = name.right(3).toUpper();
    if (ending == QLatin1String("M3U"))
        LoadM3U(name);
    else if (ending == QLatin1String("PLS"))
        LoadPLS(name);
}

void TForm3::SAVEClick()
{
    if (!SaveDialog1->Execute(this))
        return;
    SaveM3U(SaveDialog1->FileName());
    SumSelectedTime();
}

void TForm3::FnpListBox1DblClick()
{
    if (FnpListBox1->Count() == 0)
        return;
    CurrentIndex = FnpListBox1->ItemIndex();
    if (CurrentIndex < 0 || CurrentIndex >= FnpListBox1->Count())
        return;
    LoadSong(RowPath(FnpListBox1->Item(CurrentIndex)));
}

bool TForm3::FountainFill1DragOver(const QMimeData *mime) const
{
    // Rows dragged out of the list, and files from a file manager, which the window
    // takes as a drop on itself.
    return mime && (mime->hasFormat(TFnpListBox::RowsMimeType) || mime->hasUrls());
}

void TForm3::FountainFill1DragDrop(const QMimeData *mime)
{
    if (mime && !mime->hasFormat(TFnpListBox::RowsMimeType) && mime->hasUrls()) {
        WMDropFiles(localFilesOf(mime->urls()));
        return;
    }
    FnpListBox1DblClick();
}

void TForm3::SelectClick(QAction *sender)
{
    if (sender == Select) {
        FnpListBox1->SelectAll();
    } else if (sender == UnSelect) {
        FnpListBox1->UnselectAll();
    } else if (sender == InvertSelect && FnpListBox1->Count() > 0) {
        const QItemSelection all(FnpListBox1->model()->index(0, 0),
                                 FnpListBox1->model()->index(FnpListBox1->Count() - 1, 0));
        FnpListBox1->selectionModel()->select(all, QItemSelectionModel::Toggle);
    }
    SumSelectedTime();
}

QString SelectedTimeText(long long seconds)
{
    const auto two = [](long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QLatin1Char('[') + two(seconds / 3600) + QLatin1Char(':') + two(seconds % 3600 / 60) +
           QLatin1Char(':') + two(seconds % 60) + QLatin1Char(']');
}

namespace {

// The duration in whole seconds of the file at the location; 0 for a stream, a missing
// file or one that cannot be read (playing it will say why).
long long fileSeconds(const QString &location)
{
    if (!MpegInfo || IsStreamUrl(location) || !isFile(location))
        return 0;
    try {
        MpegInfo->SetFileName(toLocalBytes(location).toStdString());
    } catch (const StreamReadError &) {
        return 0;
    }
    return MpegInfo->Duration();
}

} // namespace

void TForm3::SumSelectedTime()
{
    // Reading a file lets other events run; a click among them sums again, and this
    // older sum then stops. The locations are taken first, since those events may
    // change the rows.
    ++m_sumRun;
    SelectedSeconds = 0;
    SongTime->setText(QStringLiteral("[00:00:00]"));
    QStringList locations;
    for (const int i : FnpListBox1->SelectedRows())
        locations << RowPath(FnpListBox1->Item(i));
    for (const QString &location : std::as_const(locations))
        if (!AddSongTime(location))
            return;
}

bool TForm3::AddSongTime(const QString &location)
{
    const unsigned run = m_sumRun;
    const long long seconds = fileSeconds(location);
    if (run != m_sumRun)
        return false;
    SelectedSeconds += seconds;
    SongTime->setText(SelectedTimeText(SelectedSeconds));
    return true;
}

void TForm3::FnpListBox1Click()
{
    const int current = FnpListBox1->ItemIndex();
    if (current >= 0 && current < FnpListBox1->Count())
        FillTagEditor(RowPath(FnpListBox1->Item(current)));
    SumSelectedTime();
}

void TForm3::EditTagClick()
{
    if (FnpListBox1->Count() == 0)
        return;
    const int current = FnpListBox1->ItemIndex();
    if (current >= 0 && current < FnpListBox1->Count())
        FillTagEditor(RowPath(FnpListBox1->Item(current)));
    if (Form6) {
        Form6->show();
        Form6->raise();
    }
}

void FillTagEditor(const QString &path)
{
    if (Form6)
        Form6->FillTagEditor(path);
}

void TForm3::CopyselectionClick(QAction *sender)
{
    if (FnpListBox1->Count() == 0)
        return;
    PathDialog1->SetDirectory(Form7 ? Form7->DirectoryListBox1->Directory() : QString());
    QString destination;
    if (sender == Copyselection || sender == Moveselection) {
        if (!PathDialog1->Execute())
            return;
        destination = PathDialog1->Directory();
    }
    // The locations go to the operation as a list, never joined into one text, so
    // that no character of a file name can split or join entries.
    QStringList sources;
    for (int i = 0; i < FnpListBox1->Count(); ++i)
        if (FnpListBox1->Selected(i))
            sources << RowPath(FnpListBox1->Item(i));
    FileOp->setOperation(sender == Copyselection ? foCopy : sender == Moveselection ? foMove : foDelete);
    FileOp->setSourceFiles(sources);
    FileOp->setDestination(destination);
    const bool needsDestination = sender != Deleteselection;
    if (!sources.isEmpty() && (!needsDestination || !destination.isEmpty()))
        FileOp->Execute(this);
    // Rows of files that are gone now (moved, trashed) leave, and so do the selected
    // rows that never named a file (streams, missing files).
    removeRowsWhere([this](int i) {
        return FnpListBox1->Selected(i) && !isFile(RowPath(FnpListBox1->Item(i)));
    });
    ShowRowCount();
    SumSelectedTime();
}

void TForm3::PathDialog1Select(const QString &path)
{
    // The chooser keeps a disabled OK button until told otherwise, so every other
    // folder turns it on again; else one look at such a folder would leave only Cancel.
    PathDialog1->EnableOK(!path.startsWith(QLatin1Char('A')));
}

void TForm3::FormKeyUp(int key)
{
    if (!Form1)
        return;
    switch (key) {
    case 'L': Form1->OpenBtnClick(); break; // letters are their capital's code
    case VK_ADD: Form1->NextBtnClick(); break;
    case VK_SUBTRACT: Form1->PrevBtnClick(); break;
    case VK_F10: Form1->InfoBtnClick(); break;
    case VK_F11: Form1->HideAll1Click(); break;
    case VK_F12: Form1->ShowAll1Click(); break;
    default: break;
    }
}

void TForm3::FnpListBox1KeyUp(int key)
{
    if (key == VK_INSERT)
        ADDClick();
    else if (key == VK_DELETE)
        REMOVEClick();
}

void TForm3::LoadM3U(const QString &path)
{
    loadPlaylist(path, static_cast<int>(PlaylistKind::M3U));
}

void TForm3::LoadPLS(const QString &path)
{
    loadPlaylist(path, static_cast<int>(PlaylistKind::PLS));
}

void TForm3::loadPlaylist(const QString &path, int kind)
{
    // The display names are read through the player's one information object, which
    // the main window makes before any load.
    if (PlayerClosing || !MpegInfo)
        return;
    PlaylistLoad load;
    if (m_load)
        m_load->stopped = true; // the later load wins
    m_load = &load;
    const auto done = qScopeGuard([&] {
        if (m_load == &load)
            m_load = nullptr;
    });
    // Reading the lines and the tags of many files takes long: the windows handle
    // their events every few milliseconds meanwhile, also when every file is small.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto handleEvents = [&] {
        if (sinceEvents.elapsed() >= LoadEventSliceMs) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
    };
    // The lines are read whole even when the player is to end, so that what is
    // saved is the whole list; only a later load or the exit itself stops the read.
    const auto readGoesOn = [&] {
        handleEvents();
        return !load.stopped && !PlayerClosing;
    };
    const auto keepGoing = [&] {
        handleEvents();
        return !load.stopped && !CloseRequested;
    };

    std::optional<QStringList> entries =
        ReadPlaylistEntries(path, static_cast<PlaylistKind>(kind), readGoesOn);
    if (!entries || load.stopped || PlayerClosing)
        return;
    load.entries = std::move(*entries);
    load.haveEntries = true;
    m_unshownEntries.clear();
    FnpListBox1->Clear();
    ShowRowCount();
    QStringList rows;
    if (keepGoing())
        rows = RowsForEntries(load.entries, *MpegInfo, keepGoing);
    if (load.stopped || PlayerClosing)
        return;
    if (rows.size() < load.entries.size()) {
        // The player is to end: its save writes the entries as they are, and nobody
        // is to see their rows.
        m_unshownEntries = std::move(load.entries);
        return;
    }
    // Rows dropped or added while the file was read follow its rows.
    rows += FnpListBox1->Items();
    m_load = nullptr;
    load.entries.clear();
    FnpListBox1->setItems(std::move(rows));
    ShowRowCount();
    if (FnpListBox1->Count() == 0)
        return;
    CurrentIndex = -1;
    PlayedCount = 0;
    if (!CloseRequested && Form2 && Form2->AutoPlay->isChecked() && Form1)
        Form1->NextBtnClick();
}

void TForm3::SaveM3U(const QString &path)
{
    WriteM3U(path, m_load && m_load->haveEntries ? m_load->entries : m_unshownEntries, FnpListBox1->Count(),
             [this](qsizetype i) { return FnpListBox1->Item(int(i)); });
}

void TForm3::showEvent(QShowEvent *event)
{
    // The window is made at start and hidden in most runs: its labels' picture costs
    // the start nothing.
    if (TransparentButton1->Glyph().isNull())
        TransparentButton1->setGlyph(commandPicture(font(), TransparentButton1->geometry()));
    QWidget::showEvent(event);
    if (Form8)
        Form8->PlayList->setDown(true);
}

void TForm3::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (Form8)
        Form8->PlayList->setDown(false);
}

} // namespace zelbar
