// TPathDialog: showing the folder chooser and reporting the folder picked.
#include "components/PathDialog.h"

#include "platform/DialogHook.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <exception>

namespace zelbar {

namespace {

// The folder dialog: a Qt folder dialog whose OK button the owner can hold disabled,
// even against the dialog's own enabling as the selection changes.
class FolderBrowser : public QFileDialog {
public:
    FolderBrowser(QWidget *parent, const bool &okDisabled)
        : QFileDialog(parent), m_okDisabled(okDisabled)
    {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly, true);
        // The selection callbacks and the OK switch need the dialog's own widgets.
        setOption(QFileDialog::DontUseNativeDialog, true);
    }

    QPushButton *okButton() const
    {
        auto *box = findChild<QDialogButtonBox *>();
        return box ? box->button(QDialogButtonBox::Open) : nullptr;
    }

    void watchOkButton()
    {
        if (QPushButton *ok = okButton())
            ok->installEventFilter(this);
    }

    void accept() override
    {
        if (!m_okDisabled)
            QFileDialog::accept();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && watched == okButton() && m_okDisabled &&
            okButton()->isEnabled())
            okButton()->setEnabled(false);
        return QFileDialog::eventFilter(watched, event);
    }

private:
    const bool &m_okDisabled;
};

// Puts a line of text above everything the dialog holds, across its whole width.
void addLineAtTop(QFileDialog &dialog, const QString &text)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid)
        return;
    struct Placed {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    const int columns = grid->columnCount();
    QList<Placed> items;
    while (grid->count() > 0) {
        Placed placed{};
        grid->getItemPosition(0, &placed.row, &placed.column, &placed.rowSpan, &placed.columnSpan);
        placed.item = grid->takeAt(0);
        items.append(placed);
    }
    auto *line = new QLabel(text, &dialog);
    line->setTextFormat(Qt::PlainText);
    grid->addWidget(line, 0, 0, 1, columns);
    for (const Placed &placed : std::as_const(items))
        grid->addItem(placed.item, placed.row + 1, placed.column, placed.rowSpan, placed.columnSpan);
}

QString rootFolder(TRootItem root)
{
    if (root == riDesktop) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
    }
    return QDir::rootPath();
}

} // namespace

TPathDialog::~TPathDialog() = default;

void TPathDialog::SetDirectory(const QString &directory)
{
    QString value = directory;
    if (value.size() > 1 && value.endsWith(QLatin1Char('/')))
        value.chop(1);
    if (value.isEmpty())
        value = QDir::currentPath();
    m_directory = value;
    if (m_browser && !m_directory.isEmpty())
        m_browser->setDirectory(m_directory);
}

void TPathDialog::SetStatusText(const QString &text)
{
    m_statusText = text;
    if (m_browser && m_showStatus && m_status)
        m_status->setText(text);
}

bool TPathDialog::EnableOK(bool enable)
{
    auto *browser = static_cast<FolderBrowser *>(m_browser.data());
    if (!browser)
        return false;
    m_okDisabled = !enable;
    if (QPushButton *ok = browser->okButton())
        ok->setEnabled(enable);
    return true;
}

template <typename Handler> void TPathDialog::guarded(Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Anything else is dropped: the dialog stays open.
    }
}

void TPathDialog::initialized()
{
    if (!m_browser)
        return;
    SetDirectory(m_directory);
    SetStatusText(m_statusText);
    guarded([this] { fire(OnShow); });
}

void TPathDialog::selectionChanged(const QString &path)
{
    if (!OnSelect || !m_browser)
        return;
    guarded([this, &path] {
        const QFileInfo info(path);
        OnSelect(!path.isEmpty() && info.isDir() ? info.absoluteFilePath() : QString());
    });
}

bool TPathDialog::Execute()
{
    const QString root = rootFolder(m_rootItem);
    if (!QFileInfo(root).isDir())
        return false;

    // The start folder, an empty one being the current folder, as the dialog's first
    // step writes it.
    SetDirectory(m_directory);
    const QString start = m_directory;
    // The dialog hook stands for the user.
    if (const auto answer = dialogs::ask({QStringLiteral("TPathDialog"), m_title, start, QVariant()})) {
        if (answer->isValid()) {
            const QString chosen = answer->toString();
            if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) {
                m_directory = chosen;
                return true;
            }
        }
        return false;
    }

    QWidget *ownerWindow = nullptr;
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        ownerWindow = widget->window();
    m_okDisabled = false;
    FolderBrowser browser(ownerWindow, m_okDisabled);
    // The title stands above the folders; the window keeps the dialog's own caption.
    if (!m_title.isEmpty())
        addLineAtTop(browser, m_title);
    QList<QUrl> places{QUrl::fromLocalFile(root)};
    places += browser.sidebarUrls();
    browser.setSidebarUrls(places);
    // The places at the left are never narrower than their names.
    if (auto *placeList = browser.findChild<QListView *>(QStringLiteral("sidebar")))
        placeList->setMinimumWidth(placeList->sizeHintForColumn(0) + 2 * placeList->frameWidth() +
                                   placeList->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    browser.setDirectory(start);
    fitColumns(&browser);
    if (m_showStatus) {
        if (auto *grid = qobject_cast<QGridLayout *>(browser.layout())) {
            auto *status = new QLabel(&browser);
            grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
            m_status = status;
        }
    }
    browser.watchOkButton();
    connect(&browser, &QFileDialog::currentChanged, this, &TPathDialog::selectionChanged);
    connect(&browser, &QFileDialog::directoryEntered, this, &TPathDialog::selectionChanged);
    m_browser = &browser;
    // Runs once the dialog is up and its loop takes events.
    QMetaObject::invokeMethod(this, &TPathDialog::initialized, Qt::QueuedConnection);
    const int result = browser.exec();
    m_browser = nullptr;
    m_status = nullptr;
    m_okDisabled = false;
    if (result != QDialog::Accepted)
        return false;
    const QString chosen = browser.selectedFiles().value(0);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return false;
    m_directory = chosen;
    return true;
}

} // namespace zelbar
