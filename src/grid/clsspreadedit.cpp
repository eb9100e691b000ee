// clsSpread: row editing with state markers, key and duplicate checks, lock,
// colour and blink helpers, the unbound fill and the one-line setters.

#include "clsspread.h"
#include "paintpause.h"
#include "spreadmodel.h"
#include "spreadpalette.h"
#include "spreadselection.h"
#include "spreadview.h"

#include "common/apptitle.h"
#include "common/busycursor.h"
#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"

#include <QDebug>
#include <QTimer>

using vel::grid::PaintPause;
using vel::grid::SpreadModel;
using vel::grid::SpreadView;
namespace pal = vel::grid::palette;

// Every marker check in this file is an exact comparison against the row-header text, so changing
// one of these four values changes which rows count as new, changed or to delete.
const QString clsSpread::kMarkNew = QStringLiteral("☞");
const QString clsSpread::kMarkNewData = QStringLiteral("▶");
const QString clsSpread::kMarkChanged = QStringLiteral("√");
const QString clsSpread::kMarkDelete = QStringLiteral("X");

namespace {

// These are the column tags set through SetColType's cell tag. OneAddRow, SetLock and CheckPKField
// compare them exactly, so a tag such as "pk" or " PK" is not treated as a key.
const QString kTagKey = QStringLiteral("PK");
const QString kTagNotNull = QStringLiteral("NU");

// Red is the blink background in blinkTick's first phase; grey is the band colour ShadedRow
// paints.
QColor red() { return QColor(255, 0, 0); }
QColor grey() { return QColor(224, 224, 224); }

// Both new markers count as new. A new row is therefore removed rather than unmarked by CancelRow,
// and it is never marked for deletion by DeleteChk.
bool isNewMark(const QString &m) { return m == clsSpread::kMarkNew || m == clsSpread::kMarkNewData; }

// A key as the database compares it: letter case and trailing blanks do not
// count (the plant's collation is case-insensitive, and both engines pad
// the shorter text with blanks before comparing).
QStringView keyOf(const QString &text)
{
    // Only trailing spaces are dropped, so "AB  " gives "AB" while " AB" keeps its leading blank.
    // The result is a view into `text`, so the caller's string must outlive it.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(text).left(n);
}

// The sizes are compared first, so "ab" never matches "abc". The comparison itself ignores case,
// so "Ab" equals "aB".
bool sameKey(QStringView a, QStringView b) { return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0; }

void duplicateBox(int row)
{
    // The number shown is the other row that holds the same key, not the row being checked.
    vel::gfMsgBox(QString::number(row) + QStringLiteral(" 행에 중복된 값이 있습니다."), vel::MsgButtons::Ok,
                  vel::MsgIcon::Critical, QStringLiteral("입력오류"));
}

} // namespace

// Returns false both when no grid is attached (attached() reports that) and when hasRow rejects
// the row. The warning logs the current valid range 1..maxRows.
bool clsSpread::rowInGrid(int row, const char *operation) const
{
    if (!attached(operation))
        return false;
    if (cSPR->hasRow(row))
        return true;
    qWarning().nospace() << "clsSpread::" << operation << ": row " << row << " is outside 1.." << cSPR->maxRows()
                         << "; nothing done";
    return false;
}

// ---- row editing ---------------------------------------------------------

void clsSpread::InsertRow()
{
    if (!attached("InsertRow"))
        return;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    // The new row goes below the active row. For example, active row 4 inserts at row 5. On an
    // empty grid it goes in at row 1.
    const int row = v->maxRows() > 0 ? v->activeRow() + 1 : 1;
    m->insertGridRows(row, 1);
    m->setRowHeaderText(row, kMarkNew);
    int target = 0;
    // The target is the first column that is both visible and unlocked in the new row.
    // isColumnHidden takes a zero-based index, hence c - 1.
    for (int c = 1; c <= v->maxCols() && target == 0; ++c)
        if (!v->isColumnHidden(c - 1) && !m->isLocked(c, row))
            target = c;
    // When every visible column is locked, the first visible column is only activated, with no
    // editor opened. When all columns are hidden, no cell is activated.
    if (target == 0) {
        for (int c = 1; c <= v->maxCols() && target == 0; ++c)
            if (!v->isColumnHidden(c - 1))
                target = c;
        if (target > 0)
            v->setActiveCell(target, row);
        return;
    }
    v->setActiveCell(target, row);
    // The editor opens only in operation mode 0. The model index is zero-based on both axes.
    if (v->operationMode() == 0)
        v->edit(m->index(row - 1, target - 1));
}

