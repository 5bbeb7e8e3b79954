// TFnpListBox: the rows, columns, selection and painting of the list box.
#include "widgets/FnpListBox.h"

#include "platform/LocalFiles.h"
#include "platform/text/LocalText.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

namespace zelbar {

// Keeps each row as a compact RowItem and paints it through ColumnDelegate, which splits the row's
// text at TAB characters into the defined columns. Every read of a row goes through rowText, and
// all comparisons (sorting, the binary search of sortedPlace, IndexOf) are case-insensitive
// through compareRows. Drags carry the selected rows' texts as NUL-ended byte runs under
// RowsMimeType; acceptsDrag decides what dragEnterEvent, dragMoveEvent and dropEvent take. The
// mouse and key handlers compare the current row and the selection before and after the base
// handling to decide when OnClick runs.
const QString TFnpListBox::RowsMimeType = QStringLiteral("application/x-zelbar-list-rows");

namespace {

// Draws a row as its columns, each field clipped to its column.
class ColumnDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the list; its palette, font, columns and item height are read at
    // every paint, so changes show at the next repaint.
    explicit ColumnDelegate(TFnpListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The delegate fills the selection itself with the list's Highlight colour instead of
        // leaving it to the style, so the colours follow the palette that applyColors sets.
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = m_list->palette();
        if (selected)
            painter->fillRect(option.rect, palette.color(QPalette::Highlight));
        painter->setFont(m_list->font());
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString text = index.data(Qt::DisplayRole).toString();
        const auto &columns = m_list->Columns();
        if (columns.empty()) {
            // Without columns only the first TAB field is drawn, with two pixels of space at each
            // side.
            painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              TFnpListBox::ColumnText(text, 0));
        } else {
            // Cells lie side by side from the row's left edge: with widths 100 and 50 the first
            // covers x 0 to 99 and the second 100 to 149; a row "a\tb\tc" shown in these two
            // columns draws a and b, and c not at all.
            int left = option.rect.left();
            for (std::size_t column = 0; column < columns.size(); ++column) {
                const QRect cell(left, option.rect.top(), columns[column].Width, option.rect.height());
                // Saving and restoring keeps one cell's clip from cutting off the next cell or the
                // focus frame.
                painter->save();
                painter->setClipRect(cell);
                painter->drawText(cell.adjusted(2, 0, -2, 0),
                                  Qt::AlignVCenter | columns[column].Alignment,
                                  TFnpListBox::ColumnText(text, static_cast<int>(column)));
                painter->restore();
                left += columns[column].Width;
            }
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Every row is as wide as the viewport and ItemHeight tall; with uniform item sizes the
        // view measures this once.
        return {m_list->viewport()->width(), m_list->ItemHeight()};
    }

private:
    TFnpListBox *m_list;
};

int compareRows(const QString &a, const QString &b)
{
    // Case-insensitive, so IndexOf("abc") finds a row "ABC" and sorting puts "b" and "B" side by
    // side.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// One row of the list, its text held in as few bytes as it losslessly fits: one byte a
// character when every character is Latin-1 (paths and URLs mostly are), else the
// UTF-16 code units as they are; and the text once when the row is a text, a TAB and
// the same text again (a stream row shows its URL). The toolkit's own item keeps its
// text in a list of role values, in UTF-16: a playlist of 577,000 stream rows cost
// 599 bytes a row that way, against 408 for the same texts in a plain list of strings.
class RowItem final : public QListWidgetItem {
public:
    // The UserType tag is how rowText tells a RowItem from any other item.
    explicit RowItem(const QString &text) : QListWidgetItem(nullptr, UserType) { store(text); }

    QVariant data(int role) const override
    {
        // The text is rebuilt from the stored bytes at each read; every role but display and edit
        // keeps the base storage.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row();
        return QListWidgetItem::data(role);
    }

    void setData(int role, const QVariant &value) override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            QListWidgetItem::setData(role, value);
            return;
        }
        const QString changed = value.toString();
        // Setting the same text again changes nothing and emits no signal.
        if (changed == row())
            return;
        store(changed);
        if (QListWidget *list = listWidget()) {
            QAbstractItemModel *model = list->model();
            const QModelIndex at = model->index(list->row(this), 0);
            // The text is kept outside the base storage, so the model is told of the change
            // itself; without this the view would not repaint the row.
            Q_EMIT model->dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
        }
    }

