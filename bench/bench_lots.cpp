// The general edition's run screen (frm_S_dayReport) loading a running job
// whose five components take their lots first in, first out, on work-in-process
// ledgers (S_PRODUCT_STORE) of growing length.
//
// Each plant holds one running job (product BP-PA on machine BM1) whose record
// has 25 bad pieces; its bill of materials has five components, usage 1, each
// with 20 lots of 10 in stock (and five used-up lots ordered before them);
// the first component's first lot is advance stock. Loading the job thus
// needs 25 of every component: 10 + 10 + 5 over three lots, so the grid shows
// 15 rows. Around them the ledger holds <rows> movements of other products in
// rows / 10 lots (10 movements a lot, 10 lots a product), dated over two years.
//
//   BM_LotsQuery/<rows>       lsQuery: the job, the machines, the component
//                             grid, the allocation (5 first-lot reads, 10 lot
//                             lists) and the rows bound to the grid
//   BM_LotsAllocation/<rows>  the allocation alone on the grid's rows, through
//                             the ledger on the connection: a look at the
//                             database's share, no target
//   BM_LotSelectList/<rows>   the lot-selection dialog's list of the first
//                             component (its 20 lots in stock)
// Targets: LotsQuery and LotSelectList at 1,000,000 rows / 100,000 lots
// <= 2 x at 1,000 rows / 100 lots.
//
// The plants are made once in /tmp (some seconds for the large one)
// and reused; delete them to rebuild. Before the measurements the query plans
// of both lot statements are printed: each must search an index of
// S_PRODUCT_STORE by product, never scan the ledger.

#include "benchlots.h"
#include "benchplant.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "general/dayreportsql.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_lot_select.h"
#include "general/generallistscreen.h"
#include "general/lotallocation.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace vel::db;
using namespace benchplant;
using namespace benchlots;
using Screen = frm_S_dayReport;

