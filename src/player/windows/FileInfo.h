#pragma once
// TForm5: the file-information window. It has no code of its own: the engine's
// notifications fill it and the bar's info button shows it. Its caption strip stands
// above the client area of 352 x 224.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace zelbar {

class TPGCaptionBar;

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // The caption strip "Zelbar ....  File Info" with its roll-up and close buttons,
    // in place of a window manager's title bar.
    TPGCaptionBar *PGCaptionBar1;
    QLineEdit *PathBox;
    // Title, artist, album, year, genre, comment.
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4, *MaskEdit5, *MaskEdit6;
    // Size, MPEG level and layer, bit rate, frequency, mode, length.
    QLabel *RxLabel1, *RxLabel2, *RxLabel3, *RxLabel4, *RxLabel5, *RxLabel6;
};

inline TForm5 *Form5 = nullptr;

} // namespace zelbar