    QListWidgetItem *clone() const override { return new RowItem(*this); }

    QString row() const
    {
        // Wide rows hold two bytes for each UTF-16 unit: 6 bytes give 3 characters.
        const QString half = m_wide ? QString(reinterpret_cast<const QChar *>(m_bytes.constData()), m_bytes.size() / 2)
                                    : QString::fromLatin1(m_bytes);
        return m_twice ? half + QLatin1Char('\t') + half : half;
    }

private:
    void store(const QString &text)
    {
        const qsizetype half = text.size() / 2;
        // Only an odd length whose middle character is a TAB between two equal halves counts:
        // "ab\tab" (size 5, half 2) stores "ab" once, while "a\tb" is kept whole.
        m_twice = text.size() % 2 == 1 && text.at(half) == QLatin1Char('\t')
                  && QStringView(text).first(half) == QStringView(text).sliced(half + 1);
        const QStringView kept = m_twice ? QStringView(text).first(half) : QStringView(text);
        // One character above 0xFF makes the whole text wide.
        m_wide = std::any_of(kept.begin(), kept.end(), [](QChar c) { return c.unicode() > 0xFF; });
        m_bytes = m_wide ? QByteArray(reinterpret_cast<const char *>(kept.utf16()), kept.size() * 2)
                         : kept.toLatin1();
    }

    QByteArray m_bytes;
    bool m_wide = false;
    bool m_twice = false;
};

QString rowText(const QListWidgetItem *item)
{
    // Items not made as RowItem, such as ones added through the base QListWidget calls, fall back
    // to their own text.
    return item->type() == QListWidgetItem::UserType ? static_cast<const RowItem *>(item)->row() : item->text();
}

} // namespace

QStringList TFnpListBox::DraggedRows(const QMimeData *mime)
{
    // The rows travel as UTF-8 texts each ended by a NUL, a character that no row
    // holds; data from elsewhere is read the same way and can do no more than give
    // odd rows.
    QStringList rows;
    if (!mime || !mime->hasFormat(RowsMimeType))
        return rows;
    const QByteArray bytes = mime->data(RowsMimeType);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\0', start);
        // A last run with no NUL after it still makes a row; bytes "a\0b\0" give "a" and "b", and
        // a single "\0" gives one empty row.
        if (end < 0)
            end = bytes.size();
        rows << fromLocalBytes(QByteArrayView(bytes.constData() + start, end - start));
        start = end + 1;
    }
    return rows;
}

QMimeData *TFnpListBox::RowsMime(const QStringList &rows)
{
    QByteArray bytes;
    for (const QString &row : rows)
        bytes += toLocalBytes(row) + '\0';
    auto *mime = new QMimeData;
    mime->setData(RowsMimeType, bytes);
    return mime;
}

TFnpListBox::TFnpListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new ColumnDelegate(this));
    // With uniform sizes the view takes the height from the delegate's hint alone, which is why
    // setItemHeight must lay the items out again.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The drag-and-drop mode lets drops in, while drags from the list stay off until
    // setDragEnabled(true).
    setDragEnabled(false);
    // Rows are always as wide as the viewport, so no horizontal scrolling is needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyColors();
}

QString TFnpListBox::Item(int index) const
{
    const QListWidgetItem *row = item(index);
    return row ? rowText(row) : QString();
}

void TFnpListBox::setItem(int index, const QString &text)
{
    // setText goes through RowItem::setData; the row keeps its place even when Sorted is on.
    if (QListWidgetItem *row = item(index))
        row->setText(text);
}

QStringList TFnpListBox::Items() const
{
    QStringList rows;
    rows.reserve(count());
    for (int i = 0; i < count(); ++i)
        rows << rowText(item(i));
    return rows;
}

void TFnpListBox::setItems(QStringList rows)
{
    clear();
    if (m_sorted)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const QString &a, const QString &b) { return compareRows(a, b) < 0; });
    // Each text goes as soon as its row holds it, so that a list handed over whole
    // is not held twice while the rows are made.
    for (QString &row : rows) {
        addItem(new RowItem(row));
        row = QString();
    }
}

