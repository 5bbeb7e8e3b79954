#pragma once
// TForm10: the splash that stands in the middle of the screen while a mask loads,
// with its progress bar. It has no code of its own; LoadMask drives it.
#include <QWidget>

class QFrame;
class QLabel;

namespace zelbar {

class TExplodeForm;
class TGProgress;

class TForm10 : public QWidget {
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    QFrame *Panel1;
    QLabel *Image1; // the caption strip under the picture
    QLabel *Image2; // the picture
    TGProgress *PBAR;
    TExplodeForm *ExplodeForm1;
};

inline TForm10 *Form10 = nullptr;

// The splash window's two pictures, drawn by us.
QImage SplashPicture();
QImage SplashCaptionStrip();

} // namespace zelbar
