#pragma once
// Tinputdlg: a one-line input dialog. Execute shows a modal box titled Caption, with
// Prompt over an edit that starts with Default (the caption stands as the prompt when
// Prompt is empty) and the buttons "Ok" and "Cancel"; the box is wide enough for its
// title to show whole. It returns true when the user confirmed, and Value then holds
// the text typed (untouched otherwise).
//
// It asks the dialog hook first with the kind "Tinputdlg", the caption as title and
// the default text as text: a text answer stands for the confirmed input, an empty
// answer (no QVariant) for a cancelled dialog.
#include <QObject>
#include <QString>

class QWidget;

namespace zelbar {

class Tinputdlg : public QObject {
    Q_OBJECT
public:
    explicit Tinputdlg(QObject *owner = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt) { m_prompt = prompt; }
    QString Default() const { return m_default; }
    void setDefault(const QString &text) { m_default = text; }
    QString Value() const { return m_value; }

    bool Execute(QWidget *parent = nullptr);

private:
    QString m_caption;
    QString m_prompt;
    QString m_default;
    QString m_value;
};

} // namespace zelbar
