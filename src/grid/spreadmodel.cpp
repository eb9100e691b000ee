/*
 * Holds the grid's cells as a QAbstractTableModel. Values (and, once any cell gets its own style,
 * styles) sit in flat row-major lists of m_rows × m_cols. Rows and columns are 1-based in the
 * grid's own calls and 0-based in QModelIndex. Each style property resolves from the cell, then
 * its column, then the sheet, guided by mask bits; formats are interned in m_formats and referred
 * to by index, with index 0 as the default. Rows are loaded by bind, or by bindFirst plus a
 * remainder read later in completeFill; most accessors call settle, settleRow or settleEvery
 * first. Changes emit dataChanged through changed(), which only marks them pending while
 * notification is off.
 */
#include "spreadmodel.h"
#include "spreadpalette.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vel::grid {

SpreadModel::SpreadModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Format 0 is the default CellFormat, and formatAt falls back to it for any out-of-range
    // index, so this entry must exist from the start.
    m_formats.append(CellFormat{});
    // m_columns has an entry 0 for the row-header column plus one per grid column, so it is always
    // sized m_cols + 1; width 5 is the row header's.
    m_columns.resize(1);
    m_columns[0].width = 5;
    // There is always at least one header row; setColHeaderRows keeps that.
    m_headerRows.resize(1);
}

SpreadModel::~SpreadModel() = default;

// ---- QAbstractTableModel -------------------------------------------------

int SpreadModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int SpreadModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant SpreadModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // QModelIndex is 0-based; everything below uses 1-based columns and rows.
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const CellFormat f = format(col, row);
        // Check boxes have no display text.
        if (f.type == CellTypeCheckBox)
            return QVariant();
        return cellText(f, *valueAt(col, row));
    }
    case Qt::EditRole:
    case ValueTextRole: {
        const CellFormat f = format(col, row);
        const QVariant &v = *valueAt(col, row);
        // Editors start from the unformatted number; other types from their text.
        return isNumericType(f.type) || role == ValueTextRole ? cellValueText(f, v) : cellText(f, v);
    }
    case Qt::BackgroundRole: return backColor(col, row);
    case Qt::ForegroundRole: return foreColor(col, row);
    case Qt::TextAlignmentRole: {
        Qt::Alignment a;
        switch (hAlign(col, row)) {
        case HAlignRight: a = Qt::AlignRight; break;
        case HAlignCenter: a = Qt::AlignHCenter; break;
        default: a = Qt::AlignLeft; break;
        }
        switch (vAlign(col, row)) {
        case VAlignTop: a |= Qt::AlignTop; break;
        case VAlignBottom: a |= Qt::AlignBottom; break;
        default: a |= Qt::AlignVCenter; break;
        }
        // Returned as an int, the form Qt reads for TextAlignmentRole.
        return int(a);
    }
    case CellTypeRole: return cellType(col, row);
    case LockedRole: return isLocked(col, row);
    case MultiLineRole: return format(col, row).multiLine;
    case PictureRole: {
        const CellExtra *e = cellExtra(col, row);
        return e && !e->picture.isNull() ? QVariant(e->picture) : QVariant();
    }
    default: return QVariant();
    }
}

bool SpreadModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only EditRole writes; locked cells refuse it.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (isLocked(col, row))
        return false;
    const CellFormat f = format(col, row);
    // A string is parsed as typed input and any other variant as a value. An empty result means
    // the format refuses it, and the cell keeps its value.
    const auto parsed =
        value.typeId() == QMetaType::QString ? parseCellInput(f, value.toString()) : parseCellValue(f, value);
    if (!parsed)
        return false;
    QVariant *v = valueRef(col, row);
    // Both texts are taken before writing, so a new raw value that reads and shows the same as the
    // old one emits nothing.
    const QString beforeValue = cellValueText(f, *v);
    const QString beforeText = cellText(f, *v);
    *v = *parsed;
    if (cellValueText(f, *v) == beforeValue && cellText(f, *v) == beforeText)
        return true; // nothing the user could see or read has changed
    emit dataChanged(index, index);
    // cellEdited carries 1-based column and row.
    emit cellEdited(col, row);
    return true;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // Locked cells and the types not listed (check boxes and buttons among them) are never
    // editable.
    if (!isLocked(col, row)) {
        switch (cellType(col, row)) {
        case CellTypeEdit:
        case CellTypeNumber:
        case CellTypeCurrency:
        case CellTypeDate:
        case CellTypeTime:
        case CellTypeComboBox: f |= Qt::ItemIsEditable; break;
        default: break;
        }
    }
    return f;
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return headerText(section + 1, colHeaderRows() - 1);
    const QString t = rowHeaderText(section + 1);
    return t.isEmpty() ? QString::number(section + 1) : t;
}

// ---- size ----------------------------------------------------------------

int SpreadModel::maxRows() const
{
    settle();
    return m_rows;
}

void SpreadModel::setMaxRows(int rows)
{
    // A negative count clamps to 0.
    rows = qMax(0, rows);
    // Rows not read yet are not wanted when the grid keeps no more than it
    // has read; else they come first.
    if (rows <= m_rows)
        dropRest();
    settle();
    if (rows == m_rows)
        return;
    if (rows > m_rows) {
        // The begin/end pair around resizeRows lets views see the added empty rows, or the rows
        // cut off.
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        resizeRows(rows);
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        resizeRows(rows);
        endRemoveRows();
    }
}

