// The standard dialogs (open, colour, font, message), each run through the dialog hook.
#include "widgets/Dialogs.h"

#include "platform/DialogHook.h"
#include "platform/DialogPlacement.h"
#include "platform/ScreenPlace.h"
#include "platform/TitleButtons.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace zelbar {

namespace {

// The extension that the class library would append: a value given in pattern form
// ("*.M3U", "*.MP2;*.MP3") yields its first extension, a plain one ("msk") itself.
QString plainExtension(const QString &defaultExt)
{
    QString ext = defaultExt.section(QLatin1Char(';'), 0, 0).trimmed();
    while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return QString();
    return ext;
}

// The file dialog of the class library's options. It is Qt's own dialog rather than
// the desktop's, because the desktop's dialogs match the patterns case-sensitively and
// the filters are written in capitals ("*.MP3") for files named in any case.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget *parent, const QString &title, const QString &dir, TOpenOptions options)
        : QFileDialog(parent, title, dir), m_options(options)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        withoutMinMaxButtons(this);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        for (const QString &file : files) {
            const QFileInfo info(file);
            if (info.isDir())
                break; // the dialog opens the folder
            if ((m_options & ofPathMustExist) && !info.dir().exists()) {
                refuse(QStringLiteral("The folder of %1 does not exist.").arg(file));
                return;
            }
            if (m_options & ofNoReadOnlyReturn) {
                const bool readOnly = info.exists() ? !info.isWritable()
                                                    : !QFileInfo(info.absolutePath()).isWritable();
                if (readOnly) {
                    refuse(QStringLiteral("%1 is write-protected.").arg(file));
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    void refuse(const QString &text)
    {
        QMessageBox::warning(this, windowTitle(), text);
    }

    TOpenOptions m_options;
};

// Keeps the columns of a file dialog's detail view wide enough for their texts: the
// size, type and date columns take the widest text they can show or show now, and
// the name column the rest of the view (never less than a short name takes). The
// toolkit gives those columns the width of short samples, in which a date or a type
// of today's desktops is cut. The columns are fitted again as the folder's rows come
// in and whenever the view changes its width.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTreeView *tree) : QObject(tree), m_tree(tree)
    {
        const QFontMetrics metrics(tree->font());
        const int margin = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
        const QLocale locale = QLocale::system();
        int date = 0;
        for (int month = 1; month <= 12; ++month)
            date = std::max(date, metrics.horizontalAdvance(locale.toString(
                                      QDateTime(QDate(2000, month, 28), QTime(23, 59, 59)), QLocale::ShortFormat)));
        m_least[1] = metrics.horizontalAdvance(locale.formattedDataSize(qint64(1023) << 30)) + margin;
        m_least[2] = metrics.horizontalAdvance(QStringLiteral("MPEG-1 audio")) + margin;
        m_least[3] = date + margin;
        m_leastName = metrics.horizontalAdvance(QStringLiteral("wwwwwwwwwwww"));
        tree->viewport()->installEventFilter(this);
        tree->window()->installEventFilter(this);
        QAbstractItemModel *model = tree->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fitLater);
        fit();
    }

    // The width the view needs to show every column whole, frame included.
    int wantedWidth() const
    {
        return m_leastName + m_least[1] + m_least[2] + m_least[3] + 2 * m_tree->frameWidth() +
               m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_tree->window()) {
            if (event->type() == QEvent::Show)
                m_shown = true;
        } else if (event->type() == QEvent::Resize) {
            // The view learns its width as the dialog is being shown, before the
            // dialog reaches the screen: the dialog grows by what the view lacks then
            // (again when its layout gave part of that to the side bar), and keeps
            // the size the user gives it afterwards.
            if (!m_shown && ++m_growths <= 3)
                growWindow();
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fitLater()
    {
        if (!m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                fit();
            });
        }
    }

    void fit()
    {
        QHeaderView *header = m_tree->header();
        if (header->count() < 4)
            return;
        // The rows of a large folder beyond the first thousand are not measured.
        const QAbstractItemModel *model = m_tree->model();
        const QModelIndex root = m_tree->rootIndex();
        const int rows = std::min(model->rowCount(root), 1000);
        int others = 0;
        int widths[4] = {};
        for (int column = 1; column <= 3; ++column) {
            widths[column] = std::max(m_least[column], header->sectionSizeHint(column));
            for (int row = 0; row < rows; ++row)
                widths[column] = std::max(widths[column], m_tree->sizeHintForIndex(model->index(row, column, root)).width());
            others += widths[column];
        }
        header->resizeSection(0, std::max(m_leastName, m_tree->viewport()->width() - others));
        for (int column = 1; column <= 3; ++column)
            if (column != 3 || !header->stretchLastSection())
                header->resizeSection(column, widths[column]);
    }

