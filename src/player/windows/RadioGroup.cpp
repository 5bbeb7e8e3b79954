// TRadioGroup: laying out the radio buttons in columns and following ItemIndex.
#include "player/windows/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

namespace zelbar {

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(caption, parent)
{
    auto *layout = new QGridLayout(this);
    const int cols = columns < 1 ? 1 : columns;
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        // Items fill the first column from the top, then the next, as the class
        // library lays them out.
        layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        m_buttons.append(b);
        connect(b, &QRadioButton::clicked, this, [this] {
            if (OnClick)
                OnClick();
        });
    }
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroup::setItemIndex(int index)
{
    // Radio buttons of one parent are exclusive only while one of them is checked;
    // checking none needs the exclusivity switched off for a moment.
    for (auto *b : m_buttons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setChecked(true);
}

} // namespace zelbar