void SpreadModel::resizeRows(int rows)
{
    // m_styles and m_rowExtras stay empty until first used; they are resized only when already
    // allocated, which keeps that.
    m_values.resize(qsizetype(rows) * m_cols);
    if (!m_styles.isEmpty())
        m_styles.resize(qsizetype(rows) * m_cols);
    m_rowHeaders.resize(rows);
    if (!m_rowExtras.isEmpty())
        m_rowExtras.resize(rows);
    m_rows = rows;
}

void SpreadModel::rebuildCells(int newCols)
{
    // Restriding is needed because each row's offset depends on the column count. For example,
    // going from 3 to 4 columns moves row 1's first cell from offset 3 to 4.
    m_values = restride(m_values, m_rows, m_cols, newCols);
    if (!m_styles.isEmpty())
        m_styles = restride(m_styles, m_rows, m_cols, newCols);
}

void SpreadModel::setMaxCols(int cols)
{
    settle();
    cols = qMax(0, cols);
    if (cols == m_cols)
        return;
    if (cols > m_cols) {
        beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        rebuildCells(cols);
        // One more entry than columns, for the row-header column.
        m_columns.resize(cols + 1);
        m_cols = cols;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        rebuildCells(cols);
        m_columns.resize(cols + 1);
        m_cols = cols;
        // Spans anchored past the new last column are removed.
        m_headerSpans.removeIf([cols](const Span &s) { return s.col > cols; });
        endRemoveColumns();
    }
    emit columnsChanged();
}

void SpreadModel::insertGridRows(int row, int count)
{
    settle();
    // row may be m_rows + 1, which appends.
    if (count <= 0 || row < 1 || row > m_rows + 1)
        return;
    // For example, row 3 with count 2 becomes view rows 2 to 3.
    beginInsertRows(QModelIndex(), row - 1, row - 2 + count);
    m_values.insert(qsizetype(row - 1) * m_cols, qsizetype(count) * m_cols, QVariant());
    if (!m_styles.isEmpty())
        m_styles.insert(qsizetype(row - 1) * m_cols, qsizetype(count) * m_cols, Style{});
    m_rowHeaders.insert(row - 1, count, QString());
    if (!m_rowExtras.isEmpty())
        m_rowExtras.insert(row - 1, count, RowExtra{});
    m_rows += count;
    endInsertRows();
}

void SpreadModel::removeGridRowSet(QList<int> rows)
{
    settle();
    // Sorting, dropping duplicates and dropping out-of-range rows make the caller's order and
    // repeats irrelevant.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int r) { return r < 1 || r > m_rows; });
    if (rows.isEmpty())
        return;
    // Few runs: remove them from the bottom up, each one an ordinary removal.
    int runs = 1;
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows.at(i) != rows.at(i - 1) + 1)
            ++runs;
    if (runs <= 8) {
        // Runs are removed from the bottom up, so a removal never shifts a run still to go. The
        // example above removes 9 to 10, then 2 to 4.
        qsizetype end = rows.size();
        while (end > 0) {
            qsizetype start = end - 1;
            while (start > 0 && rows.at(start - 1) == rows.at(start) - 1)
                --start;
            removeGridRows(rows.at(start), int(end - start));
            end = start;
        }
        return;
    }
    // Many runs: one reordering that moves the doomed rows to the end (views
    // keep their current cell and selection through it), then one removal of
    // that tail.
    QList<bool> doomed(m_rows, false);
    for (int r : rows)
        doomed[r - 1] = true;
    // order lists the kept rows in their old order, then the doomed ones; newRowOf is its inverse.
    // For example, 4 rows with row 2 doomed give order 0, 2, 3, 1 and newRowOf 0, 3, 1, 2.
    QList<int> newRowOf(m_rows);
    QList<int> order;
    order.reserve(m_rows);
    for (int r = 0; r < m_rows; ++r)
        if (!doomed.at(r))
            order.append(r);
    for (int r = 0; r < m_rows; ++r)
        if (doomed.at(r))
            order.append(r);
    for (int i = 0; i < m_rows; ++i)
        newRowOf[order.at(i)] = i;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Rebuilds a list in the new order with stride entries per row; unallocated (empty) style and
    // extra lists stay empty.
    auto permute = [&](auto &list, qsizetype stride) {
        if (list.isEmpty())
            return;
        std::remove_reference_t<decltype(list)> moved;
        moved.reserve(list.size());
        for (int old : order)
            for (qsizetype c = 0; c < stride; ++c)
                moved.append(std::move(list[qsizetype(old) * stride + c]));
        list = std::move(moved);
    };
    permute(m_values, m_cols);
    permute(m_styles, m_cols);
    permute(m_rowHeaders, 1);
    permute(m_rowExtras, 1);
    // Persistent indexes are moved to the rows' new places, so views keep their current cell and
    // selection.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to.append(index(newRowOf.at(i.row()), i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The doomed rows are now the last rows.size() rows.
    removeGridRows(m_rows - int(rows.size()) + 1, int(rows.size()));
}

