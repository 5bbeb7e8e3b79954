// The Save Skin dialog (TForm4): the author's name, the target file and the writing.
#include "Save.h"

#include "Main.h"
#include "CaptionDrag.h"
#include "platform/Application.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenPlace.h"
#include "widgets/Dialogs.h"
#include "widgets/GradientCaption.h"
#include "widgets/ShakeBtn.h"

#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace zelbar::drapel {

// A line edit's own maximum length also cuts text set from code; this limit holds for
// what is typed, pasted or dropped only. An edit that would make the text longer than
// the limit, or than the text already was, loses what it inserted beyond that.
class TForm4::TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit *edit, qsizetype limit) : QValidator(edit), m_limit(limit), m_allowed(limit)
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_allowed = std::max(m_limit, text.size()); });
    }

    // The next text set from code may be this long.
    void allow(qsizetype length) { m_allowed = std::max(m_allowed, length); }

    State validate(QString &input, int &pos) const override
    {
        const qsizetype excess = input.size() - m_allowed;
        if (excess <= 0)
            return Acceptable;
        // The inserted characters stand before the cursor.
        if (excess > pos)
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= int(excess);
        return Acceptable;
    }

private:
    qsizetype m_limit;
    qsizetype m_allowed;
};

TForm4::TForm4(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Save Skin"));
    resize(395, 161);
    setFont(formPixelFont(QStringLiteral("Arial"), 19, true));

    RxGradientCaption1 = new TRxGradientCaption(this);
    RxGradientCaption1->setCaption(QStringLiteral("Save Skin"));
    RxGradientCaption1->setFont(formPixelFont(QStringLiteral("Arial"), 14, true));
    RxGradientCaption1->setStartColor(cl::Black);
    RxGradientCaption1->setEndColor(cl::Navy);
    new CaptionDrag(RxGradientCaption1, this);

    auto *prompt = new QLabel(QStringLiteral("Please Enter your Name"), this);
    prompt->setGeometry(16, 34, 363, 26);
    Author = new QLineEdit(this);
    m_authorLimit = new TypingLimit(Author, 255);
    Author->setValidator(m_authorLimit);
    Author->setText(QStringLiteral("Dorin Kasvel"));
    Author->setGeometry(16, 66, 363, 32);
    SaveBtn = new TShakeBtn(QStringLiteral("Save"), this);
    SaveBtn->setGeometry(60, 114, 120, 32);
    CancelBtn = new TShakeBtn(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(215, 114, 120, 32);
    SaveBtn->OnClick = [this] { SaveBtnClick(); };
    CancelBtn->OnClick = [this] { CancelBtnClick(); };

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetFileName(QStringLiteral("ZelbarMask.msk"));
    SaveDialog1->SetFilter(QStringLiteral("Zelbar Masks|*.msk"));
    SaveDialog1->SetDefaultExt(QStringLiteral("*.msk"));
    SaveDialog1->SetOptions(ofHideReadOnly | ofPathMustExist | ofOverwritePrompt | ofNoReadOnlyReturn);

    frameWindow(this);
    centreOnScreen(this);
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

void TForm4::FormCreate()
{
    SaveDialog1->SetInitialDir(MasksFolder());
}

void TForm4::SaveBtnClick()
{
    if (!SaveDialog1->Execute(this))
        return;
    // A refused write throws before the dialog hides, so it stays open for another
    // choice of file.
    Form1->SaveMask(SaveDialog1->FileName());
    hide();
}

void TForm4::SetAuthor(const QString &name)
{
    m_authorLimit->allow(name.size());
    Author->setText(name);
}

void TForm4::CancelBtnClick()
{
    hide();
}

} // namespace zelbar::drapel
