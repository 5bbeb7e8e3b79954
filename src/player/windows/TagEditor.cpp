// TForm6, the ID3v1 tag editor: filling its fields from a file, saving and removing the
// tag.
#include "player/windows/TagEditor.h"

#include "components/MsgBox.h"
#include "mpeginfo/Id3v1Writer.h"
#include "mpeginfo/MPEGAudio.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/formats/StatisticsFile.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Playlist.h"
#include "widgets/FnpListBox.h"
#include "widgets/GradientCaption.h"
#include "widgets/ShakeBtn.h"
#include "platform/text/LocalText.h"
#include "platform/LocalFiles.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zelbar {

namespace {

constexpr int NoGenreItem = 126;

// The failure of a tag write as the class library reports it.
ClassLibError tagError(const QString &path, const TagWriteError &error)
{
    const QString reason = QString::fromLocal8Bit(error.what());
    if (!error.opened())
        return ClassLibError::openFailed(path, reason);
    return ClassLibError(ClassLibError::writeFailed(path).message() + QStringLiteral(" (") + reason +
                         QLatin1Char(')'));
}

std::string utf8(const QLineEdit *edit)
{
    return edit->text().toStdString();
}

} // namespace

TForm6::TForm6(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // The gradient caption is the window's title bar, as on the Preferences: no frame
    // of the window manager's stands above it with buttons the window does not have.
    setWindowTitle(QStringLiteral("Edit ID3 TAG"));
    setFixedSize(320, 238);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    RxGradientCaption1 = new TRxGradientCaption(this);
    RxGradientCaption1->setCaption(QStringLiteral("Edit ID3 TAG"));
    RxGradientCaption1->setFont(formFont(QStringLiteral("Arial"), 9, true));
    RxGradientCaption1->setStartColor(cl::Navy);
    RxGradientCaption1->setEndColor(cl::Aqua);
    RxGradientCaption1->setMovesWindow(true);

    auto *corner = new QLabel(QStringLiteral("Zelbar"), this);
    corner->setFont(formFont(QStringLiteral("Arial"), 8, true));
    corner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    corner->setGeometry(250, 24, 62, 16);
    Path = new QLabel(this);
    Path->hide();
    const char *names[6] = {"Title", "Artist", "Album", "Year", "Genere", "Comment"};
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromLatin1(names[i]), this);
        label->setGeometry(8, 44 + i * 26, 58, 16);
    }
    auto edit = [this](int row) {
        auto *e = new QLineEdit(this);
        e->setGeometry(70, 42 + row * 26, 240, 21);
        return e;
    };
    MaskEdit1 = edit(0);
    MaskEdit2 = edit(1);
    MaskEdit3 = edit(2);
    MaskEdit4 = edit(3);
    // The year takes up to four digits, each optional; a blank stands in every empty
    // place.
    MaskEdit4->setInputMask(QStringLiteral("0000; "));
    MaskEdit4->setMaxLength(4);
    MaskEdit4->setFixedWidth(50);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    ComboBox1->setMaxVisibleItems(16);
    ComboBox1->setGeometry(70, 42 + 4 * 26, 240, 21);
    MaskEdit5 = edit(5);

    SaveBtn = new TShakeBtn(QStringLiteral("Save"), this);
    SaveBtn->setGeometry(36, 204, 75, 25);
    RemoveBtn = new TShakeBtn(QStringLiteral("Remove"), this);
    RemoveBtn->setGeometry(122, 204, 75, 25);
    CancelBtn = new TShakeBtn(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(208, 204, 75, 25);

    MsgBox = new TMsgBox(this, QStringLiteral("MsgBox"));
    MsgBox->SetButtonStyles(btsYesNo);
    MsgBox->SetCaption(QStringLiteral("Zelbar"));
    MsgBox->SetLines({QStringLiteral("File is ReadOnly !!"),
                      QStringLiteral("Do you want to change it to Archive  ?"), QString(), QString(),
                      QString()});

    SaveBtn->OnClick = [this] { SaveBtnClick(); };
    RemoveBtn->OnClick = [this] { RemoveBtnClick(); };
    CancelBtn->OnClick = [this] { CancelBtnClick(); };
    centreOnScreen(this);
    FormCreate();
}

TForm6::~TForm6()
{
    if (Form6 == this)
        Form6 = nullptr;
}

