// TForm5, the file-information window: building its labels and caption strip.
#include "player/windows/FileInfo.h"

#include "platform/Application.h"
#include "player/windows/FormSupport.h"
#include "widgets/CaptionBar.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace zelbar {

TForm5::TForm5(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("FileInfo"));
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    PGCaptionBar1 = new TPGCaptionBar(this);
    PGCaptionBar1->setCaption(QStringLiteral("Zelbar ....  File Info"));
    resize(352, PGCaptionBar1->height() + 224);
    // The client area, under the caption strip.
    auto *client = new QWidget(this);
    client->setGeometry(0, PGCaptionBar1->height(), 352, 224);

    PathBox = new QLineEdit(client);
    PathBox->setReadOnly(true);
    PathBox->setGeometry(0, 0, 352, 21);
    auto *pathLabel = new QLabel(QStringLiteral("   File Path"), client);
    pathLabel->setGeometry(0, 22, 100, 14);

    auto *tag = new QGroupBox(QStringLiteral("ID3 TAG"), client);
    tag->setGeometry(2, 42, 216, 177);
    const char *names[6] = {"Title", "Artist", "Album", "Year", "Genere", "Comment"};
    QLineEdit **edits[6] = {&MaskEdit1, &MaskEdit2, &MaskEdit3, &MaskEdit4, &MaskEdit5, &MaskEdit6};
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromLatin1(names[i]), tag);
        label->setGeometry(6, 20 + i * 25, 50, 16);
        auto *edit = new QLineEdit(tag);
        edit->setGeometry(60, 18 + i * 25, 148, 21);
        // Only the comment can be edited, and it is never read back.
        edit->setReadOnly(i < 5);
        *edits[i] = edit;
    }

    auto *mpeg = new QGroupBox(QStringLiteral("MPEG INFO"), client);
    mpeg->setGeometry(215, 42, 137, 177);
    // Spacer lines stand before the first label, after the first, the fourth and the
    // fifth.
    const int rows[6] = {1, 3, 4, 5, 7, 9};
    QLabel **labels[6] = {&RxLabel1, &RxLabel2, &RxLabel3, &RxLabel4, &RxLabel5, &RxLabel6};
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(mpeg);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(2, 4 + rows[i] * 15, 133, 15);
        *labels[i] = label;
    }
    centreOnScreen(this);
}

TForm5::~TForm5()
{
    if (Form5 == this)
        Form5 = nullptr;
}

} // namespace zelbar
