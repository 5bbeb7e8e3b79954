#pragma once
// TFnpListBox: a list box of text rows split into columns at TAB characters, used for
// the playlist (one visible column: the display name of "name TAB path") and the
// statistics (name, count and a hidden path column).
//
// Rows: every row is one text; column i shows the i-th TAB-separated field of it in
// the column's width and alignment. With no column defined the first field fills the
// row. With Sorted on the rows are kept in case-insensitive order of their whole
// text: turning it on sorts them once and Add puts each new row at its place;
// turning it off lets Add append at the end again.
//
// Selection: several rows may be selected (MultiSelect); the current row (ItemIndex,
// the focus mark) is separate from the selection. Selecting a row by code also makes
// it the current row. OnClick runs after every change of the selection or of the
// current row by the mouse or the keys (never for changes made by code); OnDblClick
// on a double click, OnKeyDown and OnKeyUp for keys pressed in the list.
//
// Drags: with setDragEnabled(true) a drag of the selected rows starts from the list; it
// carries the rows' texts under RowsMimeType (read them with DraggedRows), so any
// control of the program can accept it and know its source. With Rearrange on, rows
// dropped back on their own list move before the row under the pointer (at the end
// below the last row). Files dragged from a file manager are handed to OnDropFiles
// as local paths in the order of the drop; without the handler they are refused.
#include "widgets/ControlEvents.h"

#include <QListWidget>
#include <QStringList>
#include <vector>

class QMimeData;

namespace zelbar {

struct TFnpColumn {
    int Width = 100;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

class TFnpListBox : public QListWidget {
    Q_OBJECT
public:
    static const QString RowsMimeType;
    // The row texts that a drag from a list carries, or nothing for any other drag.
    static QStringList DraggedRows(const QMimeData *mime);
    // The data a drag of these rows carries (the caller owns it).
    static QMimeData *RowsMime(const QStringList &rows);

    explicit TFnpListBox(QWidget *parent = nullptr);

    // Rows.
    int Count() const { return count(); }
    QString Item(int index) const;
    void setItem(int index, const QString &text);
    QStringList Items() const;
    // Replaces every row; faster than many Adds. A list moved in is let go text by
    // text as the rows are made.
    void setItems(QStringList rows);
    int Add(const QString &text);           // the index the row got
    void Insert(int index, const QString &text);
    void Delete(int index);
    void Clear();
    void Exchange(int first, int second);
    int IndexOf(const QString &text) const;

    // Selection and the current row.
    bool MultiSelect() const;
    void setMultiSelect(bool multi);
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;
    // The selected rows in ascending order; costs what the selection holds, not the
    // length of the list.
    std::vector<int> SelectedRows() const;
    void SelectAll();
    void UnselectAll();
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index);

    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);

    // Columns.
    const std::vector<TFnpColumn> &Columns() const { return m_columns; }
    void AddColumn(int width, Qt::Alignment alignment = Qt::AlignLeft);
    void DeleteColumn(int index);
    void ClearColumns();
    // The text that column `column` shows of a row.
    static QString ColumnText(const QString &row, int column);

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int pixels);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

    bool Rearrange() const { return m_rearrange; }
    void setRearrange(bool rearrange) { m_rearrange = rearrange; }

    // Moves the selected rows before row `target` (Count() for the end), keeping their
    // order; they stay selected. The drop of a rearranging drag does this.
    void MoveSelectedTo(int target);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    std::function<void(const QStringList &paths)> OnDropFiles;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int sortedPlace(const QString &text) const;
    void applyColors();
    bool acceptsDrag(const QMimeData *mime, QObject *source) const;

    std::vector<TFnpColumn> m_columns;
    bool m_sorted = false;
    bool m_rearrange = false;
    int m_itemHeight = 16;
    TColor m_color = cl::Window;
    TColor m_fontColor = cl::WindowText;
};

} // namespace zelbar