int TFnpListBox::sortedPlace(const QString &text) const
{
    // After the last row that does not sort after the new one, so equal rows keep
    // the order in which they came.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (compareRows(rowText(item(middle)), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int TFnpListBox::Add(const QString &text)
{
    const int index = m_sorted ? sortedPlace(text) : count();
    insertItem(index, new RowItem(text));
    return index;
}

void TFnpListBox::Insert(int index, const QString &text)
{
    // The index is clamped (-5 gives 0, anything past the end appends), and Sorted is not kept
    // here.
    insertItem(std::clamp(index, 0, count()), new RowItem(text));
}

void TFnpListBox::Delete(int index)
{
    // An index out of range takes nothing, and deleting a null pointer does nothing.
    delete takeItem(index);
}

void TFnpListBox::Clear()
{
    clear();
}

// The texts and selection states are swapped while the items stay where they are, so the current
// row does not move.
void TFnpListBox::Exchange(int first, int second)
{
    QListWidgetItem *a = item(first);
    QListWidgetItem *b = item(second);
    if (!a || !b || first == second)
        return;
    const QString text = rowText(a);
    const bool selected = a->isSelected();
    a->setText(rowText(b));
    a->setSelected(b->isSelected());
    b->setText(text);
    b->setSelected(selected);
}

int TFnpListBox::IndexOf(const QString &text) const
{
    for (int i = 0; i < count(); ++i)
        if (compareRows(rowText(item(i)), text) == 0)
            return i;
    return -1;
}

bool TFnpListBox::MultiSelect() const
{
    // Any mode other than single selection counts as multiple.
    return selectionMode() != QAbstractItemView::SingleSelection;
}

void TFnpListBox::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}

bool TFnpListBox::Selected(int index) const
{
    const QListWidgetItem *row = item(index);
    return row && row->isSelected();
}

void TFnpListBox::setSelected(int index, bool selected)
{
    if (index < 0 || index >= count())
        return;
    const QModelIndex model = indexFromItem(item(index));
    if (selected) {
        // In single selection ClearAndSelect drops the row selected before.
        selectionModel()->setCurrentIndex(model, MultiSelect() ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->select(model, QItemSelectionModel::Deselect);
    }
}

int TFnpListBox::SelCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

std::vector<int> TFnpListBox::SelectedRows() const
{
    std::vector<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    rows.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex &index : selected)
        rows.push_back(index.row());
    // The selection model lists rows in the order in which they were selected, so they are sorted
    // here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFnpListBox::SelectAll()
{
    selectAll();
}

void TFnpListBox::UnselectAll()
{
    clearSelection();
}

void TFnpListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        // NoUpdate moves only the focus mark and leaves the selection as it is; an index out of
        // range leaves no current row.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(indexFromItem(item(index)), QItemSelectionModel::NoUpdate);
}

void TFnpListBox::setSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    if (!sorted || count() < 2)
        return;
    // setItems clears the list first, so no row stays selected.
    setItems(Items()); // sorts; the selection goes with the old order
}

void TFnpListBox::AddColumn(int width, Qt::Alignment alignment)
{
    m_columns.push_back({width, alignment});
    // The delegate reads the columns when it paints, so a repaint is enough to show the change.
    viewport()->update();
}

void TFnpListBox::DeleteColumn(int index)
{
    if (index >= 0 && index < static_cast<int>(m_columns.size()))
        m_columns.erase(m_columns.begin() + index);
    viewport()->update();
}

void TFnpListBox::ClearColumns()
{
    m_columns.clear();
    viewport()->update();
}

QString TFnpListBox::ColumnText(const QString &row, int column)
{
    // A column past the last field gives an empty text: "x\ty" shows "y" in column 1 and nothing
    // in column 2.
    return row.section(QLatin1Char('\t'), column, column);
}

void TFnpListBox::setItemHeight(int pixels)
{
    // Heights below one pixel are raised to one.
    m_itemHeight = std::max(1, pixels);
    // The uniform size is measured again only after the delegate's hint changes.
    doItemsLayout();
}

