#pragma once
// TForm3: the editor's about box, two pages (the program and its version; thanks
// with a mail link to the makers) and a Close button. Shown not modally; the menu
// always opens it on its first page.
#include <QWidget>

class QLabel;
class QTabWidget;

namespace zelbar {
class THyperLink;
class TRxGradientCaption;
class TShakeBtn;
}

namespace zelbar::drapel {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    TRxGradientCaption *RxGradientCaption1;
    QTabWidget *PageControl1;
    THyperLink *HyperLink1;
    TShakeBtn *Exit;
    QLabel *Image1; // the first page's picture

    void ExitClick();

protected:
    void showEvent(QShowEvent *event) override;
};

inline TForm3 *Form3 = nullptr;

} // namespace zelbar::drapel