void TForm6::paintEvent(QPaintEvent *)
{
    // The border round the client area; the caption is the top edge.
    QPainter p(this);
    p.setPen(toQColor(cl::BtnShadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TForm6::FormCreate()
{
    // The names land at their alphabetical places, letter case aside; the empty entry
    // for no genre comes last.
    QStringList genres;
    for (std::string_view name : GenreNames)
        genres.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
    std::stable_sort(genres.begin(), genres.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    ComboBox1->clear();
    ComboBox1->addItems(genres);
    ComboBox1->addItem(QString());
    ComboBox1->setCurrentIndex(NoGenreItem);
}

int TForm6::GenreItemIndex(const QString &name) const
{
    for (int i = 0; i < NoGenreItem && i < ComboBox1->count(); ++i)
        if (ComboBox1->itemText(i) == name)
            return i;
    return NoGenreItem;
}

void TForm6::FillTagEditor(const QString &path)
{
    for (QLineEdit *field : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5})
        field->clear();
    ComboBox1->setCurrentIndex(NoGenreItem);
    Path->setText(path);
    if (IsStreamUrl(path) || !isFile(path) || !MpegInfo)
        return;
    MaskEdit1->setText(QFileInfo(path).fileName());
    try {
        MpegInfo->SetFileName(toLocalBytes(path).toStdString());
    } catch (const StreamReadError &) {
        return;
    }
    // Reading let other events run; one of them may have filled the editor for another
    // row since, and that one stands.
    if (Path->text() != path || MpegInfo->TagMarker() != "TAG")
        return;
    MaskEdit1->setText(QString::fromStdString(MpegInfo->Title()));
    MaskEdit2->setText(QString::fromStdString(MpegInfo->Artist()));
    MaskEdit3->setText(QString::fromStdString(MpegInfo->Album()));
    MaskEdit4->setText(QString::fromStdString(MpegInfo->Year()));
    MaskEdit5->setText(QString::fromStdString(MpegInfo->Comment()));
    ComboBox1->setCurrentIndex(GenreItemIndex(QString::fromStdString(MpegInfo->GenreName())));
}

void TForm6::SaveBtnClick()
{
    const QString path = Path->text();
    const QByteArray name = toLocalBytes(path);
    struct stat st {};
    // A file without its owner's write permission is what counts as read-only here;
    // "archive only" gives the owner that permission back.
    if (::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        if (MsgBox->Execute(this) != 1)
            return;
        if (::chmod(name.constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
            throw ClassLibError::openFailed(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    Id3v1Fields fields;
    fields.Title = utf8(MaskEdit1);
    fields.Artist = utf8(MaskEdit2);
    fields.Album = utf8(MaskEdit3);
    // The year's four places as they stand, a blank in each empty one: text() would
    // drop the blanks and move the digits to the front.
    fields.Year = MaskEdit4->displayText().toStdString();
    fields.Comment = utf8(MaskEdit5);
    fields.Genre = GenreIndexOf(ComboBox1->currentText().toStdString());
    try {
        WriteId3v1Tag(name.toStdString(), BuildId3v1Tag(fields));
    } catch (const TagWriteError &error) {
        throw tagError(path, error);
    }
    rebuildPlaylistRows(path);
    close();
}

void TForm6::RemoveBtnClick()
{
    for (QLineEdit *field : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5})
        field->clear();
    ComboBox1->setCurrentIndex(NoGenreItem);
    const QString path = Path->text();
    try {
        RemoveId3v1Tag(toLocalBytes(path).toStdString());
    } catch (const TagWriteError &error) {
        throw tagError(path, error);
    }
    rebuildPlaylistRows(path);
}

void TForm6::CancelBtnClick()
{
    close();
}

void TForm6::rebuildPlaylistRows(const QString &path)
{
    if (!Form3)
        return;
    TFnpListBox *list = Form3->FnpListBox1;
    // The rows of the edited file are found by their location, not by the current
    // row: the current row may have moved on to another song since the editor was
    // filled (the transport moves it by code, which does not refill the editor). The
    // file may stand in several rows; each shows the name its new tag gives.
    const auto ofFile = [list, &path](int row) { return RowPath(list->Item(row)) == path; };
    bool listed = false;
    for (int i = 0; i < list->Count() && !listed; ++i)
        listed = ofFile(i);
    if (!listed)
        return;
    QString display = StatSongName(path);
    if (MpegInfo) {
        try {
            display = SongDisplayName(*MpegInfo, path);
        } catch (const StreamReadError &) {
            // The rows keep the base name.
        }
    }
    // Reading the tag let other events run; the rows are looked for again.
    bool rebuilt = false;
    for (int i = 0; i < list->Count(); ++i) {
        if (ofFile(i)) {
            list->setItem(i, PlaylistRow(display, path));
            rebuilt = true;
        }
    }
    if (!rebuilt)
        return;
    const int current = list->ItemIndex();
    list->UnselectAll();
    if (current >= 0 && current < list->Count())
        list->setSelected(current, true);
}

} // namespace zelbar