void TFnpListBox::setColor(TColor color)
{
    m_color = color;
    applyColors();
}

void TFnpListBox::setFontColor(TColor color)
{
    m_fontColor = color;
    applyColors();
}

void TFnpListBox::applyColors()
{
    QPalette colors = palette();
    // Base and Window share the background colour; the delegate draws its text in the Text colour.
    colors.setColor(QPalette::Base, toQColor(m_color));
    colors.setColor(QPalette::Window, toQColor(m_color));
    colors.setColor(QPalette::Text, toQColor(m_fontColor));
    setPalette(colors);
    viewport()->update();
}

void TFnpListBox::MoveSelectedTo(int target)
{
    target = std::clamp(target, 0, count());
    QStringList moving;
    int before = target;
    // Going from the end keeps the lower indices valid while rows are taken out; each removed row
    // above the target moves the place back by one. With rows 0 to 4, rows 1 and 3 selected and
    // target 4, before goes to 2, which is the place of old row 4 among the three rows left.
    for (int i = count() - 1; i >= 0; --i) {
        if (!item(i)->isSelected())
            continue;
        moving.prepend(rowText(item(i)));
        delete takeItem(i);
        if (i < target)
            --before;
    }
    for (int i = 0; i < moving.size(); ++i) {
        // The moved rows are made again as new items and are selected as they go in.
        insertItem(before + i, new RowItem(moving[i]));
        item(before + i)->setSelected(true);
    }
    if (!moving.isEmpty())
        selectionModel()->setCurrentIndex(indexFromItem(item(before)), QItemSelectionModel::NoUpdate);
}

void TFnpListBox::mousePressEvent(QMouseEvent *event)
{
    const int before = currentRow();
    const int selectedBefore = SelCount();
    QListWidget::mousePressEvent(event);
    // A press on a row always counts as a click; a press on empty space counts only when it
    // changed the current row or the number of selected rows.
    if (itemAt(event->position().toPoint()) || before != currentRow() || selectedBefore != SelCount())
        fire(OnClick);
}

void TFnpListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    // Only a double click with the left button fires OnDblClick.
    if (event->button() == Qt::LeftButton)
        fire(OnDblClick);
}

void TFnpListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    const QModelIndexList selectedBefore = selectionModel()->selectedRows();
    // OnKeyDown runs before the list handles the key, so its handler sees the rows as they were.
    fire(OnKeyDown, event->key(), event->modifiers());
    QListWidget::keyPressEvent(event);
    if (before != currentRow() || selectedBefore != selectionModel()->selectedRows())
        fire(OnClick);
}

void TFnpListBox::keyReleaseEvent(QKeyEvent *event)
{
    QListWidget::keyReleaseEvent(event);
    // Auto-repeat releases are passed over, while every repeated press still reaches OnKeyDown.
    if (!event->isAutoRepeat())
        fire(OnKeyUp, event->key(), event->modifiers());
}

void TFnpListBox::startDrag(Qt::DropActions)
{
    QStringList rows;
    // Rows go into the drag in list order, not in the order in which they were selected.
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            rows << rowText(item(i));
    if (rows.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(RowsMime(rows));
    // The actions the view offers are ignored; the drag allows moving and copying and defaults to
    // moving.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool TFnpListBox::acceptsDrag(const QMimeData *mime, QObject *source) const
{
    if (mime->hasFormat(RowsMimeType))
        return source == this && m_rearrange;
    // Dropped URLs are taken only when a handler for them is set.
    return mime->hasUrls() && static_cast<bool>(OnDropFiles);
}

void TFnpListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFnpListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFnpListBox::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!acceptsDrag(mime, event->source())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (mime->hasFormat(RowsMimeType)) {
        const QListWidgetItem *under = itemAt(event->position().toPoint());
        // row(under) is the row's place before the selected rows are taken out; MoveSelectedTo
        // makes up for those above it.
        MoveSelectedTo(under ? row(under) : count());
        return;
    }
    const QStringList paths = localFilesOf(mime->urls());
    // The handler runs only when the drop gives at least one path.
    if (!paths.isEmpty())
        fire(OnDropFiles, paths);
}

} // namespace zelbar
