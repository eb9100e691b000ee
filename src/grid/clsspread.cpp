/*
 * Drives one attached SpreadView: Spr attaches the grid and hooks its Delete key, SetInit clears
 * and sizes the sheet, and SetColType then lays out each column within that size. SetbindRS or
 * SetbindRSFirst fill the sheet from SQL over the shared connection gCon. After a fill, cells are
 * read and written by column ID or by column number, and the cell's type decides how text and
 * values convert. Each call that reaches the grid first checks that one is attached and only logs
 * a warning when none is. Calls that change layout or many cells hold a PaintPause on the view
 * while they work.
 */
#include "clsspread.h"
#include "paintpause.h"
#include "spreadmodel.h"
#include "spreadpalette.h"
#include "spreadview.h"

#include "common/busycursor.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"

#include <QDebug>

#include <cmath>

using vel::grid::SpreadModel;
using vel::grid::SpreadView;
namespace pal = vel::grid::palette;

using vel::grid::PaintPause;

namespace {

// Accepts any decimal text and rounds to the nearest integer, halves away from zero, so " 2.5 "
// gives 3. On failure `out` keeps its old value, which preserves a caller's preset default such as
// SetColType's -1000.
bool toInt(const QString &text, int &out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    out = int(std::lround(d));
    return true;
}

} // namespace

clsSpread::clsSpread() = default;

// Both connections are dropped so no connected lambda can call this object after it is gone.
clsSpread::~clsSpread()
{
    QObject::disconnect(m_keyConnection);
    QObject::disconnect(m_timerConnection);
    cSPR = nullptr;
}

// The previous grid's key connection is removed first, so switching grids never leaves two grids
// calling onKeyDown. The view is the connection's context object, so the connection also ends when
// that view is destroyed.
void clsSpread::Spr(SpreadView *mSPR)
{
    QObject::disconnect(m_keyConnection);
    cSPR = mSPR;
    if (mSPR)
        m_keyConnection = QObject::connect(mSPR, &SpreadView::keyDown, mSPR,
                                           [this](int keyCode, int shift) { onKeyDown(keyCode, shift); });
}

SpreadView *clsSpread::Spr() const { return cSPR; }

// The operation name is the caller's public name, so the warning shows which call ran without a
// grid.
bool clsSpread::attached(const char *operation) const
{
    if (cSPR)
        return true;
    qWarning().nospace() << "clsSpread::" << operation << ": no grid attached";
    return false;
}

// A result below 1 means no grid or no such ID. Every caller checks `col < 1` and then skips the
// read or write, giving empty text for reads.
int clsSpread::columnOf(const QString &id, const char *operation) const
{
    if (!attached(operation))
        return -1;
    const int col = cSPR->colFromId(id);
    if (col < 1)
        qWarning().nospace().noquote() << "clsSpread::" << operation << ": no column with ID \"" << id
                                       << "\"; nothing read or written";
    return col;
}

// ---- layout --------------------------------------------------------------

void clsSpread::SetInit(int argMaxRow, int argMaxCol, int argRowHeight, int argOperationMode, double argFontSize,
                        bool argFontBold, bool argHeadInit, bool argUserColAction, const QString &argColHeaderRows,
                        bool argColUserResize)
{
    if (!attached("SetInit"))
        return;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    PaintPause pause(v);

    // The sheet is first cut to no rows and columns, then styled, then grown to the requested size
    // below.
    v->setMaxRows(0);
    v->setMaxCols(0);

    // The header row count arrives as text; a non-number or anything below 1 gives one header row.
    int headerRows = 1;
    if (!toInt(argColHeaderRows, headerRows) || headerRows < 1)
        headerRows = 1;
    v->setColHeaderRows(headerRows);
    v->setOperationMode(argOperationMode);

    // The whole sheet: white cells, black text (selection, header and grid
    // colours are the view's own house palette).
    m->setBackColor(-1, -1, -1, -1, pal::cellBackground());
    m->setForeColor(-1, -1, -1, -1, pal::cellText());

    v->setEditModeReplace(true);
    v->setUserColumnResize(argColUserResize);
    v->setSortOnHeaderClick(argUserColAction);

    v->setMaxRows(argMaxRow);
    v->setMaxCols(argMaxCol);

    v->setSheetFont(argFontSize, argFontBold);
    // Column 0 gets a width of 5, and every row gets argRowHeight through row -1, the same
    // whole-sheet marker the colour calls use.
    v->setColWidth(0, 5);
    v->setRowHeight(-1, argRowHeight);
    // The header style uses a fixed 12-point bold font, not argFontSize or argFontBold.
    if (argHeadInit)
        SetHeadInit(0, 12, true, argRowHeight);
}

