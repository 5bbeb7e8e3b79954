#pragma once
// TPathDialog: lets the user pick a folder. Execute() shows a folder dialog at
// Directory, with Title as a line of text above the folders, and returns true when
// the user confirmed an existing folder, which is then in Directory exactly as the
// dialog gives it.
//
// While the dialog is open (from just after it shows until it closes), the owner
// hears of it in OnShow, of every change of the selected folder in OnSelect (an empty
// path for an item that is no folder), and may enable or disable the dialog's OK
// button with EnableOK, or move the selection by writing Directory. An exception that
// OnShow or OnSelect lets out is shown in a message box and the dialog goes on.
//
// The dialog hook (kind "TPathDialog", the start folder as text) is asked first; its
// answer is the chosen folder's path, and an empty or invalid answer cancels.
#include "widgets/ControlEvents.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace zelbar {

enum TRootItem { riMyComputer, riDesktop };

// The newly selected folder, empty when the item is no folder.
using TSelectEvent = std::function<void(const QString &path)>;

class TPathDialog : public QObject {
    Q_OBJECT
public:
    explicit TPathDialog(QObject *owner = nullptr) : QObject(owner) {}
    ~TPathDialog() override;

    // The text shown above the folders (the window's caption is the dialog's own).
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    // Writing: one trailing "/" is dropped (the root "/" stays as it is), an empty
    // value becomes the current folder; while the dialog is open it selects the folder.
    QString Directory() const { return m_directory; }
    void SetDirectory(const QString &directory);
    bool ShowStatus() const { return m_showStatus; }
    void SetShowStatus(bool show) { m_showStatus = show; }
    // Shown in the dialog's status line while it is open with ShowStatus.
    QString StatusText() const { return m_statusText; }
    void SetStatusText(const QString &text);
    // The root of the folders offered: the file system's root, or the desktop folder.
    TRootItem RootItem() const { return m_rootItem; }
    void SetRootItem(TRootItem root) { m_rootItem = root; }
    int Tag = 0;

    TNotifyEvent OnShow;
    TSelectEvent OnSelect;

    bool Execute();
    // While the dialog is open: enables or disables its OK button and returns true;
    // otherwise does nothing and returns false.
    bool EnableOK(bool enable);

    // The dialog while it is open, else none.
    QFileDialog *Browser() const { return m_browser.data(); }

private:
    void initialized();
    void selectionChanged(const QString &path);
    template <typename Handler> void guarded(Handler &&handler);

    QString m_title;
    QString m_directory;
    bool m_showStatus = false;
    QString m_statusText;
    TRootItem m_rootItem = riMyComputer;
    QPointer<QFileDialog> m_browser;
    QPointer<QLabel> m_status;
    bool m_okDisabled = false;
};

} // namespace zelbar
