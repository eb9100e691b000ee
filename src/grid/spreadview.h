#pragma once
// The spreadsheet grid control every screen places for its lists (`ss`,
// `ss2`, ...): a table view over a SpreadModel, built for a touch panel.
//
// Cells are addressed by (column, row), both from 1; column 0 is the row
// header, row 0 the column header; -1 means all. Column-header rows are
// addressed as -1000 (first), -999 (second), ... where a header row is meant.
//
// Touch: rows as tall as the screens ask (35 or 40 px), scroll bars 40 px
// wide, kinetic scrolling by dragging the cells (a finger arrives as the left
// mouse button), a touch on a cell makes it the active cell.
//
// Events, as signals: a touched cell (cellClicked, also for header touches
// with row or column 0), a value changed by the user (cellChanged), a pressed
// button or check-box cell (buttonClicked), a double touch
// (cellDoubleClicked) and key presses with Windows key codes (keyDown).

#include "cellformat.h"

#include "db/engine.h"

#include <QHash>
#include <QTableView>

#include <functional>
#include <memory>

namespace vel::grid {

class SpreadModel;
class SpreadColumnHeader;
class SpreadRowHeader;
class SpreadDelegate;

class SpreadView : public QTableView {
    Q_OBJECT
    // The factor the form's resizer scaled this grid by (1 at design size):
    // row heights, header rows and column units follow it, fonts come scaled.
    Q_PROPERTY(double displayScale READ displayScale WRITE setDisplayScale)
public:
    explicit SpreadView(QWidget *parent = nullptr);
    ~SpreadView() override;

    SpreadModel *spreadModel() const { return m_model; }
    SpreadColumnHeader *columnHeader() const { return m_colHeader; }

    // Size.
    int maxRows() const;
    void setMaxRows(int rows);
    int maxCols() const;
    void setMaxCols(int cols);

    // Contents (see SpreadModel for the meaning of text and value).
    QString text(int col, int row) const;
    bool setText(int col, int row, const QString &text);
    QString value(int col, int row) const;
    bool setValue(int col, int row, const QVariant &value);
    int cellType(int col, int row) const;
    bool isLocked(int col, int row) const;

    // Columns.
    QString colId(int col) const;
    void setColId(int col, const QString &id);
    // The first column whose ID equals `id`; -1 when there is none.
    int colFromId(const QString &id) const;
    double colWidth(int col) const;          // column-width units
    void setColWidth(int col, double units); // col 0: the row-header column; -1: all
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // Pixels of one column-width unit: the width of a digit in the sheet font.
    double columnUnitPixels() const;

    double displayScale() const { return m_scale; }
    void setDisplayScale(double scale);

    // Rows. Heights are given at design size; a row is shown at that height
    // scaled, and never shorter than a finger (vel::ui::fingerPixels).
    int defaultRowHeight() const { return m_rowHeight; }
    int rowHeight(int row) const;           // as shown
    void setRowHeight(int row, int pixels); // -1: every row, also rows added later
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    // Column-header rows and merged cells.
    int colHeaderRows() const;
    void setColHeaderRows(int rows);
    // Header row index (0-based) of an address: -1000 + n gives n, 0 gives 0;
    // -1 when the address is not a header row of this grid.
    int headerRowOf(int rowAddress) const;
    void setHeaderRowStyle(int headerRow, double fontSize, bool bold, int heightPixels);
    // Merges a rectangle into one displayed cell: on header rows (row given
    // as a header address) or on data rows.
    void addCellSpan(int col, int row, int cols, int rows);

    // Sheet font (name "arial" as the house style asks, with fallbacks that
    // carry Korean glyphs).
    void setSheetFont(double pointSize, bool bold);

    // Painting: off while bulk work runs, one repaint when it is back on.
    bool reDraw() const { return m_redraw; }
    void setReDraw(bool on);

