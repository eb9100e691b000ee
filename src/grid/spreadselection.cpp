#include "spreadselection.h"
#include "spreadview.h"

#include <QItemSelectionModel>

namespace vel::grid {

SelectedBlock selectedBlock(const SpreadView *view)
{
    SelectedBlock b;
    const int rows = view->maxRows();
    const QItemSelection sel = view->selectionModel() ? view->selectionModel()->selection() : QItemSelection();
    if (sel.isEmpty()) {
        b.col = b.col2 = view->activeCol();
        b.row = b.row2 = view->activeRow();
        return b;
    }
    int top = rows, bottom = -1, left = view->maxCols(), right = -1;
    for (const QItemSelectionRange &r : sel) {
        top = qMin(top, r.top());
        bottom = qMax(bottom, r.bottom());
        left = qMin(left, r.left());
        right = qMax(right, r.right());
    }
    b.col = left + 1;
    b.col2 = right + 1;
    // Whole columns: every row of some column is selected while no row is
    // selected as a whole (a selection of all rows stays a block of rows).
    const QItemSelectionModel *sm = view->selectionModel();
    const bool columnSelected = rows > 1 && !sm->selectedColumns().isEmpty();
    const bool rowSelected = !sm->selectedRows().isEmpty();
    if (columnSelected && !rowSelected) {
        b.row = b.row2 = -1;
        return b;
    }
    b.row = top + 1;
    b.row2 = bottom + 1;
    return b;
}

} // namespace vel::grid
