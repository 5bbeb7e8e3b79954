// Tinputdlg: the one-line input dialog.
#include "widgets/InputDlg.h"

#include "platform/Application.h"
#include "platform/DialogHook.h"
#include "platform/TitleButtons.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelbar {

namespace {

// Room the window manager's frame takes from a title bar beside the title itself: the
// window menu's icon, the close button and the padding between them.
constexpr int TitleBarRoom = 100;
constexpr int LeastWidth = 300;
constexpr int Margin = 12;

// The width a dialog needs for its title to stand whole in its title bar. The title
// bar's font is the window manager's; the application's font made bold stands in for
// it, since managers draw titles in a bold face of the desktop's size.
int titleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarRoom;
}

} // namespace

Tinputdlg::Tinputdlg(QObject *owner) : QObject(owner) {}

bool Tinputdlg::Execute(QWidget *parent)
{
    const dialogs::Request request{QStringLiteral("Tinputdlg"), m_caption, m_default, QVariant()};
    if (const auto answer = dialogs::ask(request)) {
        if (!answer->isValid() || answer->isNull())
            return false;
        m_value = answer->toString();
        return true;
    }

    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint);
    withoutMinMaxButtons(&dialog);
    dialog.setWindowTitle(m_caption);
    dialog.setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    // The caption asks the question when no prompt of its own is given.
    auto *prompt = new QLabel(m_prompt.isEmpty() ? m_caption : m_prompt, &dialog);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->setTextFormat(Qt::PlainText);
    auto *edit = new QLineEdit(m_default, &dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->selectAll();
    auto *ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *column = new QVBoxLayout(&dialog);
    column->setContentsMargins(Margin, Margin, Margin, Margin);
    column->setSpacing(8);
    column->addWidget(prompt);
    column->addWidget(edit);
    column->addLayout(buttons);
    // The edit takes the width the title asks for; the box keeps the size it gets.
    edit->setMinimumWidth(std::max(LeastWidth, titleWidth(m_caption)) - 2 * Margin);
    column->setSizeConstraint(QLayout::SetFixedSize);
    edit->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_value = edit->text();
    return true;
}

} // namespace zelbar