    // Replaces all rows with the rows of a query result (field n into column
    // n); types, header texts and widths stay as set up.
    void bind(const vel::db::ResultSet &rs);
    // The first rows of a query now, its other rows once they are painted
    // (see SpreadModel::bindFirst).
    void bindFirst(const vel::db::ResultSet &first, std::unique_ptr<vel::db::RowStream> rest,
                   std::function<void(const vel::db::DbError &)> failed);
    // The rows read so far: maxRows() reads the rest of a fill first.
    int loadedRows() const;
    // Whether the grid has data row `row`; the rest of a fill is read only
    // for a row after the rows read.
    bool hasRow(int row) const;

    // The active cell: the one last touched or set. With no cell made active
    // yet (or after a refill) it is the first row and column while the grid
    // has rows; 0 when it has none.
    int activeCol() const;
    int activeRow() const;
    void setActiveCell(int col, int row);
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // A touch on a text cell (CellTypeEdit, unlocked) opens its editor with
    // the on-screen keyboard; off by default, for grids whose touched cells
    // open keypads or pickers of their own.
    void setTouchOpensTextEditor(bool on) { m_touchOpensTextEditor = on; }
    // Ends the editing of a cell, keeping what was typed: a touch on a
    // button that takes no focus (a dialog's 저장) leaves the cell editor
    // open, and what stands in it would not reach the grid.
    void finishEditing();

    // 0 normal (cell editing), 1 read only, 2 row mode (the active row is
    // highlighted), 3 single row, 4 multiple rows, 5 extended rows.
    int operationMode() const { return m_operationMode; }
    void setOperationMode(int mode);
    // Touching a column header sorts by that column.
    bool sortOnHeaderClick() const { return m_sortOnHeaderClick; }
    void setSortOnHeaderClick(bool on) { m_sortOnHeaderClick = on; }
    // The column that takes the frame's spare width (a long text column such
    // as a product name); 0, or a hidden column: the last shown one.
    void setStretchColumn(int col);
    int stretchColumn() const { return m_stretchColumn; }
    bool userColumnResize() const { return m_userResize; }
    void setUserColumnResize(bool on);
    // Typing into a cell replaces its text (on) or appends (off).
    bool editModeReplace() const { return m_editReplace; }
    void setEditModeReplace(bool on) { m_editReplace = on; }

    // The area a cell occupies in viewport coordinates (for tests and for
    // screens that pop up something at a cell).
    QRect cellRect(int col, int row) const;

    // The Windows key code of a key event (46 for Delete, 13 for Enter, ...)
    // and the shift state (1 Shift, 2 Ctrl, 4 Alt).
    static int keyCodeOf(const QKeyEvent *event);
    static int shiftStateOf(const QKeyEvent *event);

    using QTableView::edit;

signals:
    void cellClicked(int col, int row);
    void cellChanged(int col, int row);
    void buttonClicked(int col, int row, bool pressed);
    void cellDoubleClicked(int col, int row);
    void keyDown(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyColumns();
    // The stretch column (else the last shown one) takes what the others
    // leave of the frame (never less than its own width), so the grid has no
    // empty strip on the right and no sideways scroll bar while the columns
    // fit.
    void fillFrame();
    // Column settings changed: applied at once, or once when painting comes
    // back on (a layout of many columns then lays out the header once).
    void requestColumns();
    void afterReset();
    void onClicked(const QModelIndex &index);
    void onHeaderClicked(int logical);
    int firstVisibleColumn() const;
    void applyFontMetrics();

    SpreadModel *m_model = nullptr;
    SpreadColumnHeader *m_colHeader = nullptr;
    SpreadRowHeader *m_rowHeader = nullptr;
    SpreadDelegate *m_delegate = nullptr;
    int shownRowHeight(int designPixels) const;

    int m_rowHeight = 35;
    QHash<int, int> m_rowDesignHeights; // rows given their own height (0-based)
    double m_scale = 1.0;
    int m_operationMode = 0;
    bool m_sortOnHeaderClick = false;
    bool m_userResize = true;
    bool m_touchOpensTextEditor = false;
    bool m_editReplace = true;
    bool m_redraw = true;
    bool m_columnsPending = false;
    bool m_applyingColumns = false;
    int m_stretchColumn = 0;
};

} // namespace vel::grid