void clsSpread::SetHeadInit(int argHeader, double argFontSize, bool argFontBold, int argRowHeight)
{
    if (!attached("SetHeadInit"))
        return;
    PaintPause pause(cSPR);
    cSPR->setHeaderRowStyle(argHeader, argFontSize, argFontBold, argRowHeight);
}

void clsSpread::SetColType(int argCol, const QString &argHeadName, const QString &argColID, double argColWidth,
                           const QString &argCellTag, int argCellType, int argMaxLength, int argDecPlaces,
                           bool argShowSep, int argHalign, int argValign, bool argColHidden, bool argLock,
                           bool argPopup, bool argMultiLine, const QVariant &argColor, const QString &argSpreadHeader)
{
    // argColor is ignored; column colours come only from the lock and popup flags below.
    Q_UNUSED(argColor);
    if (!attached("SetColType"))
        return;
    SpreadView *v = cSPR;
    SpreadModel *m = v->spreadModel();
    // Columns must already exist, so SetInit has to run first with enough columns.
    if (argCol < 1 || argCol > v->maxCols()) {
        qWarning().nospace() << "clsSpread::SetColType: column " << argCol << " is outside 1.." << v->maxCols();
        return;
    }
    if (!vel::grid::isKnownCellType(argCellType))
        qWarning().nospace() << "clsSpread::SetColType: unknown cell type " << argCellType << " for column " << argCol
                             << "; treated as text";
    // A duplicate ID only draws a warning; the ID is still set on this column below.
    const int other = v->colFromId(argColID);
    if (other >= 1 && other != argCol)
        qWarning().nospace().noquote() << "clsSpread::SetColType: column ID \"" << argColID
                                       << "\" is already used by column " << other;

    PaintPause pause(v);

    // A header address that is not a number stays -1000. A negative result from headerRowOf leaves
    // the header text unset.
    int headerAddress = -1000;
    toInt(argSpreadHeader, headerAddress);
    const int headerRow = v->headerRowOf(headerAddress);
    if (headerRow >= 0)
        m->setHeaderText(argCol, headerRow, argHeadName);
    else
        qWarning().nospace().noquote() << "clsSpread::SetColType: header row \"" << argSpreadHeader
                                       << "\" is not a header row of this grid";

    v->setColId(argCol, argColID);
    v->setColHidden(argCol, argColHidden);
    v->setColWidth(argCol, argColWidth);
    m->setColTag(argCol, argCellTag);

    const int type = vel::grid::isKnownCellType(argCellType) ? argCellType : vel::grid::CellTypeEdit;
    // The change covers every row of the column. argMaxLength counts digits for number cells,
    // where 5 gives maxValue "99999", and characters for edit cells; negative lengths and places
    // become 0. Other types, currency included, change only their type here.
    m->changeFormat(argCol, argCol, -1, -1, [&](vel::grid::CellFormat &f) {
        f.type = type;
        switch (type) {
        case vel::grid::CellTypeNumber:
            f.maxValue = QString(qMax(0, argMaxLength), QLatin1Char('9'));
            f.decimalPlaces = qMax(0, argDecPlaces);
            f.showSeparator = argShowSep;
            break;
        case vel::grid::CellTypeEdit:
            f.maxLength = qMax(0, argMaxLength);
            f.multiLine = argMultiLine;
            break;
        case vel::grid::CellTypeTime: f.hour24 = true; break;
        default: break;
        }
    });

    m->setHAlign(argCol, argCol, -1, -1, argHalign);
    m->setVAlign(argCol, argCol, -1, -1, argValign);

    // An unlocked column gets the editable colour, and a popup column is then given the picker
    // colour over it. A locked column without a popup keeps the sheet background.
    if (!argLock)
        m->setBackColor(argCol, argCol, -1, -1, pal::editableCell());
    if (argPopup)
        m->setBackColor(argCol, argCol, -1, -1, pal::pickerColumn());
    m->setLocked(argCol, argCol, -1, -1, argLock);
}

// ---- fill ----------------------------------------------------------------

int clsSpread::SetbindRS(const QString &argSql, const QString &argCaption) { return fill(argSql, argCaption, 0); }

int clsSpread::SetbindRSFirst(const QString &argSql, const QString &argCaption)
{
    if (!attached("SetbindRSFirst"))
        return 0;
    // A screenful and more: the rows a window of any height shows at once.
    const int shown = cSPR->viewport()->height() / qMax(1, cSPR->defaultRowHeight()) + 2;
    return fill(argSql, argCaption, qMax(100, shown));
}

namespace {

// A failed read of a grid's rows: a lost provider link is reconnected, and
// the error reaches the user and the log.
void reportFillError(const vel::db::DbError &err, const QString &caption)
{
    if (err.number == vel::db::kErrProvider)
        gfDBConnect();
    gsErrorLog(err, err.description, caption);
}

} // namespace

