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
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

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

private:
    int columnOf(const QString &id, const char *operation) const;
    bool attached(const char *operation) const;
    void onKeyDown(int keyCode, int shift);

    QPointer<vel::grid::SpreadView> cSPR;
    QMetaObject::Connection m_keyConnection;
};
