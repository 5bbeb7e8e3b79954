/*
 * Builds the playlist window and its handlers. Rows live in FnpListBox1. A double click plays the
 * current row through LoadSong, removal deletes the selected rows, and loading a playlist file
 * replaces all rows, turning entries into rows with the shared MpegInfo reader. Label2 is
 * refreshed through ShowRowCount after each change to the rows. Showing and hiding the window
 * presses and releases the "P" button of the skinned window, when that window exists.
 */
#include "Playlist.h"

#include "MainBar.h"
#include "PlayerState.h"
#include "PlaylistFiles.h"
#include "Preferences.h"
#include "Skinned.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/TransparentButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace zelbar {

TForm3::TForm3(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar's Play List"));
    resize(350, 369);

    Panel3 = new QLabel(QStringLiteral("   Zelbar PlayList"), this);
    Panel3->setGeometry(0, 0, 350, 12);
    Panel3->setAutoFillBackground(true);
    ExitBtn = new TExplorerButton(Panel3);
    ExitBtn->setCaption(QStringLiteral("X"));
    ExitBtn->setGeometry(350 - 12, 1, 10, 10);
    NailBtn = new TExplorerButton(Panel3);
    NailBtn->setCaption(QStringLiteral(".."));
    NailBtn->setToolTip(QStringLiteral("Auto Hide Button"));
    NailBtn->setGeometry(350 - 24, 1, 10, 10);

    // Several rows can be selected at once and dragged into a new order.
    FnpListBox1 = new TFnpListBox(this);
    FnpListBox1->setMultiSelect(true);
    FnpListBox1->setRearrange(true);
    FnpListBox1->setDragEnabled(true);
    FnpListBox1->setFrameShape(QFrame::NoFrame);
    FnpListBox1->AddColumn(285, Qt::AlignHCenter);
    FnpListBox1->setColor(cl::SystemBase + 1); // the desktop colour
    FnpListBox1->setFontColor(cl::Lime);
    // The list fills the height between the 12-pixel title strip and the 64-pixel bottom panel:
    // 369 - 12 - 64 = 293 pixels.
    FnpListBox1->setGeometry(3, 12, 344, 369 - 12 - 64);
    FnpListBox2 = new TFnpListBox(this);
    FnpListBox2->hide();

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 369 - 64, 350, 64);
    auto *count = new QLabel(QStringLiteral("Num of files:"), Panel1);
    count->setGeometry(8, 40, 70, 13);
    Label2 = new QLabel(QStringLiteral("0"), Panel1);
    Label2->setGeometry(80, 40, 40, 13);
    auto *played = new QLabel(QStringLiteral("Played songs:"), Panel1);
    played->setGeometry(120, 40, 70, 13);
    Label4 = new QLabel(QStringLiteral("0"), Panel1);
    Label4->setGeometry(192, 40, 40, 13);
    Label5 = new QLabel(QStringLiteral("Selected"), Panel1);
    Label5->setGeometry(230, 26, 44, 13);
    SongTime = new QLabel(QStringLiteral("[00:00:00]"), Panel1);
    SongTime->setGeometry(280, 26, 56, 13);
    M = new QFrame(Panel1);
    M->setGeometry(350 - 10, 64 - 10, 17, 17);
    M->setAutoFillBackground(true);
    QPalette grip = M->palette();
    grip.setColor(QPalette::Window, Qt::green);
    M->setPalette(grip);
    M->setCursor(Qt::SizeFDiagCursor);

    HideTimer = new QTimer(this);
    HideTimer->setInterval(1000);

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

    ExitBtn->OnClick = [this] { ExitBtnClick(); };
    FnpListBox1->OnDblClick = [this] { FnpListBox1DblClick(); };

    FormCreate();
}

void TForm3::FormCreate()
{
    setAcceptDrops(true);
}

void TForm3::ExitBtnClick()
{
    close();
}

void TForm3::ShowRowCount()
{
    Label2->setText(QString::number(FnpListBox1->Count()));
}

void TForm3::REMOVEClick()
{
    // Walks from the last row down, so deleting a row never shifts the rows still to be checked.
    // With rows 1 and 2 of 3 selected, row 2 goes first, then row 1.
    for (int i = FnpListBox1->Count() - 1; i >= 0; --i)
        if (FnpListBox1->Selected(i))
            FnpListBox1->Delete(i);
    ShowRowCount();
}

void TForm3::FnpListBox1DblClick()
{
    if (FnpListBox1->Count() == 0)
        return;
    // ItemIndex can lie outside the rows, such as -1 when no row is current. Then nothing plays,
    // though CurrentIndex keeps that value.
    CurrentIndex = FnpListBox1->ItemIndex();
    if (CurrentIndex < 0 || CurrentIndex >= FnpListBox1->Count())
        return;
    LoadSong(RowPath(FnpListBox1->Item(CurrentIndex)));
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
    const std::optional<QStringList> entries =
        ReadPlaylistEntries(path, static_cast<PlaylistKind>(kind));
    // An empty result returns before Clear, so the old rows stay.
    if (!entries)
        return;
    FnpListBox1->Clear();
    // Without the MpegInfo reader the list stays empty after Clear, the count shows 0 and nothing
    // plays.
    if (MpegInfo)
        FnpListBox1->setItems(RowsForEntries(*entries, *MpegInfo));
    ShowRowCount();
    if (FnpListBox1->Count() == 0)
        return;
    CurrentIndex = -1;
    PlayedCount = 0;
    // Playback starts only when Form2's AutoPlay box is checked and both Form2 and the main window
    // exist.
    if (Form2 && Form2->AutoPlay->isChecked() && Form1)
        Form1->NextBtnClick();
}

void TForm3::SaveM3U(const QString &path)
{
    WriteM3U(path, FnpListBox1->Items());
}

void TForm3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Form8 is the skinned window; its P button shows whether the playlist is open.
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