    void growWindow()
    {
        const int lacking = wantedWidth() - m_tree->width();
        if (lacking <= 0)
            return;
        QWidget *window = m_tree->window();
        QSize size(window->width() + lacking, window->height());
        const QRect area = AreaAround(window->geometry());
        if (!area.isEmpty())
            size = size.boundedTo(area.size());
        if (size != window->size())
            window->resize(size);
    }

    QTreeView *m_tree;
    bool m_shown = false;
    int m_growths = 0;
    int m_least[4] = {};
    int m_leastName = 0;
    bool m_pending = false;
};


// Places a dialog that its owner window should stay in sight behind: beside the
// owner where the screen has room, else where it covers the least of the owner,
// and never over a dock window.
void keepOwnerInSight(QDialog *dialog, QWidget *owner)
{
    if (!owner)
        return;
    dialog->ensurePolished();
    dialog->adjustSize();
    const QRect ownerPlace = outerRect(owner);
    QRect start(QPoint(), outerRect(dialog).size());
    start.moveCenter(ownerPlace.center());
    dialog->move(placeClear(start, dockPlaces(), {ownerPlace}, AreaAround(start)));
}

// The folder a file dialog opens in: the folder of its own last file, else its
// initial folder, else the current folder; each only when it is there. The folder is
// given to the dialog in every case, because a dialog left to choose one itself takes
// the folder where any file dialog of the program was last used, so that the song
// dialog would open among the masks chosen in the mask dialog.
QString startFolder(const QString &fileName, const QString &initialDir)
{
    if (!fileName.isEmpty() && !QFileInfo(fileName).isRelative()) {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    if (!initialDir.isEmpty() && QFileInfo(initialDir).isDir())
        return QFileInfo(initialDir).absoluteFilePath();
    return QDir::currentPath();
}

} // namespace

void fitColumns(QFileDialog *dialog)
{
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (tree && tree->model())
        new ColumnFitter(tree);
}