void SpreadModel::copyRowValues(int from, int to)
{
    settle();
    if (from < 1 || from > m_rows || to < 1 || to > m_rows || from == to)
        return;
    // Only values are copied; styles, row header text and extras stay with their rows.
    for (int c = 1; c <= m_cols; ++c)
        m_values[offsetOf(c, to)] = m_values.at(offsetOf(c, from));
    changed(1, m_cols, to, to);
}

int SpreadModel::searchCol(int col, int afterRow, int toRow, const QString &text) const
{
    settle();
    if (col < 1 || col > m_cols)
        return -1;
    // A negative toRow, or one past the end, searches to the last row. Rows after afterRow are
    // checked (afterRow 0 starts at row 1), comparing displayed text. The result is -1 when
    // nothing matches or the column is outside the grid.
    const int last = toRow < 0 || toRow > m_rows ? m_rows : toRow;
    for (int r = qMax(1, afterRow + 1); r <= last; ++r)
        if (this->text(col, r) == text)
            return r;
    return -1;
}

void SpreadModel::removeGridRows(int row, int count)
{
    settle();
    if (row < 1 || row > m_rows)
        return;
    // count is clipped to the rows left. For example, row 9 with count 5 in 10 rows removes 2.
    count = qMin(count, m_rows - row + 1);
    if (count <= 0)
        return;
    beginRemoveRows(QModelIndex(), row - 1, row - 2 + count);
    m_values.remove(qsizetype(row - 1) * m_cols, qsizetype(count) * m_cols);
    if (!m_styles.isEmpty())
        m_styles.remove(qsizetype(row - 1) * m_cols, qsizetype(count) * m_cols);
    m_rowHeaders.remove(row - 1, count);
    if (!m_rowExtras.isEmpty())
        m_rowExtras.remove(row - 1, count);
    m_rows -= count;
    endRemoveRows();
}

// ---- addressing helpers --------------------------------------------------

template <typename T>
QList<T> SpreadModel::restride(const QList<T> &from, int rows, int oldCols, int newCols)
{
    // New cells start default-constructed; columns beyond newCols are dropped.
    QList<T> to(qsizetype(rows) * newCols);
    const int keep = qMin(oldCols, newCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < keep; ++c)
            to[qsizetype(r) * newCols + c] = from.at(qsizetype(r) * oldCols + c);
    return to;
}

qsizetype SpreadModel::offsetOf(int col, int row) const
{
    // Any position outside the grid, header row 0 and row-header column 0 included, gives -1; the
    // pointer helpers turn that into nullptr.
    if (col < 1 || col > m_cols || row < 1 || row > m_rows)
        return -1;
    return qsizetype(row - 1) * m_cols + (col - 1);
}

const QVariant *SpreadModel::valueAt(int col, int row) const
{
    const qsizetype i = offsetOf(col, row);
    return i < 0 ? nullptr : &m_values.at(i);
}

QVariant *SpreadModel::valueRef(int col, int row)
{
    const qsizetype i = offsetOf(col, row);
    return i < 0 ? nullptr : &m_values[i];
}

const SpreadModel::Style *SpreadModel::cellStyle(int col, int row) const
{
    const qsizetype i = offsetOf(col, row);
    return i < 0 || m_styles.isEmpty() ? nullptr : &m_styles.at(i);
}

SpreadModel::Style &SpreadModel::cellStyleRef(int col, int row)
{
    if (m_styles.isEmpty())
        m_styles.resize(qsizetype(m_rows) * m_cols);
    // The first write allocates styles for the whole grid. The offset is not checked here, so the
    // cell must lie inside the grid.
    return m_styles[offsetOf(col, row)];
}

void SpreadModel::clearCellBits(int col, quint8 bit)
{
    if (m_styles.isEmpty())
        return;
    // Column -1 clears the bit in every cell.
    if (col == -1) {
        for (Style &s : m_styles)
            s.mask &= ~bit;
        return;
    }
    for (int r = 1; r <= m_rows; ++r)
        m_styles[offsetOf(col, r)].mask &= ~bit;
}

// Turns (from, to) into a 1-based inclusive range inside 1..max. -1 as `from`
// means all; -1 (or less than from) as `to` means just `from`. False when
// nothing of the range lies inside the grid.
bool SpreadModel::normaliseRange(int &from, int &to, int max) const
{
    if (from == -1) {
        from = 1;
        to = max;
    } else {
        // For example, with max 10: (3, -1) gives 3..3, (5, 2) gives 2..5, (8, 20) gives 8..10,
        // and (-1, x) gives 1..10.
        if (to == -1)
            to = from;
        if (to < from)
            std::swap(from, to);
        from = qMax(from, 1);
        to = qMin(to, max);
    }
    return from <= to;
}

void SpreadModel::changed(int col, int col2, int row, int row2)
{
    // While notification is off, the range is not kept: setNotify later reports the whole sheet.
    if (!m_notify) {
        m_pending = true;
        return;
    }
    // An empty grid has no valid indexes to report.
    if (m_rows == 0 || m_cols == 0)
        return;
    if (!normaliseRange(col, col2, m_cols) || !normaliseRange(row, row2, m_rows))
        return;
    emit dataChanged(index(row - 1, col - 1), index(row2 - 1, col2 - 1));
}

