#pragma once
// TForm4: the Save Skin dialog. It takes the author's name and the target file and
// has the main window write the mask. Shown not modally from the main window's menu;
// a save that fails leaves it open so that another file can be chosen.
#include <QWidget>

class QLineEdit;

namespace zelbar {
class TRxGradientCaption;
class TSaveDialog;
class TShakeBtn;
}

namespace zelbar::drapel {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    TRxGradientCaption *RxGradientCaption1;
    QLineEdit *Author;
    TShakeBtn *SaveBtn;
    TShakeBtn *CancelBtn;
    TSaveDialog *SaveDialog1;

    void FormCreate();
    void SaveBtnClick();
    void CancelBtnClick();

    // Puts a name into Author whole. At most 255 characters can be typed, but a
    // longer name read from a mask is kept; typing can then shorten it, not lengthen it.
    void SetAuthor(const QString &name);

private:
    class TypingLimit;
    TypingLimit *m_authorLimit;
};

inline TForm4 *Form4 = nullptr;

} // namespace zelbar::drapel