int clsSpread::OneAddRow(int argRow)
{
    if (!attached("OneAddRow"))
        return 0;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    // Row maxRows + 1 is still accepted and inserted at that position. For example, with 10 rows
    // argRow 11 inserts a marked row, while 12 is refused and returns 10.
    if (argRow > v->maxRows() + 1) {
        qWarning().nospace() << "clsSpread::OneAddRow: row " << argRow << " is beyond the row after the last ("
                             << v->maxRows() + 1 << "); nothing added";
        return v->maxRows();
    }
    PaintPause pause(v);
    int row = argRow;
    if (argRow > 0) {
        m->insertGridRows(argRow, 1);
        m->setRowHeaderText(argRow, kMarkNew);
    } else {
        row = v->maxRows() + 1;
        m->setMaxRows(row);
    }
    // The new row's key and not-null cells are the ones to fill in.
    for (int c = 1; c <= v->maxCols(); ++c) {
        const QString tag = m->colTag(c);
        if (tag != kTagKey && tag != kTagNotNull)
            continue;
        // Key cells get the plain cell background and not-null cells the editable colour. Both are
        // unlocked. Cells with any other tag keep their format.
        m->setBackColor(c, c, row, row, tag == kTagKey ? pal::cellBackground() : pal::editableCell());
        m->setForeColor(c, c, row, row, pal::cellText());
        m->setLocked(c, c, row, row, false);
    }
    // This is the count after the change, so 10 rows become 11.
    return v->maxRows();
}

bool clsSpread::CopyRow(int argRow, int argBlankCol)
{
    // Checking argRow <= 0 first returns false for row 0 or a negative row without rowInGrid's
    // warning.
    if (argRow <= 0 || !rowInGrid(argRow, "CopyRow"))
        return false;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    // The copy goes in below the source row, so argRow still points at the original when
    // copyRowValues reads it.
    const int copy = argRow + 1;
    m->insertGridRows(copy, 1);
    m->setRowHeaderText(copy, kMarkNewData);
    m->copyRowValues(argRow, copy);
    // A blank column outside 1..maxCols is ignored, and the copy keeps every value.
    if (argBlankCol > 0 && argBlankCol <= v->maxCols())
        m->setValue(argBlankCol, copy, QVariant());

    // firstShown is also false when the grid has no columns. In that case activeCol stays 1.
    const bool firstShown = v->maxCols() >= 1 && !v->isColumnHidden(0);
    int activeCol = 1;
    if (!firstShown)
        for (int c = 2; c <= v->maxCols(); ++c)
            if (!v->isColumnHidden(c - 1)) {
                activeCol = c;
                break;
            }
    v->setActiveCell(activeCol, copy);
    v->setEditModeReplace(true);
    // The editor is opened only when the model flags the copy's first cell editable, so a locked
    // first column gets the active cell but no editor.
    if (firstShown && v->operationMode() == 0 && (m->flags(m->index(copy - 1, 0)) & Qt::ItemIsEditable))
        v->edit(m->index(copy - 1, 0));
    return true;
}