void SpreadModel::setNotify(bool on)
{
    if (m_notify == on)
        return;
    m_notify = on;
    // Everything pending is flushed as one dataChanged over the whole grid plus headerChanged.
    if (on && m_pending) {
        m_pending = false;
        if (m_rows > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        emit headerChanged();
    }
}

// ---- values --------------------------------------------------------------

QString SpreadModel::text(int col, int row) const
{
    settleRow(row);
    // Row 0 reads the top header row and column 0 the row header; (0, 0) finds no value and gives
    // an empty string.
    if (row == 0 && col >= 1)
        return headerText(col, 0);
    if (col == 0 && row >= 1)
        return rowHeaderText(row);
    const QVariant *v = valueAt(col, row);
    return v ? cellText(formatRef(col, row), *v) : QString();
}

QString SpreadModel::valueText(int col, int row) const
{
    settleRow(row);
    if (row == 0 || col == 0)
        return text(col, row);
    const QVariant *v = valueAt(col, row);
    return v ? cellValueText(formatRef(col, row), *v) : QString();
}

QVariant SpreadModel::rawValue(int col, int row) const
{
    settleRow(row);
    const QVariant *v = valueAt(col, row);
    return v ? *v : QVariant();
}

bool SpreadModel::setText(int col, int row, const QString &text)
{
    settleEvery(row);
    // Row 0 writes the top header row of one column, or of all columns with -1. Column 0 writes
    // row header texts. (0, 0) writes nothing. Header writes always return true.
    if (row == 0 || col == 0) {
        if (row == 0 && col != 0) {
            int c2 = -1;
            // With c2 at -1, column -1 covers all columns and any other column covers only itself.
            if (!normaliseRange(col, c2, m_cols))
                return true;
            for (int c = col; c <= c2; ++c)
                setHeaderText(c, 0, text);
        } else if (col == 0 && row != 0) {
            int r2 = -1;
            if (!normaliseRange(row, r2, m_rows))
                return true;
            for (int r = row; r <= r2; ++r)
                setRowHeaderText(r, text);
        }
        return true;
    }
    return assignParsed(col, row, [&](const CellFormat &f) { return parseCellInput(f, text); });
}

bool SpreadModel::setValue(int col, int row, const QVariant &value)
{
    settleEvery(row);
    // A header value is written as its text.
    if (row == 0 || col == 0)
        return setText(col, row, variantText(value));
    return assignParsed(col, row, [&](const CellFormat &f) { return parseCellValue(f, value); });
}

// Writes what `parse` makes of each cell's input over a cell, row, column or
// the sheet (-1); a cell whose format refuses the input keeps its value.
template <typename Parse>
bool SpreadModel::assignParsed(int col, int row, Parse parse)
{
    int col2 = -1, row2 = -1;
    if (!normaliseRange(col, col2, m_cols) || !normaliseRange(row, row2, m_rows))
        return true;
    // The result is false when any cell refused its input; the others are still written, and the
    // whole block is reported changed.
    bool all = true;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c) {
            const auto parsed = parse(format(c, r));
            if (parsed)
                *valueRef(c, r) = *parsed;
            else
                all = false;
        }
    changed(col, col2, row, row2);
    return all;
}

// ---- properties ----------------------------------------------------------

template <typename Setter>
void SpreadModel::applyStyle(int col, int col2, int row, int row2, quint8 bit, Setter set)
{
    settleRow(qMax(row, row2));
    const bool allCols = col == -1;
    const bool allRows = row == -1;
    // Setting the whole sheet also clears the bit from every column and cell, so any value set
    // before on a column or cell gives way to the new sheet value.
    if (allCols && allRows) {
        set(m_sheet);
        m_sheet.mask |= bit;
        for (Column &c : m_columns)
            c.style.mask &= ~bit;
        clearCellBits(-1, bit);
        changed(-1, -1, -1, -1);
        return;
    }
    if (!normaliseRange(col, col2, m_cols))
        return;
    // A whole column stores the value on the column and clears it from that column's cells.
    if (allRows) {
        for (int c = col; c <= col2; ++c) {
            set(m_columns[c].style);
            m_columns[c].style.mask |= bit;
            clearCellBits(c, bit);
        }
        changed(col, col2, -1, -1);
        return;
    }
    if (!normaliseRange(row, row2, m_rows))
        return;
    // A block of cells stores the value per cell, allocating m_styles on the first such write.
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c) {
            Style &s = cellStyleRef(c, r);
            set(s);
            s.mask |= bit;
        }
    changed(col, col2, row, row2);
}

void SpreadModel::setBackColor(int col, int col2, int row, int row2, const QColor &color)
{
    // QColor::rgb gives an opaque value, so any alpha is dropped.
    const QRgb rgb = color.rgb();
    applyStyle(col, col2, row, row2, HasBack, [rgb](Style &s) { s.back = rgb; });
}

void SpreadModel::setForeColor(int col, int col2, int row, int row2, const QColor &color)
{
    const QRgb rgb = color.rgb();
    applyStyle(col, col2, row, row2, HasFore, [rgb](Style &s) { s.fore = rgb; });
}

void SpreadModel::setLocked(int col, int col2, int row, int row2, bool locked)
{
    applyStyle(col, col2, row, row2, HasLock, [locked](Style &s) { s.locked = locked; });
}

void SpreadModel::setHAlign(int col, int col2, int row, int row2, int align)
{
    applyStyle(col, col2, row, row2, HasHAlign, [align](Style &s) { s.hAlign = qint8(align); });
}