// Returns -99 when there is no open connection and 0 after any other failure, which is logged.
// Otherwise it returns the rows loaded: the first part of the read when firstRows is above 0, or
// the sheet's row count when it is 0.
int clsSpread::fill(const QString &argSql, const QString &argCaption, int firstRows)
{
    using namespace vel::db;
    if (!attached("SetbindRS"))
        return 0;
    vel::setHourglass(true);

    // An absent or closed connection returns early without logging, unlike the failures below.
    if (!gCon || gCon->State() != Connection::adStateOpen) {
        vel::setHourglass(false);
        return -99;
    }

    DbError err;
    // A failed database switch skips both reads and lands in the failure path with its error.
    if (gCon->setDefaultDatabase(connectSettings().DBNAME, err)) {
        if (firstRows > 0) {
            // The shared record set is not used: it would hold the open
            // read, and its reader expects every row.
            if (gRs && gRs->State() == Recordset::adStateOpen)
                gRs->Close();
            ResultSet first;
            std::unique_ptr<RowStream> rest;
            if (gCon->QueryFirstRows(argSql, firstRows, first, rest, err)) {
                {
                    PaintPause pause(cSPR);
                    // The callback is handed to the view, so it copies the caption and does not
                    // refer to argCaption.
                    cSPR->bindFirst(first, std::move(rest),
                                    [caption = argCaption](const DbError &e) { reportFillError(e, caption); });
                }
                // The paint pause ends at the inner brace, before the hourglass is cleared and the
                // row count is read.
                vel::setHourglass(false);
                return cSPR->loadedRows();
            }
        } else {
            Recordset &rs = ensureRecordset();
            if (rs.State() == Recordset::adStateOpen)
                rs.Close();
            rs.CursorLocation = 3;
            rs.CursorType = 3; // static, read-only
            if (rs.Open(argSql, gCon.get(), err)) {
                {
                    PaintPause pause(cSPR);
                    cSPR->bind(rs.data()); // one pass; types, headers and widths stay as laid out
                }
                // The row count is taken before the record set is closed.
                const int result = cSPR->maxRows();
                rs.Close();
                vel::setHourglass(false);
                return result;
            }
        }
    }

    // A failed fill: the record set is released and the hourglass goes.
    if (gRs && gRs->State() == Recordset::adStateOpen)
        gRs->Close();
    gRs.reset();
    vel::setHourglass(false);
    reportFillError(err, argCaption);
    return 0;
}

// ---- access by column ID -------------------------------------------------

QString clsSpread::TextWithColID(const QString &ColID, int Row) const
{
    const int col = columnOf(ColID, "TextWithColID");
    return col < 1 ? QString() : cSPR->text(col, Row);
}

void clsSpread::TextWithColID(const QString &ColID, int Row, const QString &value)
{
    const int col = columnOf(ColID, "TextWithColID");
    if (col < 1)
        return;
    if (!cSPR->setText(col, Row, value))
        qWarning().nospace().noquote() << "clsSpread::TextWithColID: column \"" << ColID << "\" cannot take \"" << value
                                       << "\"";
}

QString clsSpread::ValueWithColID(const QString &ColID, int Row) const
{
    const int col = columnOf(ColID, "ValueWithColID");
    if (col < 1)
        return QString();
    // A number or currency cell that shows no text reads as "0", not as an empty value.
    if (vel::grid::isNumericType(cSPR->cellType(col, Row)) && cSPR->text(col, Row).isEmpty())
        return QStringLiteral("0");
    return cSPR->value(col, Row);
}

void clsSpread::ValueWithColID(const QString &ColID, int Row, const QVariant &value)
{
    const int col = columnOf(ColID, "ValueWithColID");
    if (col < 1)
        return;
    if (!cSPR->setValue(col, Row, value))
        qWarning().nospace().noquote() << "clsSpread::ValueWithColID: column \"" << ColID << "\" cannot take \""
                                       << value.toString() << "\"";
}

QString clsSpread::GetCellText(const QString &argID, qint16 argRow) const
{
    const int col = columnOf(argID, "GetCellText");
    if (col < 1)
        return QString();
    // Date, edit and combo-box cells give their shown text, while check boxes and number cells
    // give their value text ("1"/"0" or an unrounded number). Time, button and currency cells give
    // empty text.
    switch (cSPR->cellType(col, argRow)) {
    case vel::grid::CellTypeDate:
    case vel::grid::CellTypeEdit:
    case vel::grid::CellTypeComboBox: return cSPR->text(col, argRow);
    case vel::grid::CellTypeCheckBox:
    case vel::grid::CellTypeNumber: return cSPR->value(col, argRow);
    default: return QString();
    }
}