bool clsSpread::KeyUpdateChk(int argKeyAscii, int argRow, QWidget *argForm)
{
    Q_UNUSED(argForm);
    if (!attached("KeyUpdateChk"))
        return false;
    // A key code of 0 skips both filters. For example, key 13 returns false and leaves the marker
    // untouched, while key 0 on an empty grid still goes on to rowInGrid.
    if (argKeyAscii != 0 && (argKeyAscii == 13 || cSPR->maxRows() == 0))
        return false;
    if (!rowInGrid(argRow, "KeyUpdateChk"))
        return false;
    SpreadModel *m = cSPR->spreadModel();
    const QString mark = m->rowHeaderText(argRow);
    // Any marker that is not a new one, including the delete marker, becomes the changed marker.
    if (isNewMark(mark))
        m->setRowHeaderText(argRow, kMarkNewData);
    else
        m->setRowHeaderText(argRow, kMarkChanged);
    return true;
}

void clsSpread::CancelRow()
{
    if (!attached("CancelRow"))
        return;
    const vel::grid::SelectedBlock b = vel::grid::selectedBlock(cSPR);
    // Selections of whole columns, and selections that do not start on a data row, are ignored.
    if (b.wholeColumns() || b.row < 1)
        return;
    SpreadModel *m = cSPR->spreadModel();
    // Rows are visited from the bottom up so that removing row r does not shift rows still to be
    // visited. The lower bound is capped at maxRows.
    for (int r = qMin(b.row2, cSPR->maxRows()); r >= b.row; --r) {
        if (isNewMark(m->rowHeaderText(r)))
            m->removeGridRows(r, 1);
        else
            m->setRowHeaderText(r, QString());
    }
}

void clsSpread::DeleteChk()
{
    if (!attached("DeleteChk"))
        return;
    const vel::grid::SelectedBlock b = vel::grid::selectedBlock(cSPR);
    if (b.wholeColumns() || b.row < 1)
        return;
    SpreadModel *m = cSPR->spreadModel();
    bool newRows = false;
    // Rows are visited top down because nothing is removed here. New rows keep their marker and
    // only trigger the message below.
    for (int r = b.row; r <= qMin(b.row2, cSPR->maxRows()); ++r) {
        if (isNewMark(m->rowHeaderText(r)))
            newRows = true;
        else
            m->setRowHeaderText(r, kMarkDelete);
    }
    if (newRows) {
        vel::gfMsgBox(QStringLiteral("입력한 데이타는 행취소 버턴을 누르세요."), vel::MsgButtons::Ok,
                      vel::MsgIcon::None, vel::appTitle());
        // Focus goes back to the grid after the message box closes.
        cSPR->setFocus();
    }
}

int clsSpread::DeleteRow(int argRow)
{
    if (!rowInGrid(argRow, "DeleteRow"))
        return 0;
    // No marker is checked, so a loaded row is removed just like a new one.
    cSPR->spreadModel()->removeGridRows(argRow, 1);
    return 1;
}

int clsSpread::UnchkDelRow(const QString &argValue, int argColNo)
{
    if (!attached("UnchkDelRow"))
        return 0;
    SpreadView *v = cSPR;
    if (argColNo < 1 || argColNo > v->maxCols()) {
        qWarning().nospace() << "clsSpread::UnchkDelRow: column " << argColNo << " is outside 1.." << v->maxCols();
        return 0;
    }
    SpreadModel *m = v->spreadModel();
    QList<int> rows;
    // Matching rows are collected first and then removed in one call, so row numbers do not shift
    // during the scan. The comparison is exact and case-sensitive, unlike DuplicateChk.
    for (int r = 1; r <= v->maxRows(); ++r)
        if (m->valueText(argColNo, r) == argValue)
            rows.append(r);
    if (rows.isEmpty())
        return 0;
    PaintPause pause(v);
    m->removeGridRowSet(rows);
    return int(rows.size());
}

bool clsSpread::EditChk() const
{
    if (!attached("EditChk"))
        return false;
    const SpreadModel *m = cSPR->spreadModel();
    for (int r = 1; r <= m->maxRows(); ++r) {
        const QString mark = m->rowHeaderText(r);
        // A blank new row does not count here. A grid whose only marked row is an untouched new
        // row reports no pending edits.
        if (mark == kMarkNewData || mark == kMarkDelete || mark == kMarkChanged)
            return true;
    }
    return false;
}