void SpreadModel::setVAlign(int col, int col2, int row, int row2, int align)
{
    applyStyle(col, col2, row, row2, HasVAlign, [align](Style &s) { s.vAlign = qint8(align); });
}

// The first level with the bit set wins: cell, then column, then sheet. nullptr means the property
// was never set, and callers use their defaults.
const SpreadModel::Style *SpreadModel::resolve(int col, int row, quint8 bit) const
{
    if (const Style *s = cellStyle(col, row); s && (s->mask & bit))
        return s;
    // m_columns is indexed by the 1-based column directly because of its entry 0.
    if (col >= 1 && col <= m_cols && (m_columns.at(col).style.mask & bit))
        return &m_columns.at(col).style;
    if (m_sheet.mask & bit)
        return &m_sheet;
    return nullptr;
}

QColor SpreadModel::backColor(int col, int row) const
{
    const Style *s = resolve(col, row, HasBack);
    return s ? QColor(s->back) : palette::cellBackground();
}

QColor SpreadModel::foreColor(int col, int row) const
{
    const Style *s = resolve(col, row, HasFore);
    return s ? QColor(s->fore) : palette::cellText();
}

bool SpreadModel::isLocked(int col, int row) const
{
    const Style *s = resolve(col, row, HasLock);
    return s ? s->locked : false;
}

int SpreadModel::hAlign(int col, int row) const
{
    if (const Style *s = resolve(col, row, HasHAlign))
        return s->hAlign;
    // Without a set alignment, numbers and currency go right, check boxes and buttons centre, and
    // everything else left.
    switch (cellType(col, row)) {
    case CellTypeNumber:
    case CellTypeCurrency: return HAlignRight;
    case CellTypeCheckBox:
    case CellTypeButton: return HAlignCenter;
    default: return HAlignLeft;
    }
}

int SpreadModel::vAlign(int col, int row) const
{
    const Style *s = resolve(col, row, HasVAlign);
    return s ? int(s->vAlign) : int(VAlignCenter);
}

const CellFormat &SpreadModel::formatAt(qint16 index) const
{
    // An index outside the list gives format 0.
    return m_formats.at(index >= 0 && index < m_formats.size() ? index : 0);
}

// Returns a reference into m_formats, which an append in internFormat may move; format() returns a
// copy.
const CellFormat &SpreadModel::formatRef(int col, int row) const
{
    const Style *s = resolve(col, row, HasFormat);
    return formatAt(s ? s->format : 0);
}

CellFormat SpreadModel::format(int col, int row) const
{
    const Style *s = resolve(col, row, HasFormat);
    return formatAt(s ? s->format : 0);
}

int SpreadModel::internFormat(const CellFormat &format)
{
    // Equal formats share one index, so the list grows only by distinct formats and never shrinks.
    for (qsizetype i = 0; i < m_formats.size(); ++i)
        if (m_formats.at(i) == format)
            return int(i);
    m_formats.append(format);
    return int(m_formats.size() - 1);
}

// A format write changes only the settings `change` touches, wherever a
// format is held inside the block: writing a combo list over the whole sheet
// must not turn every number column back into text.
void SpreadModel::applyFormat(int col, int col2, int row, int row2, const std::function<void(CellFormat &)> &change)
{
    settleRow(qMax(row, row2));
    const bool allCols = col == -1;
    const bool allRows = row == -1;
    // Starts from the format `from` holds (or format 0), applies the change, and stores the
    // interned result on target.
    auto derive = [&](Style &target, const Style *from) {
        CellFormat f = formatAt(from && (from->mask & HasFormat) ? from->format : 0);
        change(f);
        target.format = qint16(internFormat(f));
        target.mask |= HasFormat;
    };
    // Only styles that already hold their own format are rewritten; the others keep inheriting the
    // changed format.
    auto deriveOwn = [&](Style &s) {
        if (s.mask & HasFormat)
            derive(s, &s);
    };
    if (allCols && allRows) {
        derive(m_sheet, &m_sheet);
        for (Column &c : m_columns)
            deriveOwn(c.style);
        for (Style &s : m_styles)
            deriveOwn(s);
        changed(-1, -1, -1, -1);
        return;
    }
    if (!normaliseRange(col, col2, m_cols))
        return;
    if (allRows) {
        for (int c = col; c <= col2; ++c) {
            Style &s = m_columns[c].style;
            // A column without its own format starts from the sheet's; when the sheet has none
            // either, derive starts from format 0.
            derive(s, (s.mask & HasFormat) ? &s : &m_sheet);
            if (!m_styles.isEmpty())
                for (int r = 1; r <= m_rows; ++r)
                    deriveOwn(m_styles[offsetOf(c, r)]);
        }
        changed(col, col2, -1, -1);
        return;
    }
    if (!normaliseRange(row, row2, m_rows))
        return;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c) {
            // The cell starts from the format it shows now, whether its own, its column's or the
            // sheet's, copied before cellStyleRef writes.
            const Style *from = resolve(c, r, HasFormat);
            Style copy = from ? *from : Style{};
            derive(cellStyleRef(c, r), &copy);
        }
    changed(col, col2, row, row2);
}

// ---- columns -------------------------------------------------------------

QString SpreadModel::colId(int col) const { return col >= 1 && col <= m_cols ? m_columns.at(col).id : QString(); }

