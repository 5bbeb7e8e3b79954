/*
 * Builds the statistics window. It is a frameless white window with a list box under "Song Name"
 * and "Number" headings, two buttons that act on the selected rows, and an OK/Cancel warning box
 * prepared for resetting the data. Only the X button is connected here, and it closes the window.
 */
#include "Statistics.h"

#include "components/MsgBox.h"
#include "platform/Application.h"
#include "widgets/FnpListBox.h"

#include <QLabel>
#include <QPushButton>

namespace zelbar {

TForm9::TForm9(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Statistics"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(411, 260);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));

    auto *title = new QLabel(QStringLiteral("Statistics"), this);
    title->setGeometry(8, 2, 200, 16);
    ExitBtn = new QPushButton(QStringLiteral("X"), this);
    ExitBtn->setFlat(true);
    // 20 pixels in from the right edge of the 411-wide window, so the button lands at x 391.
    ExitBtn->setGeometry(411 - 20, 3, 14, 14);
    auto *heading = new QLabel(QStringLiteral("Song Name"), this);
    heading->setGeometry(8, 24, 340, 16);
    auto *number = new QLabel(QStringLiteral("Number"), this);
    number->setGeometry(348, 24, 60, 16);
    StatListBox = new TFnpListBox(this);
    StatListBox->setMultiSelect(true);
    // The first column is as wide as the "Song Name" heading (340), so its text lines up under
    // that heading.
    StatListBox->AddColumn(340);
    StatListBox->AddColumn(96);
    StatListBox->AddColumn(1, Qt::AlignRight);
    StatListBox->setGeometry(8, 42, 395, 170);
    TovikButton11 = new QPushButton(QStringLiteral("Move Selected To The Play List"), this);
    TovikButton11->setGeometry(8, 220, 220, 32);
    TovikButton12 = new QPushButton(QStringLiteral("Delete Selected Songs"), this);
    TovikButton12->setGeometry(236, 220, 167, 32);

    MsgBox = new TMsgBox(this, QStringLiteral("MsgBox"));
    MsgBox->SetButtonStyles(btsOkCancel);
    MsgBox->SetMsgBoxType(mbWarn);
    MsgBox->SetCaption(QStringLiteral("Zelbar - Statistics"));
    MsgBox->SetLines({QStringLiteral("All data on the statistics, will be reset..")});

    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
}

TForm9::~TForm9()
{
    // Clears the global only while it still points at this window, so a newer window stored in
    // Form9 is not forgotten.
    if (Form9 == this)
        Form9 = nullptr;
}

} // namespace zelbar
