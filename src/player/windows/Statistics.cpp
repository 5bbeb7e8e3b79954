// TForm9, the statistics window: reading, showing, sorting and saving the play counts.
#include "player/windows/Statistics.h"

#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "components/MsgBox.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/FormSupport.h"
#include "player/windows/GradientFrame.h"
#include "player/windows/Playlist.h"
#include "player/windows/TitleStrip.h"
#include "widgets/FnpListBox.h"
#include "widgets/TovikButton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>

namespace zelbar {

namespace {

constexpr int DesignWidth = 411;
constexpr int DesignHeight = 260;
constexpr int FrameWidth = 3;

} // namespace

TForm9::TForm9(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Statistics"));
    resize(DesignWidth, DesignHeight);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    // The frame in its aqua look.
    Frame = new GradientFrame(this, cl::Aqua);
    FountainFill1 = Frame->Top();
    FountainFill2 = Frame->Left();
    FountainFill3 = Frame->Bottom();
    FountainFill4 = Frame->Right();
    TitleStrip1 = new TitleStrip(this, FountainFill1, QStringLiteral("Statistics"),
                                 formFont(QStringLiteral("Arial"), 9, true), [this] { ExitBtnClick(); });
    TitleLabel = TitleStrip1->Title();
    TitleLabel->SetFontColor(cl::White);
    ExitBtn = TitleStrip1->CloseButton();

    CoolLabel1 = new TCoolLabel(this);
    CoolLabel1->SetEffect(fxLowered);
    CoolLabel1->SetTransparent(true);
    // The heading reads "Song Name" over the first column and "Number" over the
    // second, which a label of its own stands over.
    CoolLabel1->SetCaption(QStringLiteral("Song Name"));
    auto *numberHeading = new TCoolLabel(this);
    numberHeading->setObjectName(QStringLiteral("NumberHeading"));
    numberHeading->SetEffect(fxLowered);
    numberHeading->SetTransparent(true);
    numberHeading->SetCaption(QStringLiteral("Number"));

    StatListBox = new TFnpListBox(this);
    StatListBox->setMultiSelect(true);
    StatListBox->AddColumn(340);
    StatListBox->AddColumn(96);
    // The path's column is a pixel wide, so the path stays out of sight.
    StatListBox->AddColumn(1, Qt::AlignRight);

    TovikButton11 = new TTovikButton1(this);
    TovikButton11->setCaption(QStringLiteral("Move Selected To The Play List"));
    TovikButton12 = new TTovikButton1(this);
    TovikButton12->setCaption(QStringLiteral("Delete Selected Songs"));
    for (TTovikButton1 *button : {TovikButton11, TovikButton12}) {
        button->setColor(cl::Navy);
        button->setFontColor(cl::White);
    }

    MsgBox = new TMsgBox(this, QStringLiteral("MsgBox"));
    MsgBox->SetButtonStyles(btsOkCancel);
    MsgBox->SetMsgBoxType(mbWarn);
    MsgBox->SetCaption(QStringLiteral("Zelbar - Statistics"));
    MsgBox->SetLines({QStringLiteral("All data on the statistics, will be reset..")});

    PopupMenu1 = new QMenu(this);
    Sort = PopupMenu1->addAction(QStringLiteral("Sort By Number"));
    SortBySongName = PopupMenu1->addAction(QStringLiteral("Sort By Song Name"));
    PopupMenu1->addSeparator();
    SelectAll = PopupMenu1->addAction(QStringLiteral("Select All"));
    InvertSelection = PopupMenu1->addAction(QStringLiteral("Invert Selection"));
    UnSelectAll = PopupMenu1->addAction(QStringLiteral("UnSelect All"));
    PopupMenu1->addSeparator();
    Clear = PopupMenu1->addAction(QStringLiteral("Clear Statistics"));
    FountainFill1->PopupMenu = PopupMenu1;
    StatListBox->setContextMenuPolicy(Qt::NoContextMenu); // the window shows the menu

    for (QAction *item : {Sort, SortBySongName})
        connect(item, &QAction::triggered, this, [this, item] { SortClick(item); });
    for (QAction *item : {SelectAll, InvertSelection, UnSelectAll})
        connect(item, &QAction::triggered, this, [this, item] { SelectClick(item); });
    connect(Clear, &QAction::triggered, this, [this] { ClearClick(); });
    TovikButton11->OnClick = [this] { TransparentButton2Click(); };
    TovikButton12->OnClick = [this] { TransparentButton1Click(); };
    StatListBox->OnDblClick = [this] { TransparentButton2Click(); };
    // The window is moved by its title and by its own background.
    TitleStrip1->DragBy(this);

    layoutControls();
    centreOnScreen(this);
    FormCreate();
}

TForm9::~TForm9()
{
    FormDestroy();
    if (Form9 == this)
        Form9 = nullptr;
}

void TForm9::layoutControls()
{
    const int w = width();
    const int h = height();
    CoolLabel1->setGeometry(10, GradientFrameTitle + 4, 330, 16);
    if (auto *numberHeading = findChild<TCoolLabel *>(QStringLiteral("NumberHeading")))
        numberHeading->setGeometry(10 + 340, GradientFrameTitle + 4, w - 10 - 340 - FrameWidth - 2, 16);
    const int buttonTop = h - FrameWidth - 6 - 28;
    StatListBox->setGeometry(8, GradientFrameTitle + 22, w - 16, buttonTop - 6 - (GradientFrameTitle + 22));
    TovikButton11->setGeometry(8, buttonTop, 224, 28);
    TovikButton12->setGeometry(240, buttonTop, w - 248, 28);
}

void TForm9::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TForm9::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

void TForm9::FormCreate()
{
    m_path = programFile(QStringLiteral("Statistics.INF"));
    const StatisticsRead read = ReadStatistics(m_path);
    StatListBox->setItems(read.rows);
    if (!read.error.isEmpty()) {
        // The counts of earlier runs are not thrown away for a file that could not be
        // read this time: it stays as it is.
        m_keepFile = true;
        ZelbarApplication::showError(
            QStringLiteral("%1 cannot be read (%2). It is left as it is and is not replaced when "
                           "Zelbar ends.")
                .arg(QDir::toNativeSeparators(m_path), read.error));
    }
}

void TForm9::FormDestroy()
{
    if (m_written || m_keepFile || m_path.isEmpty())
        return;
    m_written = true;
    try {
        WriteStatistics(m_path, StatListBox->Items());
    } catch (const ClassLibError &e) {
        ZelbarApplication::showError(e.message());
    }
}

void TForm9::SortClick(QAction *sender)
{
    // The list stays in sorted mode from the first sort on, so that rows counted later
    // land at their place by name.
    QStringList rows = StatListBox->Items();
    StatListBox->setSorted(true);
    SortStatRowsByName(rows);
    StatListBox->clear();
    StatListBox->addItems(rows);
    if (sender != Sort)
        return;
    SortStatRowsByNumber(rows);
    // Placed as they stand: a sorted list would order them by name again.
    StatListBox->clear();
    StatListBox->addItems(rows);
}

void TForm9::SelectClick(QAction *sender)
{
    if (sender == SelectAll) {
        StatListBox->SelectAll();
    } else if (sender == UnSelectAll) {
        StatListBox->UnselectAll();
    } else if (sender == InvertSelection) {
        for (int i = 0; i < StatListBox->Count(); ++i)
            StatListBox->setSelected(i, !StatListBox->Selected(i));
    }
}

void TForm9::TransparentButton2Click()
{
    if (!Form3)
        return;
    // The rows are taken first: reading a tag lets other events run.
    QStringList paths;
    for (int i = StatListBox->Count() - 1; i >= 0; --i)
        if (StatListBox->Selected(i))
            paths << StatRowPath(StatListBox->Item(i));
    for (const QString &path : std::as_const(paths)) {
        QString name = StatSongName(path);
        if (MpegInfo) {
            try {
                name = SongDisplayName(*MpegInfo, path);
            } catch (const std::exception &) {
                // A file that cannot be read keeps its base name.
            }
        }
        Form3->FnpListBox1->Add(PlaylistRow(name, path));
    }
    Form3->ShowRowCount();
}

void TForm9::TransparentButton1Click()
{
    const std::vector<int> selected = StatListBox->SelectedRows();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        StatListBox->Delete(*it);
}

void TForm9::ClearClick()
{
    if (MsgBox->Execute(this) == 1)
        StatListBox->Clear();
}

void TForm9::ExitBtnClick()
{
    close();
}

} // namespace zelbar
