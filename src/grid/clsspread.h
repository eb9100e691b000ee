#pragma once
// clsSpread: one per grid of a screen. Lays the grid out in the house style
// (SetInit, one SetColType per column, which gives each column its column
// ID), fills it from a query in one call (SetbindRS: field n into column n,
// a detached snapshot) and reads and writes cells by column ID and row, so
// that screen code never hard-codes column numbers.
//
// Calling order on every screen: create, attach the grid with Spr, SetInit
// once, SetColType for columns 1..max in order, optionally SetCboAddList;
// then SetbindRS on every refresh and the ID-based accessors at any time.
//
// A column ID that no column bears is a programming error of the caller: the
// accessors then do nothing (reads give empty text) and log a warning; they
// never fall back to a whole row or the whole sheet.

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QTimer;
class QWidget;

namespace vel::grid {
class SpreadView;
}

class clsSpread {
public:
    clsSpread();
    ~clsSpread();
    clsSpread(const clsSpread &) = delete;
    clsSpread &operator=(const clsSpread &) = delete;

    // Attaches the grid (the wrapper then handles its Delete key).
    void Spr(vel::grid::SpreadView *mSPR);
    vel::grid::SpreadView *Spr() const;

    void SetInit(int argMaxRow, int argMaxCol, int argRowHeight, int argOperationMode, double argFontSize,
                 bool argFontBold, bool argHeadInit, bool argUserColAction, const QString &argColHeaderRows,
                 bool argColUserResize);
    // Styles column-header row `argHeader` (0 is the first).
    void SetHeadInit(int argHeader, double argFontSize, bool argFontBold, int argRowHeight);
    // argColor is accepted and not used; argSpreadHeader names the header row
    // of the caption ("-1000" the first, "-999" the second).
    void SetColType(int argCol, const QString &argHeadName, const QString &argColID, double argColWidth,
                    const QString &argCellTag, int argCellType, int argMaxLength, int argDecPlaces, bool argShowSep,
                    int argHalign, int argValign, bool argColHidden, bool argLock, bool argPopup, bool argMultiLine,
                    const QVariant &argColor = QVariant(), const QString &argSpreadHeader = QStringLiteral("-1000"));

    // Fills the grid from a query on the shared connection. Returns the row
    // count; 0 after an error (reported through the error handler with
    // argCaption as location); -99 when the shared connection is not open
    // (nothing touched, nothing shown).
    int SetbindRS(const QString &argSql, const QString &argCaption);
    // The same for a long list that is shown before it is read to its end:
    // the rows a screen can show are read now, the others once the grid has
    // painted them (or at once when code asks for the row count or a row not
    // read yet). Returns the rows read now; 0 after an error, -99 as above. A
    // read of the rest that breaks off is reported as SetbindRS reports one.
    int SetbindRSFirst(const QString &argSql, const QString &argCaption);

    QString TextWithColID(const QString &ColID, int Row) const;
    void TextWithColID(const QString &ColID, int Row, const QString &value);
    // The value as text; "0" for an empty number or currency cell.
    QString ValueWithColID(const QString &ColID, int Row) const;
    void ValueWithColID(const QString &ColID, int Row, const QVariant &value);
    // Date, edit and combo-box cells give their text; check-box and number
    // cells their value; other types empty text.
    QString GetCellText(const QString &argID, qint16 argRow) const;
    // Edit cells take the text, button cells it as caption, number cells the
    // number read from it (0 for empty text); other types are left unchanged.
    void SetCellText(const QString &argID, qint16 argRow, const QString &argValue);