bool clsSpread::InsertChk() const
{
    if (!attached("InsertChk"))
        return false;
    const SpreadModel *m = cSPR->spreadModel();
    for (int r = 1; r <= m->maxRows(); ++r)
        if (isNewMark(m->rowHeaderText(r)))
            return true;
    return false;
}

int clsSpread::FindInsertRow() const
{
    // A blank new row is preferred over a new row with data. Unlike FindRow's 0, the result is -1
    // when neither exists.
    const int blank = FindRow(kMarkNew);
    if (blank > 0)
        return blank;
    const int data = FindRow(kMarkNewData);
    return data > 0 ? data : -1;
}

int clsSpread::FindRow(const QString &argStr) const
{
    if (!attached("FindRow"))
        return 0;
    const SpreadModel *m = cSPR->spreadModel();
    // Returns the first exact match from the top, so FindRow(QString()) gives the first unmarked
    // row.
    for (int r = 1; r <= m->maxRows(); ++r)
        if (m->rowHeaderText(r) == argStr)
            return r;
    return 0;
}

int clsSpread::FindRcount(const QString &argStr) const
{
    if (!attached("FindRcount"))
        return 0;
    const SpreadModel *m = cSPR->spreadModel();
    int n = 0;
    for (int r = 1; r <= m->maxRows(); ++r)
        if (m->rowHeaderText(r) == argStr)
            ++n;
    return n;
}

int clsSpread::CheckPKField(int argRow) const
{
    if (!rowInGrid(argRow, "CheckPKField"))
        return 0;
    const SpreadModel *m = cSPR->spreadModel();
    for (int c = 1; c <= m->maxCols(); ++c)
        if (m->colTag(c) == kTagKey && m->text(c, argRow).trimmed().isEmpty())
            return c;
    return 0;
}

bool clsSpread::DuplicateChk(const QString &argColID, int argRow)
{
    const int col = columnOf(argColID, "DuplicateChk");
    if (col < 1 || !rowInGrid(argRow, "DuplicateChk"))
        return false;
    const SpreadModel *m = cSPR->spreadModel();
    // The text is held in a local so the view from keyOf stays valid for the whole loop.
    const QString text = m->text(col, argRow);
    const QStringView key = keyOf(text);
    // Every other row is compared, including rows marked for deletion, and the first match wins.
    for (int r = 1; r <= m->maxRows(); ++r) {
        if (r != argRow && sameKey(keyOf(m->text(col, r)), key)) {
            duplicateBox(r);
            return true;
        }
    }
    return false;
}

bool clsSpread::DuplicateChk2(const QString &argColID, const QString &argColID2, int argRow)
{
    const int col = columnOf(argColID, "DuplicateChk2");
    const int col2 = columnOf(argColID2, "DuplicateChk2");
    if (col < 1 || col2 < 1 || !rowInGrid(argRow, "DuplicateChk2"))
        return false;
    const SpreadModel *m = cSPR->spreadModel();
    const QString text = m->text(col, argRow);
    const QString text2 = m->text(col2, argRow);
    const QStringView key = keyOf(text), key2 = keyOf(text2);
    for (int r = 1; r <= m->maxRows(); ++r) {
        // Both columns must match in the same row. For example, row 3 holding ("A", "1") and row 7
        // holding ("a ", "1") is a duplicate, and the box names row 7.
        if (r != argRow && sameKey(keyOf(m->text(col, r)), key) && sameKey(keyOf(m->text(col2, r)), key2)) {
            duplicateBox(r);
            return true;
        }
    }
    return false;
}

int clsSpread::SearchCol(int Col, int afterRow, int toRow, const QString &text) const
{
    // Returns -1 both when no row matches and when no grid is attached.
    return attached("SearchCol") ? cSPR->spreadModel()->searchCol(Col, afterRow, toRow, text) : -1;
}

