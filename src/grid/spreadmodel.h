#pragma once
// The store behind a grid: cell values and properties, column settings,
// column-header rows with merged captions and row-header texts.
//
// Addressing follows the grid's own convention: data rows and columns count
// from 1; column 0 is the row-header column and row 0 the column-header row;
// -1 means "all" (all rows, all columns, or with both the whole sheet).
// Column-header rows are numbered from 0 here (the first header row is 0).
//
// Properties resolve cell -> column -> sheet: a write to a larger area clears
// what smaller areas inside it held, so the latest write always wins, as on a
// spreadsheet. Row-wide writes are spread over the row's cells. The settings
// of a cell format (type, decimals, combo list, ...) are separate properties
// too: a format write changes only the settings it names, in every format held
// inside the block.
//
// The model's own indexes are the data area only (model row = grid row - 1).

#include "cellformat.h"

#include "db/engine.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>

namespace vel::grid {

class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Extra roles the delegate reads.
    enum Role {
        CellTypeRole = Qt::UserRole + 1,
        LockedRole,
        ValueTextRole,
        MultiLineRole,
        PictureRole,
    };

    explicit SpreadModel(QObject *parent = nullptr);
    ~SpreadModel() override;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edits from the user (editors, check-box touches): EditRole only.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Size. Growing adds empty rows or columns at the end, shrinking drops them.
    // The rows of the grid: every row of a fill (see bindFirst); rowCount()
    // gives the rows read so far.
    int maxRows() const;
    int maxCols() const { return m_cols; }
    void setMaxRows(int rows);
    void setMaxCols(int cols);
    // Inserts `count` empty rows before `row` (1..maxRows+1), or removes them.
    void insertGridRows(int row, int count);
    void removeGridRows(int row, int count);
    // Removes the given rows (1-based, any order) in one pass: however many
    // rows go, the data moves once and views hear one row removal.
    void removeGridRowSet(QList<int> rows);
    // Copies the stored values of row `from` into row `to` (columns 1..max);
    // properties and the row-header text stay.
    void copyRowValues(int from, int to);

    // Column search: the first row after `afterRow`, up to `toRow` (-1: the
    // last row), whose cell text equals `text` exactly (empty text finds an
    // empty cell); -1 when there is none.
    int searchCol(int col, int afterRow, int toRow, const QString &text) const;

    // Cell contents. Reads outside the data area give empty text. Writes with
    // -1 reach every row and/or column; writes outside the grid are ignored.
    QString text(int col, int row) const;
    QString valueText(int col, int row) const;
    QVariant rawValue(int col, int row) const;
    // False when the cell's type cannot read the text (nothing changes then).
    bool setText(int col, int row, const QString &text);
    bool setValue(int col, int row, const QVariant &value);

    // Properties; blocks run col..col2 x row..row2, -1 as above.
    void setBackColor(int col, int col2, int row, int row2, const QColor &color);
    void setForeColor(int col, int col2, int row, int row2, const QColor &color);
    void setLocked(int col, int col2, int row, int row2, bool locked);
    void setHAlign(int col, int col2, int row, int row2, int align);
    void setVAlign(int col, int col2, int row, int row2, int align);
    // Changes the cell format (type and its settings) of a block.
    template <typename Change>
    void changeFormat(int col, int col2, int row, int row2, Change change)
    {
        applyFormat(col, col2, row, row2, [&](CellFormat &f) { change(f); });
    }
    void setCellType(int col, int col2, int row, int row2, int type)
    {
        changeFormat(col, col2, row, row2, [type](CellFormat &f) { f.type = type; });
    }

    QColor backColor(int col, int row) const;
    QColor foreColor(int col, int row) const;
    bool isLocked(int col, int row) const;
    int hAlign(int col, int row) const;
    int vAlign(int col, int row) const;
    CellFormat format(int col, int row) const;
    // True once any cell holds a property of its own (else every cell of a
    // column looks as its column does).
    bool hasCellStyles() const { return !m_styles.isEmpty(); }
    // The same without a copy; valid until the next format write.
    const CellFormat &formatRef(int col, int row) const;
    int cellType(int col, int row) const { return format(col, row).type; }