void clsSpread::SetCellText(const QString &argID, qint16 argRow, const QString &argValue)
{
    const int col = columnOf(argID, "SetCellText");
    if (col < 1)
        return;
    // Edit and button cells take the text as it is. Number cells read it with parseNumber, and
    // empty text stores 0 instead of an empty cell. Other cell types are left unchanged without a
    // warning.
    switch (cSPR->cellType(col, argRow)) {
    case vel::grid::CellTypeEdit:
    case vel::grid::CellTypeButton: cSPR->setText(col, argRow, argValue); break;
    case vel::grid::CellTypeNumber: {
        if (argValue.isEmpty()) {
            cSPR->setValue(col, argRow, 0.0);
            break;
        }
        const auto n = vel::grid::parseNumber(argValue);
        if (n)
            cSPR->setValue(col, argRow, *n);
        else
            qWarning().nospace().noquote() << "clsSpread::SetCellText: \"" << argValue
                                           << "\" is not a number; column \"" << argID << "\" left unchanged";
        break;
    }
    default: break;
    }
}

// ---- by column number ----------------------------------------------------

QString clsSpread::GetText(int Col, int Row) const { return attached("GetText") ? cSPR->text(Col, Row) : QString(); }

QString clsSpread::GetColID(int Col) const { return attached("GetColID") ? cSPR->colId(Col) : QString(); }

// Columns Col..Col2 and rows Row..Row2 are coloured as one range.
void clsSpread::SetColor(int Col, int Col2, int Row, int Row2, const QColor &argColor)
{
    if (!attached("SetColor"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setBackColor(Col, Col2, Row, Row2, argColor);
}

void clsSpread::SetForeColor(int Col, int Row, const QColor &argColor)
{
    if (!attached("SetForeColor"))
        return;
    PaintPause pause(cSPR);
    cSPR->spreadModel()->setForeColor(Col, Col, Row, Row, argColor);
}

void clsSpread::SetCboAddList(qint16 Col, qint16 Row, const QString &argList, double argWidth)
{
    if (!attached("SetCboAddList"))
        return;
    PaintPause pause(cSPR);
    // A blank list and a width of 0 or less each mean that value is left as it is; when both hold,
    // nothing changes. The list is split on tabs without trimming, so "A\tB" gives two items.
    const bool setList = !argList.trimmed().isEmpty();
    const bool setWidth = argWidth > 0;
    if (!setList && !setWidth)
        return;
    const QStringList items = argList.split(QLatin1Char('\t'));
    cSPR->spreadModel()->changeFormat(Col, Col, Row, Row, [&](vel::grid::CellFormat &f) {
        if (setList)
            f.comboItems = items;
        if (setWidth)
            f.comboWidth = argWidth;
    });
}

void clsSpread::SetFocus(int Col, int Row)
{
    if (attached("SetFocus"))
        cSPR->setActiveCell(Col, Row);
}

void clsSpread::SPCellSpan(const QString &col, int cols, const QString &text, const QString &row, const QString &rows)
{
    if (!attached("SPCellSpan"))
        return;
    int c = 0, r = 0, n = 1;
    // Column, row and row count arrive as text and must all be numbers, or nothing is spanned; the
    // column count is already an integer.
    if (!toInt(col, c) || !toInt(row, r) || !toInt(rows, n)) {
        qWarning().nospace().noquote() << "clsSpread::SPCellSpan: not numbers: column \"" << col << "\", row \"" << row
                                       << "\", rows \"" << rows << "\"";
        return;
    }
    PaintPause pause(cSPR);
    cSPR->addCellSpan(c, r, cols, n);
    // A row of 0 or below names a header row when headerRowOf finds one, and the text then becomes
    // that column's header. Otherwise the text is written as cell text at that row.
    const int headerRow = r <= 0 ? cSPR->headerRowOf(r) : -1;
    if (headerRow >= 0)
        cSPR->spreadModel()->setHeaderText(c, headerRow, text);
    else
        cSPR->setText(c, r, text);
}

// ---- keys ----------------------------------------------------------------

void clsSpread::onKeyDown(int keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode != 46 || !cSPR) // Delete
        return;
    const int col = cSPR->activeCol();
    const int row = cSPR->activeRow();
    // Delete clears only a data cell (column and row from 1) that is not locked, and does nothing
    // while a cell is being edited.
    if (col < 1 || row < 1)
        return;
    if (cSPR->isLocked(col, row) || cSPR->isEditing())
        return;
    // The empty string is written through setValue, like any other value set by code.
    cSPR->setValue(col, row, QString());
}