// ---- lock, colour, blink -------------------------------------------------

void clsSpread::SetLock(int Col, int Row, int Col2, int Row2, bool argLock)
{
    if (!attached("SetLock"))
        return;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    PaintPause pause(v);
    m->setLocked(Col, Col2, Row, Row2, argLock);
    // Locking paints the whole block with the plain cell background and stops there. Unlocking
    // recolours column by column below.
    if (argLock) {
        m->setBackColor(Col, Col2, Row, Row2, pal::cellBackground());
        return;
    }
    // Col -1 means every column. A Col2 of -1, or one below Col, narrows the block to column Col
    // alone. For example, (3, -1) gives 3..3 and (5, 2) gives 5..5.
    int from = Col, to = Col2;
    if (from == -1) {
        from = 1;
        to = v->maxCols();
    } else if (to == -1 || to < from) {
        to = qMax(from, to);
    }
    // The column range is clamped to 1..maxCols, while Row..Row2 is passed on unchanged.
    for (int c = qMax(1, from); c <= qMin(to, v->maxCols()); ++c) {
        // Unlocked key columns keep the plain background and others get the editable colour, the
        // same choice OneAddRow makes.
        m->setBackColor(c, c, Row, Row2, m->colTag(c) == kTagKey ? pal::cellBackground() : pal::editableCell());
        m->setForeColor(c, c, Row, Row2, pal::cellText());
    }
}

// Passing -1 for every bound means the whole sheet, both for the model call and for the column
// loop in SetLock.
void clsSpread::SetAllLock(bool argLock) { SetLock(-1, -1, -1, -1, argLock); }

void clsSpread::SetInsertRow(int Row, int Col)
{
    if (!attached("SetInsertRow"))
        return;
    PaintPause pause(cSPR);
    SpreadModel *m = cSPR->spreadModel();
    // Only the single cell is unlocked and coloured, whatever its column tag.
    m->setBackColor(Col, Col, Row, Row, pal::editableCell());
    m->setLocked(Col, Col, Row, Row, false);
}

void clsSpread::gsSprPopup(const QString &argID, int argRow, bool argPopup)
{
    const int col = columnOf(argID, "gsSprPopup");
    if (col < 1)
        return;
    PaintPause pause(cSPR);
    SpreadModel *m = cSPR->spreadModel();
    // The cell is locked in both cases; argPopup only chooses its colour.
    m->setBackColor(col, col, argRow, argRow, argPopup ? pal::pickerColumn() : pal::cellBackground());
    m->setLocked(col, col, argRow, argRow, true);
}

void clsSpread::SetTwinkle(int Col, const QString &argGB)
{
    // This only records the column and value; nothing is painted until blinkTick runs.
    m_blinkCol = Col;
    m_blinkValue = argGB;
}

void clsSpread::setUseTimer(QTimer *argTimer)
{
    // The previous timer's connection is dropped before replacing it, so a timer set twice does
    // not run blinkTick twice per tick. The timer is also the connection's context.
    QObject::disconnect(m_timerConnection);
    tTimer = argTimer;
    if (argTimer)
        m_timerConnection = QObject::connect(argTimer, &QTimer::timeout, argTimer, [this] { blinkTick(); });
}

void clsSpread::EnableTimer(bool argEnable)
{
    if (!tTimer) {
        qWarning() << "clsSpread::EnableTimer: no timer supplied (setUseTimer); nothing done";
        return;
    }
    // Every call resets the interval to 1000 ms, overriding any interval the caller set.
    tTimer->setInterval(1000);
    if (argEnable)
        tTimer->start();
    else
        tTimer->stop();
}

// Only the column changes. Cells of the previous column keep the colours the last tick left them.
void clsSpread::SetColPos(int Col) { m_blinkCol = Col; }