void SpreadModel::setColId(int col, const QString &id)
{
    if (col >= 1 && col <= m_cols)
        m_columns[col].id = id;
}

// Returns the first column with that id, or -1.
int SpreadModel::colFromId(const QString &id) const
{
    for (int c = 1; c <= m_cols; ++c)
        if (m_columns.at(c).id == id)
            return c;
    return -1;
}

QString SpreadModel::colTag(int col) const { return col >= 1 && col <= m_cols ? m_columns.at(col).tag : QString(); }

void SpreadModel::setColTag(int col, const QString &tag)
{
    if (col >= 1 && col <= m_cols)
        m_columns[col].tag = tag;
}

// Column 0 is allowed here: the row-header column's width.
double SpreadModel::colWidth(int col) const { return col >= 0 && col <= m_cols ? m_columns.at(col).width : 0; }

void SpreadModel::setColWidth(int col, double units)
{
    // Negative widths clamp to 0. Column -1 sets every grid column but not column 0.
    units = qMax(0.0, units);
    if (col == -1) {
        for (int c = 1; c <= m_cols; ++c)
            m_columns[c].width = units;
    } else if (col >= 0 && col <= m_cols) {
        m_columns[col].width = units;
    } else {
        return;
    }
    emit columnsChanged();
}

bool SpreadModel::colHidden(int col) const { return col >= 1 && col <= m_cols && m_columns.at(col).hidden; }

void SpreadModel::setColHidden(int col, bool hidden)
{
    if (col == -1) {
        for (int c = 1; c <= m_cols; ++c)
            m_columns[c].hidden = hidden;
    } else if (col >= 1 && col <= m_cols) {
        m_columns[col].hidden = hidden;
    } else {
        return;
    }
    emit columnsChanged();
}

// ---- headers -------------------------------------------------------------

void SpreadModel::setColHeaderRows(int rows)
{
    // At least one header row.
    rows = qMax(1, rows);
    if (rows == colHeaderRows())
        return;
    m_headerRows.resize(rows);
    // Spans starting at or below the new count are dropped and the rest are clipped. For example,
    // going from 3 rows to 2, a span at row 1 over 2 rows keeps 1 row.
    m_headerSpans.removeIf([rows](const Span &s) { return s.row >= rows; });
    for (Span &s : m_headerSpans)
        s.rows = qMin(s.rows, rows - s.row);
    emit headerChanged();
}

QString SpreadModel::headerText(int col, int headerRow) const
{
    if (col < 1 || col > m_cols)
        return QString();
    // value() gives an empty string for a header row the column has no text for; the list grows
    // only in setHeaderText.
    return m_columns.at(col).headers.value(headerRow);
}

void SpreadModel::setHeaderText(int col, int headerRow, const QString &text)
{
    if (col < 1 || col > m_cols || headerRow < 0 || headerRow >= colHeaderRows())
        return;
    QStringList &h = m_columns[col].headers;
    if (h.size() <= headerRow)
        h.resize(headerRow + 1);
    h[headerRow] = text;
    // While notification is off, the change is only marked pending.
    if (m_notify) {
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        emit headerChanged();
    } else {
        m_pending = true;
    }
}

// A header row outside the list gives a default-constructed style.
SpreadModel::HeaderRowStyle SpreadModel::headerRowStyle(int headerRow) const { return m_headerRows.value(headerRow); }

void SpreadModel::setHeaderRowStyle(int headerRow, const HeaderRowStyle &style)
{
    if (headerRow < 0 || headerRow >= colHeaderRows())
        return;
    m_headerRows[headerRow] = style;
    emit headerChanged();
}

void SpreadModel::addHeaderSpan(int col, int headerRow, int cols, int rows)
{
    if (col < 1 || col > m_cols || headerRow < 0 || headerRow >= colHeaderRows())
        return;
    // The span is clamped to the grid. For example, column 5 over 10 columns in an 8-column grid
    // covers 4.
    cols = qBound(1, cols, m_cols - col + 1);
    rows = qBound(1, rows, colHeaderRows() - headerRow);
    // A new span replaces any span it overlaps, as merging again does.
    const Span span{col, headerRow, cols, rows};
    // Two spans overlap when they share columns and also share header rows.
    m_headerSpans.removeIf([&span](const Span &s) {
        return s.col < span.col + span.cols && span.col < s.col + s.cols && s.row < span.row + span.rows
            && span.row < s.row + s.rows;
    });
    // A 1 × 1 span is not stored, so merging a single cell only removes the spans that overlapped
    // it.
    if (cols > 1 || rows > 1)
        m_headerSpans.append(span);
    emit headerChanged();
}

const SpreadModel::Span *SpreadModel::headerSpanAt(int col, int headerRow) const
{
    // Returns the first span holding the cell; added spans never overlap, since each addition
    // removes those it overlaps.
    for (const Span &s : m_headerSpans)
        if (s.contains(col, headerRow))
            return &s;
    return nullptr;
}

QString SpreadModel::rowHeaderText(int row) const
{
    settleRow(row);
    return row >= 1 && row <= m_rows ? m_rowHeaders.at(row - 1) : QString();
}

void SpreadModel::setRowHeaderText(int row, const QString &text)
{
    settleRow(row);
    if (row < 1 || row > m_rows)
        return;
    m_rowHeaders[row - 1] = text;
    if (m_notify)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        m_pending = true;
}

