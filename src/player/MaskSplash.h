#pragma once
// TForm10: the splash that stands in the middle of the screen while a mask loads.
// It has no code of its own; LoadMask drives it.
#include <QWidget>

class QFrame;
class QLabel;

namespace zelbar {

class TForm10 : public QWidget {
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    QFrame *Panel1;
    QLabel *Image1;
    QLabel *Image2;
};

inline TForm10 *Form10 = nullptr;

} // namespace zelbar
