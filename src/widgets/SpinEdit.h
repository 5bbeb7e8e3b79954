#pragma once
// TSpinEdit: a one-line number edit with an up and a down button.
//
// The value is the edit's text read as an integer; a text that is no number counts
// as the minimum, and a number outside the range counts as the nearest end of it.
// Setting Value clamps it to MinValue..MaxValue and writes it as the text. OnChange
// runs whenever the text changes: by typing, by the buttons (Increment up or down,
// stopping at the ends) or when code sets the value or the text. With EditorEnabled
// off nothing can be typed: the value changes only through the buttons (and code).
// MaxLength limits the number of characters that can be typed (0: no limit).
#include "widgets/ControlEvents.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zelbar {

class TSpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    void setMinValue(int value);
    int MaxValue() const { return m_max; }
    void setMaxValue(int value);
    int Increment() const { return m_increment; }
    void setIncrement(int value) { m_increment = value; }

    int Value() const;
    void setValue(int value);

    QString Text() const;
    void setText(const QString &text);

    int MaxLength() const;
    void setMaxLength(int length);
    bool EditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool enabled);

    // The buttons, as a click on them does (also for tests).
    void UpClick();
    void DownClick();

    QLineEdit *editor() const { return m_edit; }

    TNotifyEvent OnChange;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int clamp(int value) const;

    QLineEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    bool m_editorEnabled = true;
};

} // namespace zelbar
