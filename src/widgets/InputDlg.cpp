// Tinputdlg: the one-line input dialog.
#include "widgets/InputDlg.h"

#include "platform/DialogHook.h"

#include <QInputDialog>

namespace zelbar {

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
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, m_caption, m_prompt, QLineEdit::Normal, m_default, &ok);
    if (!ok)
        return false;
    m_value = text;
    return true;
}

} // namespace zelbar
