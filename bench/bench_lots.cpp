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
using Screen = frm_S_dayReport;

namespace {

constexpr int kComponents = 5;
constexpr int kLotsInStock = 20;
const QString kRecord = QStringLiteral("20261212001001");
const QString kMachine = QStringLiteral("BM1");
const QString kLocation = QStringLiteral("bench");

vel::FixedClock g_clock(kPlantNow);

QString lotsPath(qint64 rows) { return QStringLiteral("/tmp/vel_bench_lots_%1.db").arg(rows); }

QString component(int i) { return QStringLiteral("BP-C%1").arg(i); }

// Lot `n` (1..20) of component `i`: the first component's first lot is
// advance stock, which goes before every other lot.
QString lotOf(int i, int n)
{
    if (i == 1 && n == 1)
        return QStringLiteral("선진행재고-BP-C1");
    return QStringLiteral("BP-C%1-L%2").arg(i).arg(n, 2, 10, QLatin1Char('0'));
}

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

// The plant: masters, the running job, its components' lots and `rows`
// movements of rows / 100 other products.
QString plantScript(qint64 rows)
{
    const qint64 products = rows / 100;
    QString s = QStringLiteral(
        "BEGIN;"
        "INSERT INTO B_CAR (car_code, car_name) VALUES ('BK1', 'HV300');"
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('BP10', '사출');"
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('BE1', '김민수');"
        "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code) VALUES ('BM1', '사출기 1호기', 'BP10');"
        "INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) VALUES ('BM1', 'BP10', 'BP-PA');"
        "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code)"
        " VALUES ('BP-PA', '글로브 박스 도어', 'GB-100', '완제품', 'BK1', 'EA');"
        "INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('BB-PA', '', 'BP-PA', 1);"
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, PRODUCT_NAME, Model_Code, unit_code, Last_No, end_yn)"
        " VALUES ('BW1', 'BP-PA', '글로브 박스 도어', 'HV300', 'EA', 2, '2');"
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, equipment_code,"
        " Jisi_Date, ORDER_QTY, qty, EMPLOYEE_Su, employee_No, END_YN)"
        " VALUES ('BW1-1', 'BW1', 1, 'BP-PA', 'BP10', 'BM1', '2026-12-12', 600, 0, 1, 'BE1', '2');"
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code,"
        " Product_Code, Qty, Bad_Qty, Sdate, Stime, employee_Su, employee_No)"
        " VALUES ('BW1', 'BW1-1', '20261212001', '20261212001001', 'BP10', 'BM1', 'BP-PA', 0, 25, '2026-12-12',"
        " '08:00', 1, 'BE1');");
    for (int i = 1; i <= kComponents; ++i) {
        s += QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code,"
                            " unit_code, use_yn) VALUES ('%1', '부품 %2', 'CP-%2', '원자재', 'BK1', 'EA', 1);"
                            "INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage)"
                            " VALUES ('BB-PA-%2', 'BB-PA', '%1', 1);")
                 .arg(component(i))
                 .arg(i);
        // Five used-up lots, numbered before the others.
        for (int n = 1; n <= 5; ++n)
            s += QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_SU, culgo_su,"
                                " lot_no) VALUES ('%1', '2026-10-%2', '재공품추가', 10, 0, '%3'),"
                                " ('%1', '2026-10-%2', '재공품소모', 0, 10, '%3');")
                     .arg(component(i))
                     .arg(n + 10)
                     .arg(QStringLiteral("BP-C%1-E%2").arg(i).arg(n));
        // 20 lots of 12 received, 2 issued.
        for (int n = 1; n <= kLotsInStock; ++n)
            s += QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_SU, culgo_su,"
                                " lot_no) VALUES ('%1', '2026-11-%2', '재공품추가', 12, 0, '%3'),"
                                " ('%1', '2026-12-01', '재공품소모', 0, 2, '%3');")
                     .arg(component(i))
                     .arg(n, 2, 10, QLatin1Char('0'))
                     .arg(lotOf(i, n));
    }
    // The other products' movements, dated in insertion order over two years
    // (the last weeks after the plant's day): round r of product p belongs to
    // its lot r / 10, whose first movement receives 100 and the others issue 5.
    s += QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                        " INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_SU, culgo_su, lot_no,"
                        " JEGO_SU, last_date, last_time, user_id)"
                        " SELECT 'BX-' || substr('0000' || (i % %2), -5),"
                        " date('2025-01-01', '+' || (i * 730 / %1) || ' days'),"
                        " CASE WHEN (i / %2) % 10 = 0 THEN '재공품추가' ELSE '재공품소모' END,"
                        " CASE WHEN (i / %2) % 10 = 0 THEN 100 ELSE 0 END,"
                        " CASE WHEN (i / %2) % 10 = 0 THEN 0 ELSE 5 END,"
                        " 'BX-' || substr('0000' || (i % %2), -5) || '-' || substr('0' || (i / %2 / 10), -2),"
                        " 0, '2026-01-01', '120000', '' FROM n;")
             .arg(rows)
             .arg(products);
    s += QStringLiteral("COMMIT; ANALYZE;");
    return s;
}

// The plant with `rows` movements of other products, made once.
bool ensureLots(qint64 rows)
{
    const QString path = lotsPath(rows);
    const qint64 expected = rows + kComponents * (5 + kLotsInStock) * 2;
    DbError err;
    if (QFile::exists(path)) {
        SqliteEngine engine(path);
        // Components in use: the lot-selection list offers only those.
        if (engine.open(err) && countOf(engine.handle(), "SELECT COUNT(*) FROM S_PRODUCT_STORE") == expected
            && countOf(engine.handle(), "SELECT COUNT(*) FROM B_PRODUCT_MASTER WHERE use_yn = 1") == kComponents)
            return true;
        engine.close();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    if (!createSchema(path, err) || !SqliteEngine::runRawScript(path, plantScript(rows), err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    return true;
}

// The running job as the work-order screens hand it over.
vel::general::GeneralRunJob runningJob()
{
    vel::general::GeneralRunJob job;
    job.lvEquipment_code = kMachine;
    job.lblseq = QStringLiteral("BW1-1");
    job.lblOp_seq_sub = kRecord;
    job.lblProcess_code = QStringLiteral("BP10");
    job.lblTotal_OK = QStringLiteral("0");
    return job;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vel::ui::applyHouseStyle(app);
    vel::ui::setDisplaySizeOverride(vel::ui::designSize());
    vel::setMessageSink(nullptr);
    vel::ScopedClock clock(g_clock);
    QTemporaryDir folder;
    vel::setProgramFolder(folder.path());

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