void SpreadModel::setRowHeaderStyle(const HeaderRowStyle &style)
{
    m_rowHeaderStyle = style;
    emit headerChanged();
}

// ---- notes, pictures, formulas, merge modes -------------------------------

SpreadModel::RowExtra *SpreadModel::rowExtraRef(int row)
{
    if (row < 1 || row > m_rows)
        return nullptr;
    // The first extra written allocates one RowExtra per row.
    if (m_rowExtras.isEmpty())
        m_rowExtras.resize(m_rows);
    return &m_rowExtras[row - 1];
}

const SpreadModel::CellExtra *SpreadModel::cellExtra(int col, int row) const
{
    if (row < 1 || row > m_rows || m_rowExtras.isEmpty())
        return nullptr;
    // Keyed by the 1-based column.
    const auto &cells = m_rowExtras.at(row - 1).cells;
    const auto it = cells.constFind(col);
    return it == cells.cend() ? nullptr : &it.value();
}

QString SpreadModel::cellNote(int col, int row) const
{
    settleRow(row);
    const CellExtra *e = cellExtra(col, row);
    return e ? e->note : QString();
}

void SpreadModel::setCellNote(int col, int row, const QString &note)
{
    settleRow(row);
    if (col < 1 || col > m_cols)
        return;
    // A row outside the grid gives nullptr, and the note is dropped.
    if (RowExtra *e = rowExtraRef(row))
        e->cells[col].note = note;
}

QImage SpreadModel::cellPicture(int col, int row) const
{
    settleRow(row);
    const CellExtra *e = cellExtra(col, row);
    return e ? e->picture : QImage();
}

void SpreadModel::setCellPicture(int col, int row, const QImage &picture)
{
    settleRow(row);
    if (col < 1 || col > m_cols)
        return;
    if (RowExtra *e = rowExtraRef(row)) {
        e->cells[col].picture = picture;
        // Only a picture change is reported, since data() shows pictures through PictureRole;
        // notes and formulas do not appear in data().
        changed(col, col, row, row);
    }
}

QString SpreadModel::cellFormula(int col, int row) const
{
    settleRow(row);
    const CellExtra *e = cellExtra(col, row);
    return e ? e->formula : QString();
}

void SpreadModel::setCellFormula(int col, int row, const QString &formula)
{
    settleRow(row);
    if (col < 1 || col > m_cols)
        return;
    if (RowExtra *e = rowExtraRef(row))
        e->cells[col].formula = formula;
}

int SpreadModel::rowMerge(int row) const
{
    settleRow(row);
    // 0 when no row extras were ever written.
    return row >= 1 && row <= m_rows && !m_rowExtras.isEmpty() ? m_rowExtras.at(row - 1).merge : 0;
}

void SpreadModel::setRowMerge(int row, int mode)
{
    settleRow(row);
    // The mode is clamped to 0..2.
    if (RowExtra *e = rowExtraRef(row))
        e->merge = qint8(qBound(0, mode, 2));
}

int SpreadModel::colMerge(int col) const { return col >= 1 && col <= m_cols ? m_columns.at(col).merge : 0; }

void SpreadModel::setColMerge(int col, int mode)
{
    if (col >= 1 && col <= m_cols)
        m_columns[col].merge = qint8(qBound(0, mode, 2));
}

bool SpreadModel::colDataFill(int col) const { return col >= 1 && col <= m_cols && m_columns.at(col).dataFill; }

void SpreadModel::setColDataFill(int col, bool on)
{
    if (col >= 1 && col <= m_cols)
        m_columns[col].dataFill = on;
}

// ---- fill and sort -------------------------------------------------------

void SpreadModel::dropRest()
{
    // The failure callback goes too, so it can no longer be called for the dropped read.
    m_rest.reset(); // the open read goes unread
    m_restFailed = nullptr;
}

void SpreadModel::bind(const vel::db::ResultSet &rs)
{
    dropRest();
    beginResetModel();
    const int rows = rs.rowCount();
    const int stride = rs.columnCount();
    // The rows replaced before (if the grid was not painted since) go now.
    m_replacedValues = std::exchange(m_values, QList<QVariant>());
    // With the same column count the list is shared. Otherwise fields are copied row by row: for
    // example, 5 result columns into a 3-column grid take cells r*5 + 0..2, and grid columns past
    // the result's stay empty.
    if (stride == m_cols) {
        m_values = rs.cells; // shared with the result set: the fill copies nothing
    } else {
        const int fields = qMin(stride, m_cols);
        QList<QVariant> values(qsizetype(rows) * m_cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < fields; ++c)
                values[qsizetype(r) * m_cols + c] = rs.cells.at(qsizetype(r) * stride + c);
        m_values = std::move(values);
    }
    // Cell styles, row header texts, extras and the sort column are reset; column settings such as
    // widths, formats and captions stay.
    m_styles.clear();
    m_rowHeaders = QStringList();
    m_rowHeaders.resize(rows);
    m_rowExtras.clear();
    m_rows = rows;
    m_sortColumn = -1;
    // The reset covers everything that was pending.
    m_pending = false;
    endResetModel();
    // Runs after the reset: dataFilled for each row of every column marked dataFill.
    emitDataFilled();
}

