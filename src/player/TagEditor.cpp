/*
 * Builds the ID3 tag editor: six labelled rows for title, artist, album, year, genre and comment,
 * then Save, Remove and Cancel buttons. A Yes/No box asks whether a read-only file should be
 * changed to Archive. The hidden Path label holds the file being edited.
 */
#include "TagEditor.h"

#include "FormSupport.h"
#include "components/MsgBox.h"
#include "mpeginfo/MPEGAudio.h"
#include "platform/Application.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelbar {

TForm6::TForm6(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Edit ID3 TAG"));
    resize(320, 220);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    auto *corner = new QLabel(QStringLiteral("Zelbar"), this);
    corner->setGeometry(260, 4, 56, 16);
    Path = new QLabel(this);
    Path->hide();
    const char *names[6] = {"Title", "Artist", "Album", "Year", "Genere", "Comment"};
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromLatin1(names[i]), this);
        // Labels step down 26 pixels from y 24, and their edits start at y 22, so each label sits
        // 2 pixels below the top of its field.
        label->setGeometry(8, 24 + i * 26, 60, 16);
    }
    auto edit = [this](int row) {
        auto *e = new QLineEdit(this);
        e->setGeometry(70, 22 + row * 26, 240, 21);
        return e;
    };
    MaskEdit1 = edit(0);
    MaskEdit2 = edit(1);
    MaskEdit3 = edit(2);
    MaskEdit4 = edit(3);
    // The year takes up to four digits, each optional; blanks stand for the rest.
    MaskEdit4->setInputMask(QStringLiteral("0000; "));
    // Four characters, matching the four digits of the mask.
    MaskEdit4->setMaxLength(4);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(70, 22 + 4 * 26, 240, 21);
    QStringList genres;
    for (std::string_view name : GenreNames)
        genres.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    genres.sort(Qt::CaseInsensitive);
    // Appended after sorting, so the no-genre entry stays last instead of sorting to the front.
    genres.append(QString());
    ComboBox1->addItems(genres);
    // The comment edit takes row 5 because row 4 (y 126) is the genre combo, which is placed by
    // hand.
    MaskEdit5 = edit(5);

    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    SaveBtn->setGeometry(40, 186, 75, 25);
    RemoveBtn = new QPushButton(QStringLiteral("Remove"), this);
    RemoveBtn->setGeometry(122, 186, 75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(204, 186, 75, 25);

    MsgBox = new TMsgBox(this, QStringLiteral("MsgBox"));
    MsgBox->SetButtonStyles(btsYesNo);
    MsgBox->SetCaption(QStringLiteral("Zelbar"));
    MsgBox->SetLines({QStringLiteral("File is ReadOnly !!"),
                      QStringLiteral("Do you want to change it to Archive  ?"), QString(), QString(),
                      QString()});
    // Centred last, so the final 320 x 220 size is the one used.
    centreOnScreen(this);
}

TForm6::~TForm6()
{
    if (Form6 == this)
        Form6 = nullptr;
}

} // namespace zelbar