    QString GetText(int Col, int Row) const;
    QString GetColID(int Col) const;
    // Background of the block Col..Col2 x Row..Row2 (-1: all).
    void SetColor(int Col, int Col2, int Row, int Row2, const QColor &argColor);
    void SetForeColor(int Col, int Row, const QColor &argColor);
    // Combo items separated by a tab; a blank list leaves the items, a width
    // of 0 leaves the drop-down width.
    void SetCboAddList(qint16 Col, qint16 Row, const QString &argList, double argWidth);
    // Makes the cell the active cell and scrolls it into view.
    void SetFocus(int Col, int Row);
    // Merges `cols` columns x `rows` rows from (col, row) into one cell and
    // writes `text` into it; on header rows ("-1000") one caption over
    // several columns.
    void SPCellSpan(const QString &col, int cols, const QString &text, const QString &row, const QString &rows);

    // ---- row editing ------------------------------------------------------
    // Each data row's row-header text is its state marker: empty as loaded,
    // kMarkNew a blank new row, kMarkNewData a new row with data, kMarkChanged
    // a loaded row that was changed, kMarkDelete a loaded row to delete. A row
    // outside the grid is refused everywhere: nothing changes, a warning is
    // logged, the result is false, 0 (or -1 where -1 means "none").
    static const QString kMarkNew;     // "☞"
    static const QString kMarkNewData; // "▶"
    static const QString kMarkChanged; // "√"
    static const QString kMarkDelete;  // "X"

    // A blank row below the active row, marked new; its first visible
    // unlocked cell becomes the active cell and is opened for typing.
    void InsertRow();
    // Appends a row (argRow <= 0), or inserts one at argRow marked new; the
    // key ("PK", white) and not-null ("NU", light yellow) cells of the new
    // row are unlocked. Returns the row count.
    int OneAddRow(int argRow);
    // Inserts below argRow a copy of its stored values, marked new with
    // data, with column argBlankCol (> 0) emptied, and makes the copy the
    // active row; a cell is opened for typing only when the copy's first
    // column is visible and unlocked. False when argRow is outside the grid.
    bool CopyRow(int argRow, int argBlankCol);
    // After an edit of argRow: new -> new with data, new with data stays,
    // anything else -> changed. Key code 13 and an empty grid are ignored
    // (when argKeyAscii is not 0). True when the marker was written.
    bool KeyUpdateChk(int argKeyAscii, int argRow, QWidget *argForm = nullptr);
    // Cancels the selected rows: new rows are removed, other rows lose their
    // marker. Changed values are not restored: the row only stops being
    // marked, so what was typed stays on screen.
    void CancelRow();
    // Marks the selected loaded rows for deletion; when new rows were in the
    // selection, tells the user to cancel them instead.
    void DeleteChk();
    // Removes the row whatever its marker; 1, or 0 when outside the grid.
    int DeleteRow(int argRow);
    // Removes every row whose value in column argColNo equals argValue;
    // gives the number removed.
    int UnchkDelRow(const QString &argValue, int argColNo);
    bool EditChk() const;
    bool InsertChk() const;
    int FindInsertRow() const;
    int FindRow(const QString &argStr) const;
    int FindRcount(const QString &argStr) const;
    // The first "PK" column whose text in the row is empty (blanks only count
    // as empty), else 0.
    int CheckPKField(int argRow) const;
    // Key checks compare as the database does: letter case and trailing
    // blanks do not count. True (after the "입력오류" box) on a duplicate.
    bool DuplicateChk(const QString &argColID, int argRow);
    bool DuplicateChk2(const QString &argColID, const QString &argColID2, int argRow);
    // The grid's column search: the first row after afterRow, up to toRow
    // (-1: the last), whose text equals `text` exactly; -1 when none.
    int SearchCol(int Col, int afterRow, int toRow, const QString &text) const;

    // ---- lock, colour, blink -------------------------------------------------
    void SetLock(int Col, int Row, int Col2, int Row2, bool argLock);
    void SetAllLock(bool argLock);
    void SetInsertRow(int Row, int Col);
    void gsSprPopup(const QString &argID, int argRow, bool argPopup);
    void SetTwinkle(int Col, const QString &argGB);
    void setUseTimer(QTimer *argTimer);
    void EnableTimer(bool argEnable);
    void SetColPos(int Col);
    // One blink step (what a timer tick runs).
    void blinkTick();
    bool blinkPhase() const { return m_blinkPhase; }
    void ShadedRow(int argRowCount);
    QString GetColor(int Col, int Row) const;
    QString GetForeColor(int Col, int Row) const;