void clsSpread::blinkTick()
{
    // Without a grid the phase does not flip.
    if (!cSPR)
        return;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    PaintPause pause(v);
    // A column outside the grid paints nothing, but the phase below still flips.
    if (m_blinkCol >= 1 && m_blinkCol <= v->maxCols()) {
        // With the phase off, matching cells get a red background with text in the cell-background
        // colour. With the phase on they are restored, so two 1000 ms ticks make one two-second
        // blink.
        const QColor back = m_blinkPhase ? pal::cellBackground() : red();
        const QColor fore = m_blinkPhase ? pal::cellText() : pal::cellBackground();
        for (int r = 1; r <= v->maxRows(); ++r)
            if (m->valueText(m_blinkCol, r) == m_blinkValue) {
                m->setBackColor(m_blinkCol, m_blinkCol, r, r, back);
                m->setForeColor(m_blinkCol, m_blinkCol, r, r, fore);
            }
    }
    m_blinkPhase = !m_blinkPhase;
}

void clsSpread::ShadedRow(int argRowCount)
{
    if (!attached("ShadedRow"))
        return;
    if (argRowCount < 1) {
        qWarning() << "clsSpread::ShadedRow: every" << argRowCount << "th row asked for; nothing done";
        return;
    }
    PaintPause pause(cSPR);
    // Rows argRowCount, 2·argRowCount and so on are shaded, so 3 gives rows 3, 6, 9. Column -1
    // covers the whole row.
    for (int r = argRowCount; r <= cSPR->maxRows(); r += argRowCount)
        cSPR->spreadModel()->setBackColor(-1, -1, r, r, grey());
}

QString clsSpread::GetColor(int Col, int Row) const
{
    // The colour is returned as its number in text form, or empty text when no grid is attached.
    return attached("GetColor") ? QString::number(vel::grid::colorNumber(cSPR->spreadModel()->backColor(Col, Row)))
                                : QString();
}

QString clsSpread::GetForeColor(int Col, int Row) const
{
    return attached("GetForeColor") ? QString::number(vel::grid::colorNumber(cSPR->spreadModel()->foreColor(Col, Row)))
                                    : QString();
}

// ---- one-line setters and getters ----------------------------------------

QString clsSpread::GetValue(int Col, int Row) const { return attached("GetValue") ? cSPR->value(Col, Row) : QString(); }

void clsSpread::SetValue(int Col, int Row, const QVariant &value)
{
    // A warning is logged only when the view refuses the value.
    if (attached("SetValue") && !cSPR->setValue(Col, Row, value))
        qWarning().nospace().noquote() << "clsSpread::SetValue: cell (" << Col << ", " << Row << ") cannot take \""
                                       << value.toString() << "\"";
}

void clsSpread::SetText(int Col, int Row, const QString &text)
{
    if (!attached("SetText"))
        return;
    PaintPause pause(cSPR);
    if (!cSPR->setText(Col, Row, text))
        qWarning().nospace().noquote() << "clsSpread::SetText: cell (" << Col << ", " << Row << ") cannot take \""
                                       << text << "\"";
}

void clsSpread::SetBolckText(int Col, int Col2, int Row, int Row2, const QString &text)
{
    if (!attached("SetBolckText"))
        return;
    PaintPause pause(cSPR);
    // Reversed bounds are swapped, so (5, 2) covers 2..5. Unlike SetText, a refused cell is
    // skipped silently.
    if (Col2 < Col)
        std::swap(Col, Col2);
    if (Row2 < Row)
        std::swap(Row, Row2);
    for (int r = Row; r <= Row2; ++r)
        for (int c = Col; c <= Col2; ++c)
            cSPR->setText(c, r, text);
}

QString clsSpread::GetCellNote(int Col, int Row) const
{
    return attached("GetCellNote") ? cSPR->spreadModel()->cellNote(Col, Row) : QString();
}

