#pragma once
// The selected block of a grid, as the routines that act on "the selected
// rows" read it: columns col..col2 and rows row..row2 (grid numbers, from 1).
// A selection of whole columns gives rows -1 (whole columns hold no rows of
// their own); with nothing selected the block is the active cell.

namespace vel::grid {

class SpreadView;

struct SelectedBlock {
    int col = 0, row = 0, col2 = 0, row2 = 0;
    bool wholeColumns() const { return row == -1; }
};

SelectedBlock selectedBlock(const SpreadView *view);

} // namespace vel::grid
