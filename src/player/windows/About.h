#pragma once
// TForm4: the about box, a tabbed window shown (not modally) by the about button, its
// menu item and once at the first start. Opening it (TForm1::AboutBtnClick) starts
// the credits scroller and the animated picture; closing stops them. The show and
// hide animation (ExplodeForm1) runs only while no song plays.
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace zelbar {

class THyperLink;
class TExplodeForm;
class TRxGIFAnimator;
class TSecretPanel;

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    QTabWidget *PageControl1;
    // "Zelbar": the product picture and who made it.
    QLabel *Image1;
    QLabel *Label1;
    THyperLink *HyperLink1;
    // "Credits".
    TSecretPanel *Credits;
    QLabel *Image2;
    // "Halvane TEam..".
    QGroupBox *GroupBox1;
    QLabel *Label2;
    QLabel *Label3;
    TRxGIFAnimator *Halvane;
    // "Halvane Ware".
    QGroupBox *GroupBox2;
    QLabel *Label4;
    QLabel *Label5;
    // "Hints and Tips".
    QListWidget *ListBox1;
    // "Bugs".
    QLabel *Label6;
    QLabel *BugImages[4];
    THyperLink *HyperLink2;
    // "Links".
    QGroupBox *GroupBox3;
    THyperLink *HyperLink3;
    THyperLink *HyperLink4;
    THyperLink *HyperLink5;

    TExplodeForm *ExplodeForm1;

    // The close event: stops the picture and the scroller and chooses the hiding's
    // animation by the player's state.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
};

inline TForm4 *Form4 = nullptr;

// The maker's mail address and the web pages of the links page.
inline const QString MakerName = QStringLiteral("Dorin Kasvel");
inline const QString MakerMail = QStringLiteral("zelbar@example.org");

} // namespace zelbar