void clsSpread::SetCellNote(int Col, int Row, const QString &note)
{
    if (!attached("SetCellNote"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setCellNote(Col, Row, note);
}

QImage clsSpread::PicWithColID(const QString &ColID, int Row) const
{
    const int col = columnOf(ColID, "PicWithColID");
    // A column ID that no column bears gives a null image.
    return col < 1 ? QImage() : cSPR->spreadModel()->cellPicture(col, Row);
}

void clsSpread::PicWithColID(const QString &ColID, int Row, const QImage &picture)
{
    const int col = columnOf(ColID, "PicWithColID");
    if (col < 1)
        return;
    SpreadModel *m = cSPR->spreadModel();
    m->setCellPicture(col, Row, picture);
    // Setting a picture also resets that cell's background.
    m->setBackColor(col, col, Row, Row, pal::cellBackground());
}

void clsSpread::SetCellType(int Col, int Row, int argCellType)
{
    if (!attached("SetCellType"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setCellType(Col, Col, Row, Row, argCellType);
}

int clsSpread::GetCellType(int Col, int Row) const
{
    // With no grid attached the edit type is reported.
    return attached("GetCellType") ? cSPR->cellType(Col, Row) : vel::grid::CellTypeEdit;
}

void clsSpread::SetHAlign(int Col, int Row, int argAlign)
{
    if (!attached("SetHAlign"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setHAlign(Col, Col, Row, Row, argAlign);
}

void clsSpread::SetVAlign(int Col, int Row, int argAlign)
{
    if (!attached("SetVAlign"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setVAlign(Col, Col, Row, Row, argAlign);
}

void clsSpread::SetAlign(int Col, int Col2, int Row, int Row2, int argValign, int argHalign)
{
    if (!attached("SetAlign"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setVAlign(Col, Col2, Row, Row2, argValign);
    cSPR->spreadModel()->setHAlign(Col, Col2, Row, Row2, argHalign);
}

void clsSpread::SetFormula(int Col, int Row, const QString &argFormula)
{
    if (!attached("SetFormula"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setCellFormula(Col, Row, argFormula);
}

void clsSpread::SetForeColor2(int Col, int Row, int Col2, int Row2, const QColor &argColor)
{
    if (!attached("SetForeColor2"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setForeColor(Col, Col2, Row, Row2, argColor);
}

void clsSpread::SetRowHidden(int argRow, bool argVisible)
{
    if (attached("SetRowHidden"))
        cSPR->setRowHidden(argRow, argVisible);
}

void clsSpread::SetRowHidden2(int Row, int Row2, bool argVisible)
{
    if (!attached("SetRowHidden2"))
        return;
    PaintPause pause(cSPR);
    // Reversed bounds are swapped, so Row2 may be given first.
    if (Row2 < Row)
        std::swap(Row, Row2);
    for (int r = Row; r <= Row2; ++r)
        cSPR->setRowHidden(r, argVisible);
}

void clsSpread::SetColHidden(int Col, bool argVisible)
{
    if (attached("SetColHidden"))
        cSPR->setColHidden(Col, argVisible);
}

void clsSpread::SetRowMerge(int Row, int argMerge)
{
    if (attached("SetRowMerge"))
        cSPR->spreadModel()->setRowMerge(Row, argMerge);
}

void clsSpread::SetColMerge(int Col, int argMerge)
{
    if (attached("SetColMerge"))
        cSPR->spreadModel()->setColMerge(Col, argMerge);
}

void clsSpread::SetDataFillEvent(int Col, bool argRaiseEvent)
{
    if (attached("SetDataFillEvent"))
        cSPR->spreadModel()->setColDataFill(Col, argRaiseEvent);
}

void clsSpread::SetCboClsList(int Col, int Row)
{
    if (!attached("SetCboClsList"))
        return;
    PaintPause pause(cSPR);
    // Only the combo items of that single cell are cleared.
    cSPR->spreadModel()->changeFormat(Col, Col, Row, Row, [](vel::grid::CellFormat &f) { f.comboItems.clear(); });
}

void clsSpread::SetHeadInitRow(int argHeader, double argFontSize, bool argFontBold, double argColWidth)
{
    if (!attached("SetHeadInitRow"))
        return;
    Q_UNUSED(argHeader); // the grid has one row-header column
    SpreadModel::HeaderRowStyle style;
    style.fontSize = argFontSize;
    style.bold = argFontBold ? 1 : 0;
    cSPR->spreadModel()->setRowHeaderStyle(style);
    // Column 0 is the row-header column, so argColWidth sets its width.
    cSPR->setColWidth(0, argColWidth);
}

void clsSpread::SetRowType(int Row, const QString &argHeadName, int argRowHeight, int argCellType, int argMaxLength,
                           int argDecPlaces, bool argShowSep, int argHalign, int argValign, bool argRowHidden,
                           const QVariant &argColor)
{
    Q_UNUSED(argColor);
    if (!rowInGrid(Row, "SetRowType"))
        return;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    PaintPause pause(v);
    m->setRowHeaderText(Row, argHeadName);
    v->setRowHidden(Row, argRowHidden);
    v->setRowHeight(Row, argRowHeight);
    // An unknown cell type falls back to an edit cell.
    const int type = vel::grid::isKnownCellType(argCellType) ? argCellType : vel::grid::CellTypeEdit;
    // -1, -1 covers every column of the row. Only number cells take decimal places and separators,
    // only edit cells a maximum length, and negative values are clamped to 0.
    m->changeFormat(-1, -1, Row, Row, [&](vel::grid::CellFormat &f) {
        f.type = type;
        if (type == vel::grid::CellTypeNumber) {
            f.decimalPlaces = qMax(0, argDecPlaces);
            f.showSeparator = argShowSep;
        } else if (type == vel::grid::CellTypeEdit) {
            f.maxLength = qMax(0, argMaxLength);
        }
    });
    m->setHAlign(-1, -1, Row, Row, argHalign);
    m->setVAlign(-1, -1, Row, Row, argValign);
}

int clsSpread::fillSpread(const QString &argSql, const QString &argCaption)
{
    using namespace vel::db;
    // Returns -1 when no grid is attached, which differs from -99 for a closed connection.
    if (!attached("fillSpread"))
        return -1;
    // The connection is checked before anything is cleared, so -99 leaves the grid's rows as they
    // were.
    if (!gCon || gCon->State() != Connection::adStateOpen)
        return -99;
    SpreadView *v = cSPR;
    // Rows are cleared before the query runs, so after an error the grid stays empty.
    v->spreadModel()->setMaxRows(0);

    DbError err;
    bool ok = false;
    {
        Recordset rs; // private: the shared record set stays as the caller left it
        rs.CursorLocation = 3;
        rs.CursorType = 3;
        if (rs.Open(argSql, gCon.get(), err)) {
            PaintPause pause(v);
            const ResultSet &data = rs.data();
            const int cols = v->maxCols();
            // When the field count equals the column count, the result set is bound as it stands.
            if (data.columnCount() == cols) {
                v->bind(data);
            } else {
                // Field n into column n; fields the query lacks leave their columns empty.
                ResultSet shaped;
                // Cells are stored row by row, rows × cols in all. For example, 5 columns and 3
                // fields over 2 rows give 10 cells, with cells 3 and 4 of each row left empty.
                // Fields beyond the last column are dropped.
                shaped.names.resize(cols);
                shaped.types.resize(cols);
                const int rows = data.rowCount();
                const int fields = qMin(cols, data.columnCount());
                shaped.cells.resize(qsizetype(rows) * cols);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < fields; ++c)
                        shaped.cells[qsizetype(r) * cols + c] = data.at(r, c);
                v->bind(shaped);
            }
            // The record set is closed inside the block, before it goes out of scope.
            rs.Close();
            ok = true;
        }
    }
    if (ok)
        return v->maxRows();
    // A provider error triggers a reconnect before the error is logged. Every failure then returns
    // -1.
    if (err.number == kErrProvider)
        gfDBConnect();
    gsErrorLog(err, err.description, argCaption);
    return -1;
}