    // Columns (1..maxCols; 0 is the row-header column for width).
    QString colId(int col) const;
    void setColId(int col, const QString &id);
    // The first column whose ID equals `id` exactly; -1 when none does.
    int colFromId(const QString &id) const;
    QString colTag(int col) const;
    void setColTag(int col, const QString &tag);
    double colWidth(int col) const; // column-width units
    void setColWidth(int col, double units);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);

    // Column-header rows (0-based) and row headers.
    int colHeaderRows() const { return int(m_headerRows.size()); }
    void setColHeaderRows(int rows);
    QString headerText(int col, int headerRow) const;
    void setHeaderText(int col, int headerRow, const QString &text);
    struct HeaderRowStyle {
        int height = -1;      // pixels; -1: follows the sheet
        double fontSize = -1; // points; -1: the sheet's font
        int bold = -1;        // -1: the sheet's font
    };
    HeaderRowStyle headerRowStyle(int headerRow) const;
    void setHeaderRowStyle(int headerRow, const HeaderRowStyle &style);
    struct Span {
        int col = 0, row = 0, cols = 1, rows = 1; // header spans: row is the header row (0-based)
        bool contains(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
    };
    void addHeaderSpan(int col, int headerRow, int cols, int rows);
    const QList<Span> &headerSpans() const { return m_headerSpans; }
    // The span covering a header cell, or nullptr.
    const Span *headerSpanAt(int col, int headerRow) const;
    QString rowHeaderText(int row) const;
    void setRowHeaderText(int row, const QString &text);
    // The row-header column's font (size -1 / bold -1: the sheet's).
    HeaderRowStyle rowHeaderStyle() const { return m_rowHeaderStyle; }
    void setRowHeaderStyle(const HeaderRowStyle &style);

    // Per cell: a note, a picture (drawn stretched over the cell) and a
    // formula text (kept, not evaluated). Rows move them along when rows are
    // inserted, removed or sorted; a fill drops them.
    QString cellNote(int col, int row) const;
    void setCellNote(int col, int row, const QString &note);
    QImage cellPicture(int col, int row) const;
    void setCellPicture(int col, int row, const QImage &picture);
    QString cellFormula(int col, int row) const;
    void setCellFormula(int col, int row, const QString &formula);
    // Merge modes of a row and of a column: 0 none, 1 always, 2 restricted.
    int rowMerge(int row) const;
    void setRowMerge(int row, int mode);
    int colMerge(int col) const;
    void setColMerge(int col, int mode);
    // Whether a fill announces the column's cells through dataFilled.
    bool colDataFill(int col) const;
    void setColDataFill(int col, bool on);

    // Replaces every row with the rows of `rs`: field n into column n (fields
    // beyond the column count are left out). One reset, no formatting.
    void bind(const vel::db::ResultSet &rs);
    // The same with the first rows of a query whose other rows `rest` reads.
    // They are read by completeFill (the view asks for it once it has
    // painted the first rows) or before anything that needs them: the row
    // count, a row not read yet, a change of rows or columns. Rows read so
    // far are read, styled and shown meanwhile as any others. `failed` hears
    // of a read that broke off (the rows before it stay).
    void bindFirst(const vel::db::ResultSet &first, std::unique_ptr<vel::db::RowStream> rest,
                   std::function<void(const vel::db::DbError &)> failed);
    bool fillPending() const { return m_rest != nullptr; }
    void completeFill();
    // The rows a fill replaced are kept until the grid has painted the new
    // ones (the view lets them go after its next paint): freeing a list of
    // tens of thousands of rows, cell by cell, is work the operator need not
    // wait for before the answer shows.
    bool holdsReplacedRows() const { return !m_replacedValues.isEmpty(); }
    void releaseReplacedRows() { m_replacedValues = QList<QVariant>(); }

    // Physically reorders the data rows by one column (stable).
    void sortByColumn(int col, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // While off, cell changes are collected and announced once when it is
    // switched on again (rows and columns added or removed are always announced).
    void setNotify(bool on);
    bool notifying() const { return m_notify; }

signals:
    // A user edit changed a cell's value (grid coordinates).
    void cellEdited(int col, int row);
    // Column IDs, widths, hidden flags or header texts changed.
    void columnsChanged();
    void headerChanged();
    // A fill wrote a cell of a column whose data-fill flag is on.
    void dataFilled(int col, int row);
    // The rest of a fill (bindFirst) arrived as rows firstRow..lastRow.
    void fillContinued(int firstRow, int lastRow);

private:
    enum : quint8 { HasBack = 1, HasFore = 2, HasLock = 4, HasHAlign = 8, HasVAlign = 16, HasFormat = 32 };
    struct Style {
        QRgb back = 0, fore = 0;
        qint16 format = -1;
        quint8 mask = 0;
        bool locked = false;
        qint8 hAlign = 0, vAlign = 0;
    };
    struct Column {
        QString id, tag;
        double width = 8.43;
        bool hidden = false;
        bool dataFill = false;
        qint8 merge = 0;
        Style style;
        QStringList headers; // one text per header row
    };

    template <typename Setter>
    void applyStyle(int col, int col2, int row, int row2, quint8 bit, Setter set);
    void applyFormat(int col, int col2, int row, int row2, const std::function<void(CellFormat &)> &change);
    const Style *resolve(int col, int row, quint8 bit) const;
    int internFormat(const CellFormat &format);
    const CellFormat &formatAt(qint16 index) const;
    qsizetype offsetOf(int col, int row) const; // -1 outside the data area
    const QVariant *valueAt(int col, int row) const;
    QVariant *valueRef(int col, int row);
    const Style *cellStyle(int col, int row) const; // nullptr when the cell has no style of its own
    Style &cellStyleRef(int col, int row);
    void clearCellBits(int col, quint8 bit); // col -1: every column
    bool normaliseRange(int &from, int &to, int max) const;
    template <typename Parse>
    bool assignParsed(int col, int row, Parse parse);
    void changed(int col, int col2, int row, int row2);
    void rebuildCells(int newCols);
    // Makes the row-sized stores `rows` rows long (views hear of it from the caller).
    void resizeRows(int rows);
    template <typename T>
    static QList<T> restride(const QList<T> &from, int rows, int oldCols, int newCols);

    int m_rows = 0;
    int m_cols = 0;
    // Values and per-cell styles, m_rows * m_cols each, row-major. The values
    // of a fill are the result set's own list (shared, not copied); styles are
    // allocated on the first write of a cell's own property.
    QList<QVariant> m_values;
    QList<QVariant> m_replacedValues; // see releaseReplacedRows
    QList<Style> m_styles;
    QList<Column> m_columns; // index 0 unused (row-header column keeps only its width)
    Style m_sheet;
    QList<CellFormat> m_formats; // interned; index 0 is the default edit format
    QList<HeaderRowStyle> m_headerRows;
    QList<Span> m_headerSpans;
    QStringList m_rowHeaders; // index row - 1; empty text shows the row number
    struct CellExtra {
        QString note, formula;
        QImage picture;
    };
    struct RowExtra {
        QHash<int, CellExtra> cells; // by column
        qint8 merge = 0;
    };
    // index row - 1; empty until a note, picture, formula or merge mode is set.
    QList<RowExtra> m_rowExtras;
    RowExtra *rowExtraRef(int row);
    const CellExtra *cellExtra(int col, int row) const;
    void emitDataFilled(int fromRow = 1);
    // The rest of a fill is read before what needs every row (settle), a row
    // after the rows read (settleRow) or, for value writes, -1 too (settleEvery).
    void settle() const
    {
        if (m_rest)
            const_cast<SpreadModel *>(this)->completeFill();
    }
    void settleRow(int row) const
    {
        if (m_rest && row > m_rows)
            settle();
    }
    void settleEvery(int row) const
    {
        if (m_rest && (row < 0 || row > m_rows))
            settle();
    }
    void dropRest();
    std::unique_ptr<vel::db::RowStream> m_rest;
    std::function<void(const vel::db::DbError &)> m_restFailed;
    int m_restColumns = 0;
    HeaderRowStyle m_rowHeaderStyle;
    bool m_notify = true;
    bool m_pending = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace vel::grid