    // ---- one-line setters and getters ----------------------------------------
    QString GetValue(int Col, int Row) const;
    void SetValue(int Col, int Row, const QVariant &value);
    void SetText(int Col, int Row, const QString &text);
    void SetBolckText(int Col, int Col2, int Row, int Row2, const QString &text);
    QString GetCellNote(int Col, int Row) const;
    void SetCellNote(int Col, int Row, const QString &note);
    QImage PicWithColID(const QString &ColID, int Row) const;
    void PicWithColID(const QString &ColID, int Row, const QImage &picture);
    void SetCellType(int Col, int Row, int argCellType);
    int GetCellType(int Col, int Row) const;
    void SetHAlign(int Col, int Row, int argAlign);
    void SetVAlign(int Col, int Row, int argAlign);
    void SetAlign(int Col, int Col2, int Row, int Row2, int argValign, int argHalign);
    void SetFormula(int Col, int Row, const QString &argFormula);
    void SetForeColor2(int Col, int Row, int Col2, int Row2, const QColor &argColor);
    // True hides.
    void SetRowHidden(int argRow, bool argVisible);
    void SetRowHidden2(int Row, int Row2, bool argVisible);
    void SetColHidden(int Col, bool argVisible);
    void SetRowMerge(int Row, int argMerge);
    void SetColMerge(int Col, int argMerge);
    void SetDataFillEvent(int Col, bool argRaiseEvent);
    void SetCboClsList(int Col, int Row);
    void SetHeadInitRow(int argHeader, double argFontSize, bool argFontBold, double argColWidth);
    void SetRowType(int Row, const QString &argHeadName, int argRowHeight, int argCellType, int argMaxLength,
                    int argDecPlaces, bool argShowSep, int argHalign, int argValign, bool argRowHidden,
                    const QVariant &argColor = QVariant());
    // Replaces every row with the records of a query on a private record set
    // of the shared connection (field n into column n; missing fields empty).
    // The row count; -1 after an error (reported through the error handler
    // with argCaption as location); -99 when the connection is not open.
    int fillSpread(const QString &argSql, const QString &argCaption = QString());

    // ---- spreadsheet file ----------------------------------------------------
    // Writes the grid with its header rows to excel/<caption><YYMMDDhhmmss>.xlsx
    // in the program folder (never over an existing file; the grid itself is
    // not changed) and opens it in the spreadsheet application, landscape.
    // False after a box that says why.
    bool Excel_Convert(QWidget *argForm, const QString &argCenterHeader, const QString &argLeftHeader,
                       const QString &argRightHeader);
    // The same file, printed on the default printer (argOrientation 1
    // portrait, 2 landscape).
    bool Excel_Print(QWidget *argForm, const QString &argCenterHeader, const QString &argLeftHeader,
                     const QString &argRightHeader, int argOrientation);

private:
    int columnOf(const QString &id, const char *operation) const;
    bool rowInGrid(int row, const char *operation) const;
    bool exportGrid(QWidget *form, const QString &center, const QString &left, const QString &right, int orientation,
                    bool print);
    bool attached(const char *operation) const;
    // SetbindRS and SetbindRSFirst: `firstRows` 0 reads every row now.
    int fill(const QString &sql, const QString &caption, int firstRows);
    void onKeyDown(int keyCode, int shift);

    QPointer<vel::grid::SpreadView> cSPR;
    QMetaObject::Connection m_keyConnection;
    QPointer<QTimer> tTimer;
    QMetaObject::Connection m_timerConnection;
    int m_blinkCol = 0;
    QString m_blinkValue;
    bool m_blinkPhase = false;
};
