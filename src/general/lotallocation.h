#pragma once
// Lot allocation of the general-edition run screen, without widgets: which
// lots of work in process (S_PRODUCT_STORE) every bill-of-materials component
// of the running job is taken from, first in, first out.
//
// The run screen hands over its component grid (rows in grid order) and its
// quantity labels, and gets back the rows the grid must show: every
// component's filled row holds its first lot; when a lot does not cover the
// quantity, copies of the row below it take the following lots, and what no
// lot covers is shown against lot "0" with stock 0 (the closing row). The job
// end books exactly these rows.
//
//  - The quantity to consume of a row: ((good - good as loaded) + (bad - bad
//    as loaded)) x usage, in double precision; every quantity and stock
//    written into a row is truncated toward zero (7.9 -> 7, -2.5 -> -2).
//  - Lots: stock = received - issued over the ledger rows of the component
//    dated today or earlier; only lots with stock above 0 and a lot number
//    are offered (a lot without a number could not be told from a row still
//    waiting for its lot); advance-stock lots ("선진행재고") first, then by
//    lot number as the database compares text.
//  - Lots the operator chose by hand (the lot dialog: a touch on its list or
//    a scan) are kept: a component with chosen lots takes them first, in the
//    order they were chosen, each at most the stock the ledger holds now (a
//    lot another terminal emptied since stays on its row with stock 0 and
//    takes 0; a smaller quantity keeps every chosen lot, the later ones
//    taking less, down to 0). The first chosen lot stands on the filled row,
//    the others on rows inserted below it; what they leave is allocated
//    first in, first out from the lots none of the component's rows holds,
//    on a row inserted after them (second pass). Chosen rows are flagged
//    `chosen`, and the screen shows them apart.
//  - First pass: every filled row of a component without chosen lots asks
//    for the component's first lot. A component standing on several filled
//    rows (lots the server's ##TEMP_REAL_LOT held for the record, which are
//    not kept) gets its quantity once: its later rows are left to the
//    second pass, which gives them what the earlier rows leave.
//  - Second pass, through the rows the first pass inserted or left, in grid
//    order: each reads the component's lots again and takes the first lot
//    none of the component's other rows holds, so a component never reads
//    past its list, never takes a lot twice and never skips an older lot
//    when the ledger changed in between (another terminal took stock); with
//    no such lot left the row becomes the closing row. A component thus
//    gets at most one row per lot plus the closing row.
//  - The second pass runs when the good quantity is not 0, and also when the
//    first pass left rows to it (a bad quantity alone), so no row is left
//    without a lot. After it every row is marked as changed (the screen's
//    KeyUpdateChk with key code 0: "√" for a filled row, "▶" for an inserted
//    one); when it does not run, no row is marked.
//
// Rows inserted by an earlier allocation are dropped first: the allocation
// works from the filled rows alone, so running it twice on one grid gives
// what running it once after a fresh fill gives.

#include "db/dbhelpers.h"

#include <QList>
#include <QString>

#include <optional>

namespace vel::general {

// One row of the component grid, by the grid's column identifiers.
struct LotRow {
    QString component; // 제품코드
    QString name;      // 제품명: how a notice names the row
    QString usage;     // usage
    QString lotNo;     // LOT NO
    QString lotStock;  // LOT재고 (whole number as text; empty cell: empty)
    QString take;      // 투입수량 (whole number as text; empty cell: empty)
    // A row an allocation inserted below its filled row (marked "▶"), not
    // one the grid fill gave.
    bool inserted = false;
    // In a result: the handed-in row this row is, or of which it is a copy
    // (its other cells are that row's); -1 in what the screen hands in.
    int source = -1;
    // In a result: the row is marked as changed.
    bool marked = false;
    // In a result: the row holds a lot the operator chose by hand. Ignored in
    // what the screen hands in (the chosen lots come as a list of their own).
    bool chosen = false;
};

// A lot the operator chose by hand for a component.
struct ChosenLot {
    QString component;
    QString lotNo;
    bool operator==(const ChosenLot &) const = default;
};

// The operator chose `lotNo` on a row of `component` that held `previousLot`.
// When the row held a chosen lot, the new one takes its place in the list;
// otherwise it joins the end. A component holds each chosen lot once: a lot
// already chosen stays where it is, unless it takes the place of the row's
// own chosen lot. An empty lot changes nothing.
void chooseLot(QList<ChosenLot> &chosen, const QString &component, const QString &previousLot, const QString &lotNo);

// The run screen's quantity labels, as their texts.
struct LotQuantities {
    QString good;       // lblOk_Cnt
    QString goodLoaded; // lblOk_Cnt2
    QString bad;        // lblBad_Cnt
    QString badLoaded;  // lblBad_Cnt2 (empty counts 0)
    QString produced;   // lblJakup_Cnt: empty, nothing is allocated
};

struct LotAllocation {
    QList<LotRow> rows;
    QString bad; // lblBad_Cnt as the allocation leaves it: "0" when it was empty
};

// A lot of a component with its stock.
struct Lot {
    QString lotNo;
    double stock = 0;
};

// Where the lots come from: the two ledger reads of one allocation. Behind
// an interface so that a test can change the ledger between them.
class LotReader {
public:
    virtual ~LotReader() = default;
    // The component's first lot in lot order; none when it has no stock or
    // the query failed.
    virtual std::optional<Lot> firstLot(const QString &component) = 0;
    // Every lot of the component in lot order; empty when it has none or
    // the query failed.
    virtual QList<Lot> lots(const QString &component) = 0;
};

// The ledger on a connection, read through gfExists and gRs (closed again
// after each read). A failing query goes to the error handler with
// `location` and reads as no lot. Today is vel::now()'s date when made.
class LedgerLots final : public LotReader {
public:
    LedgerLots(ConRef con, QString location);
    std::optional<Lot> firstLot(const QString &component) override;
    QList<Lot> lots(const QString &component) override;

private:
    ConRef m_con;
    QString m_location;
    QString m_today;
};

// The first lot of `component` with ledger rows up to `today` ("yyyy-mm-dd"):
// lot_no, 재고 (one row at most).
QString sqlFirstLot(const QString &component, const QString &today);
// Every lot of `component` in lot order: lot_no, 재고, reg_date, idx, gubun.
QString sqlLots(const QString &component, const QString &today);

// Allocates lots to the whole grid (the run screen's lsTuip_Sum), keeping
// the lots in `chosen` (those of components the grid does not hold are
// ignored).
LotAllocation allocateLots(const QList<LotRow> &grid, const LotQuantities &quantities, LotReader &reader,
                           const QList<ChosenLot> &chosen = {});

} // namespace vel::general
