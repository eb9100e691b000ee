#pragma once
// A finger on the screens' grids: find a row by a column's text, touch a cell
// with a real click at its centre, read a whole column.

#include "grid/spreadview.h"

#include <QStringList>
#include <QTest>

namespace vel::test {

// The first row whose column `colId` shows `text`; -1 when none does.
inline int rowWith(vel::grid::SpreadView *view, const QString &colId, const QString &text)
{
    const int col = view->colFromId(colId);
    for (int r = 1; r <= view->maxRows(); ++r)
        if (view->text(col, r) == text)
            return r;
    return -1;
}

inline void touch(vel::grid::SpreadView *view, int row, int col = 1)
{
    view->scrollTo(view->model()->index(row - 1, col - 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(col, row).center());
}

// Touches column `touchCol` of the row showing `text`; true when it became the active row.
inline bool touchRowWith(vel::grid::SpreadView *view, const QString &colId, const QString &text,
                         const QString &touchCol)
{
    const int r = rowWith(view, colId, text);
    if (r < 1)
        return false;
    touch(view, r, view->colFromId(touchCol));
    return view->activeRow() == r;
}

inline QStringList column(vel::grid::SpreadView *view, const QString &colId)
{
    QStringList out;
    const int col = view->colFromId(colId);
    for (int r = 1; r <= view->maxRows(); ++r)
        out << view->text(col, r);
    return out;
}

} // namespace vel::test