void SpreadModel::bindFirst(const vel::db::ResultSet &first, std::unique_ptr<vel::db::RowStream> rest,
                            std::function<void(const vel::db::DbError &)> failed)
{
    bind(first);
    m_rest = std::move(rest);
    m_restFailed = std::move(failed);
    // The remainder's rows are laid out with the first set's column count.
    m_restColumns = first.columnCount();
}

void SpreadModel::completeFill()
{
    // The stream and callback are taken out of the members first, so the remainder is read at most
    // once.
    std::unique_ptr<vel::db::RowStream> rest = std::move(m_rest);
    const std::function<void(const vel::db::DbError &)> failed = std::exchange(m_restFailed, nullptr);
    if (!rest)
        return;
    vel::db::ResultSet tail;
    vel::db::DbError err;
    const bool read = rest->readRest(tail, err);
    rest.reset();
    const int stride = m_restColumns;
    // For example, 300 cells at 6 per row make 50 rows.
    const int rows = stride > 0 ? int(tail.cells.size() / stride) : 0;
    if (rows > 0) {
        const int first = m_rows + 1;
        const int total = m_rows + rows;
        beginInsertRows(QModelIndex(), m_rows, total - 1);
        if (stride == m_cols) {
            // The cells are appended first; resizeRows then grows row header texts and any
            // allocated extras, and leaves m_values at its size.
            m_values.append(std::move(tail.cells));
            resizeRows(total);
        } else {
            // Otherwise the rows are grown empty first, then the shared fields are copied in.
            resizeRows(total);
            const int fields = qMin(stride, m_cols);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < fields; ++c)
                    m_values[qsizetype(first - 1 + r) * m_cols + c] = tail.cells.at(qsizetype(r) * stride + c);
        }
        endInsertRows();
        // dataFilled only for the new rows.
        emitDataFilled(first);
        emit fillContinued(first, total);
    }
    // A read failure is reported after the rows read so far are inserted, and also when none were.
    if (!read && failed)
        failed(err);
}

void SpreadModel::emitDataFilled(int fromRow)
{
    for (int c = 1; c <= m_cols; ++c)
        if (m_columns.at(c).dataFill)
            for (int r = fromRow; r <= m_rows; ++r)
                emit dataFilled(c, r);
}

void SpreadModel::sortByColumn(int col, Qt::SortOrder order)
{
    settle();
    if (col < 1 || col > m_cols)
        return;
    m_sortColumn = col;
    m_sortOrder = order;
    // With fewer than two rows, only the sort mark changes.
    if (m_rows < 2) {
        emit headerChanged();
        return;
    }
    // Whether the sort is numeric follows the column's format (row -1 finds no cell style, so the
    // column's or sheet's format counts).
    const bool numeric = isNumericType(format(col, -1).type);
    struct Key {
        bool empty;
        double number;
        QString text;
    };
    QList<Key> keys(m_rows);
    for (int r = 1; r <= m_rows; ++r) {
        const CellFormat f = format(col, r);
        const QString v = cellValueText(f, *valueAt(col, r));
        Key &k = keys[r - 1];
        k.empty = v.isEmpty();
        // A number is kept only when the column is numeric and the value parses; otherwise the
        // displayed text is kept for comparison.
        const auto n = numeric ? parseNumber(v) : std::nullopt;
        k.number = n ? *n : 0;
        if (!n)
            k.text = cellText(f, *valueAt(col, r));
    }
    QList<int> orderOf(m_rows);
    std::iota(orderOf.begin(), orderOf.end(), 0);
    // Descending swaps the arguments rather than reversing the result, so rows with equal keys
    // keep their old order either way. Empty cells come first ascending and last descending.
    std::stable_sort(orderOf.begin(), orderOf.end(), [&](int a, int b) {
        const Key &x = keys.at(order == Qt::AscendingOrder ? a : b);
        const Key &y = keys.at(order == Qt::AscendingOrder ? b : a);
        if (x.empty != y.empty)
            return x.empty;
        // Two numbers compare numerically. A number against unparsed text compares its empty text,
        // so numbers come before text when ascending.
        if (numeric && x.text.isEmpty() && y.text.isEmpty())
            return x.number < y.number;
        // QString's operator< compares by character code, so case matters.
        return x.text < y.text;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<QVariant> values;
    values.reserve(m_values.size());
    QList<Style> styles;
    styles.reserve(m_styles.size());
    QStringList headers;
    headers.reserve(m_rows);
    QList<RowExtra> extras;
    extras.reserve(m_rowExtras.size());
    // The inverse of orderOf, used to move persistent indexes.
    QList<int> newRowOf(m_rows);
    for (int i = 0; i < m_rows; ++i) {
        const int old = orderOf.at(i);
        newRowOf[old] = i;
        for (int c = 0; c < m_cols; ++c) {
            values.append(m_values.at(qsizetype(old) * m_cols + c));
            if (!m_styles.isEmpty())
                styles.append(m_styles.at(qsizetype(old) * m_cols + c));
        }
        headers.append(m_rowHeaders.at(old));
        if (!m_rowExtras.isEmpty())
            extras.append(m_rowExtras.at(old));
    }
    m_values = std::move(values);
    m_styles = std::move(styles);
    m_rowHeaders = std::move(headers);
    m_rowExtras = std::move(extras);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to.append(index(newRowOf.at(i.row()), i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // headerChanged lets the header repaint the sort mark.
    emit headerChanged();
}

} // namespace vel::grid