QString convertFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'))) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns.append(trimmed);
        }
        if (patterns.isEmpty())
            continue;
        const QString description = parts[i].trimmed();
        const QString list = patterns.join(QLatin1Char(' '));
        filters.append(description.isEmpty() ? list
                                             : description + QStringLiteral(" (") + list +
                                                   QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

TOpenDialog::TOpenDialog(QObject *owner) : TOpenDialog(owner, false) {}

TOpenDialog::TOpenDialog(QObject *owner, bool save) : QObject(owner), m_save(save) {}

TSaveDialog::TSaveDialog(QObject *owner) : TOpenDialog(owner, true) {}

bool TOpenDialog::accept(const QStringList &files)
{
    if (files.isEmpty())
        return false;
    m_files = (m_options & ofAllowMultiSelect) ? files : files.mid(0, 1);
    m_fileName = m_files.first();
    return true;
}

bool TOpenDialog::Execute(QWidget *parent)
{
    const bool multi = !m_save && (m_options & ofAllowMultiSelect);
    const dialogs::Request request{m_save ? QStringLiteral("TSaveDialog")
                                          : QStringLiteral("TOpenDialog"),
                                   m_title, m_fileName, QVariant()};
    if (const std::optional<QVariant> answer = dialogs::ask(request)) {
        if (!answer->isValid())
            return false;
        QStringList files;
        if (answer->typeId() == QMetaType::QStringList)
            files = answer->toStringList();
        else if (multi)
            files = answer->toString().split(QLatin1Char('|'));
        else
            files = QStringList{answer->toString()};
        files.removeAll(QString());
        return accept(files);
    }

    FileDialog dialog(parent, m_title, startFolder(m_fileName, m_initialDir), m_options);
    dialog.setAcceptMode(m_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (m_save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (multi)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (m_options & ofFileMustExist)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    if (m_save && !(m_options & ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filters = convertFilter(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilter(filters);
        const QStringList list = dialog.nameFilters();
        if (m_filterIndex >= 1 && m_filterIndex <= list.size())
            dialog.selectNameFilter(list[m_filterIndex - 1]);
    }
    dialog.setDefaultSuffix(plainExtension(m_defaultExt));
    if (!m_fileName.isEmpty())
        dialog.selectFile(QFileInfo(m_fileName).isRelative() ? m_fileName : QFileInfo(m_fileName).fileName());

    fitColumns(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!filters.isEmpty()) {
        const qsizetype chosen = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
        if (chosen >= 0)
            m_filterIndex = static_cast<int>(chosen) + 1;
    }
    return accept(dialog.selectedFiles());
}

TColorDialog::TColorDialog(QObject *owner) : QObject(owner) {}

bool TColorDialog::Execute(QWidget *parent)
{
    const dialogs::Request request{QStringLiteral("TColorDialog"), QString(),
                                   QString::number(m_color), QVariant()};
    if (const std::optional<QVariant> answer = dialogs::ask(request)) {
        if (!answer->isValid() || answer->toString().trimmed().isEmpty())
            return false;
        bool ok = false;
        const TColor color = answer->toInt(&ok);
        if (!ok)
            return false;
        m_color = color;
        return true;
    }

    QColorDialog dialog(toQColor(m_color), parent);
    // The toolkit's own dialog, like the file dialogs: a desktop's native one would
    // need an event loop the programs do not run.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    withoutMinMaxButtons(&dialog);
    // The window whose colour is chosen stays in sight: the dialog is larger than
    // the Preferences window and, centred on it, would hide it whole.
    keepOwnerInSight(&dialog, parent ? parent->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_color = fromQColor(dialog.selectedColor());
    return true;
}

TFontDialog::TFontDialog(QObject *owner)
    : QObject(owner), m_font(QStringLiteral("MS Sans Serif"), 8)
{
}

void TFontDialog::take(const QString &family, int pointSize)
{
    if (m_minFontSize > 0 && pointSize < m_minFontSize)
        pointSize = m_minFontSize;
    if (m_maxFontSize > 0 && pointSize > m_maxFontSize)
        pointSize = m_maxFontSize;
    m_font.setFamily(family);
    if (pointSize > 0)
        m_font.setPointSize(pointSize);
}

bool TFontDialog::Execute(QWidget *parent)
{
    const dialogs::Request request{QStringLiteral("TFontDialog"), QString(),
                                   m_font.family() + QLatin1Char(',') +
                                       QString::number(m_font.pointSize()),
                                   QVariant()};
    if (const std::optional<QVariant> answer = dialogs::ask(request)) {
        const QString text = answer->isValid() ? answer->toString().trimmed() : QString();
        if (text.isEmpty())
            return false;
        const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
        QString family = text;
        int size = m_font.pointSize();
        if (comma >= 0) {
            bool ok = false;
            const int given = text.mid(comma + 1).trimmed().toInt(&ok);
            if (ok) {
                family = text.left(comma).trimmed();
                size = given;
            }
        }
        if (family.isEmpty())
            return false;
        take(family, size);
        return true;
    }

    QFontDialog dialog(m_font, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    withoutMinMaxButtons(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    m_font = chosen;
    take(chosen.family(), chosen.pointSize());
    return true;
}

namespace {

struct ButtonInfo {
    TMsgDlgBtn button;
    const char *caption;
    int result;
};

const ButtonInfo Buttons[] = {
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
};

QString typeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return QGuiApplication::applicationDisplayName();
}

QMessageBox::Icon typeIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int MessageDlg(const QString &text, TMsgDlgType type, const TMsgDlgButtons &buttons)
{
    const QString caption = typeCaption(type);
    const dialogs::Request request{QStringLiteral("MessageBox"), caption, text,
                                   QVariant(static_cast<int>(mrCancel))};
    if (const std::optional<QVariant> answer = dialogs::ask(request))
        return answer->isValid() ? answer->toInt() : static_cast<int>(mrCancel);

    QMessageBox box(typeIcon(type), caption, text, QMessageBox::NoButton);
    withoutMinMaxButtons(&box);
    box.setTextFormat(Qt::PlainText);
    QHash<QAbstractButton *, int> results;
    QHash<int, QPushButton *> made;
    for (const ButtonInfo &info : Buttons) {
        if (!buttons.contains(info.button))
            continue;
        // One role for all keeps the buttons in their fixed order on every desktop.
        QPushButton *button =
            box.addButton(QString::fromLatin1(info.caption), QMessageBox::ActionRole);
        results.insert(button, info.result);
        made.insert(info.button, button);
    }
    // Enter takes Ok, else Yes, else the first button; Escape takes Cancel, else No,
    // else Ok.
    QPushButton *defaultButton = made.value(mbOK, made.value(mbYes));
    for (const ButtonInfo &info : Buttons)
        if (!defaultButton && made.contains(info.button))
            defaultButton = made.value(info.button);
    if (defaultButton)
        box.setDefaultButton(defaultButton);
    if (QPushButton *escape = made.value(mbCancel, made.value(mbNo, made.value(mbOK))))
        box.setEscapeButton(escape);
    box.exec();
    return results.value(box.clickedButton(), mrCancel);
}

void ShowMessage(const QString &text)
{
    MessageDlg(text, mtCustom, {mbOK});
}

} // namespace zelbar