namespace {

vel::FixedClock g_clock(kPlantNow);

// The grid the load must give, "component|lot|stock|take" a row.
QStringList expectedGrid()
{
    QStringList out;
    for (int i = 1; i <= kComponents; ++i) {
        // Lots 1 to 3 in lot order (the first component's advance lot first).
        out << QStringLiteral("%1|%2|10|10").arg(component(i), lotOf(i, 1))
            << QStringLiteral("%1|%2|10|10").arg(component(i), lotOf(i, 2))
            << QStringLiteral("%1|%2|10|5").arg(component(i), lotOf(i, 3));
    }
    return out;
}

QStringList gridLines(Screen *s)
{
    QStringList out;
    clsSpread &g = s->spread();
    for (int r = 1; r <= s->ss->maxRows(); ++r)
        out << QStringList{g.TextWithColID(QStringLiteral("제품코드"), r), g.TextWithColID(QStringLiteral("LOT NO"), r),
                           g.TextWithColID(QStringLiteral("LOT재고"), r),
                           g.TextWithColID(QStringLiteral("투입수량"), r)}
                   .join(QLatin1Char('|'));
    return out;
}

QStringList allocationLines(const vel::general::LotAllocation &a)
{
    QStringList out;
    for (const vel::general::LotRow &r : a.rows)
        out << QStringList{r.component, r.lotNo, r.lotStock, r.take}.join(QLatin1Char('|'));
    return out;
}

// Reports a grid other than the expected one; true when it is the expected.
bool checkGrid(benchmark::State &state, const QStringList &grid)
{
    if (grid == expectedGrid())
        return true;
    std::fprintf(stderr, "grid:\n  %s\nexpected:\n  %s\n", qPrintable(grid.join(QStringLiteral("\n  "))),
                 qPrintable(expectedGrid().join(QStringLiteral("\n  "))));
    state.SkipWithError("wrong grid");
    return false;
}

// The run screen alone, showing the running job of `rows`' plant.
Screen *openJob(qint64 rows)
{
    if (!ensureLots(rows) || !connectTo(lotsPath(rows)))
        return nullptr;
    Screen *s = showScreen<Screen>();
    s->lsOpen(runningJob(), nullptr);
    QApplication::processEvents();
    return s;
}

void BM_LotsQuery(benchmark::State &state)
{
    Screen *s = openJob(state.range(0));
    if (!s)
        return state.SkipWithError("no plant");
    if (!checkGrid(state, gridLines(s)))
        return;
    for (auto _ : state)
        s->lsQuery();
    if (checkGrid(state, gridLines(s)))
        state.counters["rows"] = s->ss->maxRows();
    vel::ui::unloadAll();
}
BENCHMARK(BM_LotsQuery)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LotsAllocation(benchmark::State &state)
{
    Screen *s = openJob(state.range(0));
    if (!s)
        return state.SkipWithError("no plant");
    // The grid as the fill leaves it, before any allocation.
    s->lsBottomQuery();
    QList<vel::general::LotRow> filled;
    for (int r = 1; r <= s->ss->maxRows(); ++r) {
        vel::general::LotRow row;
        row.component = s->spread().TextWithColID(QStringLiteral("제품코드"), r);
        row.usage = s->spread().TextWithColID(QStringLiteral("usage"), r);
        row.lotNo = s->spread().TextWithColID(QStringLiteral("LOT NO"), r);
        filled << row;
    }
    vel::general::LotQuantities q;
    q.good = q.goodLoaded = QStringLiteral("0");
    q.bad = QStringLiteral("25");
    q.badLoaded = QStringLiteral("0");
    q.produced = QStringLiteral("25");
    vel::general::LotAllocation a;
    for (auto _ : state) {
        vel::general::LedgerLots ledger(gCon, kLocation);
        a = vel::general::allocateLots(filled, q, ledger);
    }
    checkGrid(state, allocationLines(a));
    vel::ui::unloadAll();
}
BENCHMARK(BM_LotsAllocation)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LotSelectList(benchmark::State &state)
{
    Screen *s = openJob(state.range(0));
    if (!s)
        return state.SkipWithError("no plant");
    // The first component's row, as a touch on its lot cell opens it.
    vel::general::LotSelectScreen screen{s, s->lblProduct_code, s->lblOp_seq_sub, s->lblJakupdate, &s->spread(), 1};
    frm_S_lot_select d(screen);
    d.lsProductCode(component(1), lotOf(1, 1), kRecord, kMachine);
    for (auto _ : state)
        d.lsLoad();
    // Every lot in stock of the component, each once.
    if (d.ss->maxRows() != kLotsInStock)
        return state.SkipWithError("wrong lot list");
    state.counters["rows"] = d.ss->maxRows();
    vel::ui::unloadAll();
}
BENCHMARK(BM_LotSelectList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

// The plans of both lot statements (and of the component grid's fill) on the
// large plant.
void printLotPlans()
{
    if (!connectTo(lotsPath(1000000)))
        return;
    const QString today = kPlantToday;
    printPlans(QStringLiteral("first lot"), vel::general::sqlFirstLot(component(1), today));
    printPlans(QStringLiteral("lots"), vel::general::sqlLots(component(1), today));
    printPlans(QStringLiteral("lot selection"), vel::general::sqlLotSelectList(component(1), today));
    printPlans(QStringLiteral("components"), vel::general::sqlComponents(QStringLiteral("BP-PA"), kRecord));
    std::fprintf(
        stderr, "-- ledger rows: %lld, lots: %lld\n",
        countOf(engine()->handle(), "SELECT COUNT(*) FROM S_PRODUCT_STORE"),
        countOf(engine()->handle(), "SELECT COUNT(DISTINCT PRODUCT_CODE || '/' || lot_no) FROM S_PRODUCT_STORE"));
}

} // namespace

int main(int argc, char **argv)
{
    benchplant::ScreenBenchProgram program(argc, argv, g_clock);

    if (!ensureLots(1000) || !ensureLots(1000000))
        return 1;
    printLotPlans();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}
