#pragma once
// TRadioGroup: a framed group of radio buttons, one per item, laid out in columns;
// ItemIndex is the checked item (-1 for none). A click on an item by the user checks
// it and runs OnClick; setting ItemIndex from code checks the item without OnClick
// (the windows call the click handler themselves where they need it).
#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <functional>

class QRadioButton;

namespace zelbar {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns,
                QWidget *parent = nullptr);

    int ItemIndex() const;
    // An index outside the items checks none.
    void setItemIndex(int index);
    int count() const { return static_cast<int>(m_buttons.size()); }
    QRadioButton *button(int index) const { return m_buttons.value(index); }

    std::function<void()> OnClick;

private:
    QList<QRadioButton *> m_buttons;
};

} // namespace zelbar
