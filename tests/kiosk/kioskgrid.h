#pragma once
// A finger on a grid's row on the kiosk display: the row of a column's text,
// scrolled into view, touched at the middle of a cell.

#include "kioskroad.h"

#include "grid/spreadview.h"

#include <functional>

namespace vel::kiosk {

// The first row whose column `colId` shows `text`; -1 when none does.
inline int gridRowWith(vel::grid::SpreadView *view, const QString &colId, const QString &text)
{
    const int col = view->colFromId(colId);
    for (int r = 1; r <= view->maxRows(); ++r)
        if (view->text(col, r) == text)
            return r;
    return -1;
}

// Touches column `touchCol` of the row of `view()` whose `colId` shows `text`.
inline KioskRoad &touchGridRow(KioskRoad &road, const QString &what, std::function<vel::grid::SpreadView *()> view,
                               const QString &colId, const QString &text, const QString &touchCol)
{
    return road.touchAt(
        what,
        [view, colId, text]() -> QWidget * {
            vel::grid::SpreadView *v = view();
            if (!v || !v->isVisible())
                return nullptr;
            const int row = gridRowWith(v, colId, text);
            if (row < 1)
                return nullptr;
            v->scrollTo(v->model()->index(row - 1, 0));
            return v->viewport();
        },
        [view, colId, text, touchCol](QWidget *) {
            vel::grid::SpreadView *v = view();
            return v->cellRect(v->colFromId(touchCol), gridRowWith(v, colId, text)).center();
        });
}

// Touches column `touchCol` of row `row` of `view()`.
inline KioskRoad &touchGridCell(KioskRoad &road, const QString &what, std::function<vel::grid::SpreadView *()> view,
                                int row, const QString &touchCol)
{
    return road.touchAt(
        what,
        [view, row]() -> QWidget * {
            vel::grid::SpreadView *v = view();
            if (!v || !v->isVisible() || v->maxRows() < row)
                return nullptr;
            v->scrollTo(v->model()->index(row - 1, 0));
            return v->viewport();
        },
        [view, row, touchCol](QWidget *) {
            vel::grid::SpreadView *v = view();
            return v->cellRect(v->colFromId(touchCol), row).center();
        });
}

} // namespace vel::kiosk
