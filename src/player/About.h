#pragma once
// TForm4: the about box, a tabbed window shown (not modally) by the about button, its
// menu item and once at the first start.
#include <QWidget>

class QTabWidget;

namespace zelbar {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    QTabWidget *PageControl1;
};

inline TForm4 *Form4 = nullptr;

} // namespace zelbar
