// Fill speed of the grid binding: 10,000 rows x 20 columns from the embedded
// database into a laid-out grid (SetbindRS), against fetching the same rows
// through the database layer alone (Connection::Query, gfOpenRS).
// Target: (fetch + fill) / fetch <= 2.

#include "grid/clsspread.h"
#include "grid/spreadview.h"

#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include <QApplication>
#include <QTemporaryDir>

#include "benchgrid.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vel::db;

namespace {

// Points at the QTemporaryDir that main owns; dbPath and plantPath dereference it, so main must
// set it before any database is made or opened.
QTemporaryDir *g_dir = nullptr;

QString dbPath() { return g_dir->filePath(QStringLiteral("bench_grid.db")); }
QString plantPath() { return g_dir->filePath(QStringLiteral("bench_plant.db")); }
// Number of rows the home-list statement returned when the plant was built; the home-list
// benchmarks check against it because generatePlant, not this file, decides how many orders pass
// the statement's filter.
int g_plantRows = 0;

using benchgrid::kCols;
using benchgrid::kQuery;
using benchgrid::kRows;
using benchgrid::layOut;

bool makeDatabase() { return benchgrid::makeDatabase(dbPath()); }

// Fetch alone: each round queries into a fresh ResultSet, so the time includes building every cell
// but no grid work; a short result marks the run as skipped.
void BM_FetchQuery(benchmark::State &state)
{
    for (auto _ : state) {
        ResultSet rs;
        DbError err;
        if (!gCon->Query(kQuery, rs, err) || rs.rowCount() != kRows)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(rs.cells.data());
    }
    // Counting rows as items gives every benchmark here a rows-per-second rate, which makes the
    // fetch and fill figures directly comparable against the target ratio of 2.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FetchQuery)->Unit(benchmark::kMillisecond);

void BM_FetchOpenRS(benchmark::State &state)
{
    for (auto _ : state) {
        // gfOpenRS fills the global gRs; it is closed in each round so every iteration opens the
        // recordset anew.
        if (!gfOpenRS(kQuery) || gRs->RecordCount() != kRows)
            state.SkipWithError("gfOpenRS failed");
        gRs->Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FetchOpenRS)->Unit(benchmark::kMillisecond);

// Fetch + fill into a hidden grid (the screens refill while hidden too).
void BM_SetbindRS(benchmark::State &state)
{
    // The grid is bound and laid out once, outside the loop, so only SetbindRS (fetch plus fill)
    // is timed; its return value is the number of rows filled.
    vel::grid::SpreadView view;
    clsSpread spread;
    spread.Spr(&view);
    layOut(spread);
    for (auto _ : state) {
        if (spread.SetbindRS(kQuery, QStringLiteral("bench")) != kRows)
            state.SkipWithError("SetbindRS failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SetbindRS)->Unit(benchmark::kMillisecond);

// Fetch + fill into a shown 1920 x 1040 grid and paint it once.
void BM_SetbindRSAndPaint(benchmark::State &state)
{
    vel::grid::SpreadView view;
    clsSpread spread;
    spread.Spr(&view);
    layOut(spread);
    // Sizing, showing and processing pending events before the loop lets the first layout and show
    // events happen untimed; repaint() inside the loop then paints synchronously within each timed
    // round.
    view.resize(1920, 1040);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (spread.SetbindRS(kQuery, QStringLiteral("bench")) != kRows)
            state.SkipWithError("SetbindRS failed");
        view.viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SetbindRSAndPaint)->Unit(benchmark::kMillisecond);

// The fill alone, from rows already fetched.
void BM_FillOnly(benchmark::State &state)
{
    vel::grid::SpreadView view;
    clsSpread spread;
    spread.Spr(&view);
    layOut(spread);
    ResultSet rs;
    DbError err;
    // Rows are fetched once and untimed, so the loop measures view.bind alone; the query's result
    // is not checked here.
    gCon->Query(kQuery, rs, err);
    for (auto _ : state)
        view.bind(rs);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillOnly)->Unit(benchmark::kMillisecond);

// The home screen's own list statement on a plant with 10,000 open work
// orders, through the T-SQL layer: fetch alone against fetch + fill.
QString homeListStatement()
{
    // Today's date goes into the statement twice: as the instruction date for rows without one,
    // and in the filter that keeps orders finished today (end_yn '3') on the list.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QStringList lines = {
        "SELECT",
        "        ISNULL(B_JAK.SEQ,'') as [작업지시번호],",
        "        P_PS.Manage_No as [관리번호],",
        "        P_PS.Order_Date as [수주일자],",
        "        P_PS.customer_code as [거래처코드],",
        "        B_C.customer_Name as [거래처],",
        "        P_PS.order_no as [수주번호],",
        "        P_PS.Job_Order_No as [Job_Order_No],",
        "        P_PS.Project_Code as [프로젝트 코드],",
        "        P_PS.Project_Name as [프로젝트명],",
        "        B_JAK.product_code as [품번코드],",
        "        B_PM.type As [구분],",
        "        B_CA.car_name As [기종],",
        "        B_PM.pumbun as [품번],",
        "        B_PM.product_name as [품명],",
        "        B_PM.unit_code as [단위],",
        "        ISNULL(B_JAK.Jisi_Date,'" + today + "') as [지시일자],",
        "        P_PS.Demand_su as [요청수량],",
        "        ISNULL(B_JAK.order_qty,P_PS.Demand_su)  as [지시수량],",
        "        ISNULL(B_JAK.QTY,0) as [생산수량],",
        "        B_JAK.bigo as [비고]",
        "from B_JAKUPJISI_MASTER B_JAK",
        "Join P_PRODUCT_SUJU P_PS On P_PS.Manage_No = B_JAK.Manage_No",
        "Join B_PRODUCT_MASTER B_PM  On B_PM.product_code = B_JAK.product_code",
        "Join B_CAR B_CA On B_CA.car_code = B_PM.car_code",
        "Join B_CUSTOMER B_C On B_C.customer_code = P_PS.customer_code",
        "WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '" + today + "'))",
        "and b_jak.order_qty <> '0' and (B_JAK.QTY/ISNULL(B_JAK.order_qty,P_PS.Demand_su)) <>'1'",
        " ORDER BY [작업지시번호]"};
    // Each line is prefixed with a newline because the lines carry no trailing spaces;
    // concatenating them directly would fuse, for example, "[비고]" with "from".
    QString sql;
    for (const QString &line : lines)
        sql += QLatin1Char('\n') + line;
    return sql;
}

// Switches the global connection to the plant database for one benchmark's scope and back to the
// grid database afterwards, so benchmarks that run later still query the grid database.
struct PlantConnection {
    PlantConnection()
    {
        setEngineFactory(
            [](const Connection &) -> std::unique_ptr<Engine> { return std::make_unique<SqliteEngine>(plantPath()); });
        gfDBConnect();
    }
    ~PlantConnection()
    {
        // The global recordset is released before the connection is rebuilt on the other database.
        gRs.reset();
        setEngineFactory(
            [](const Connection &) -> std::unique_ptr<Engine> { return std::make_unique<SqliteEngine>(dbPath()); });
        gfDBConnect();
    }
};

// Fetch alone through the T-SQL layer, the baseline for the home list's fetch plus fill below.
void BM_HomeListFetch(benchmark::State &state)
{
    PlantConnection plant;
    const QString sql = homeListStatement();
    for (auto _ : state) {
        ResultSet rs;
        DbError err;
        if (!gCon->Query(sql, rs, err) || rs.rowCount() != g_plantRows)
            state.SkipWithError(qPrintable(QStringLiteral("query failed: ") + err.description));
        benchmark::DoNotOptimize(rs.cells.data());
    }
    state.counters["rows"] = g_plantRows;
}
BENCHMARK(BM_HomeListFetch)->Unit(benchmark::kMillisecond);

void BM_HomeListSetbindRS(benchmark::State &state)
{
    PlantConnection plant;
    const QString sql = homeListStatement();
    vel::grid::SpreadView view;
    clsSpread spread;
    spread.Spr(&view);
    layOut(spread);
    for (auto _ : state) {
        if (spread.SetbindRS(sql, QStringLiteral("bench")) != g_plantRows)
            state.SkipWithError("SetbindRS failed");
    }
    state.counters["rows"] = g_plantRows;
}
BENCHMARK(BM_HomeListSetbindRS)->Unit(benchmark::kMillisecond);

// Builds the plant with kRows work orders, two steps each and 20,000 history records, then runs
// the home statement once through the same engine to record how many rows the benchmarks must get.
bool makePlant()
{
    DbError err;
    if (!createSchema(plantPath(), err)) {
        fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    SqliteEngine engine(plantPath());
    if (!engine.open(err))
        return false;
    PlantSize size;
    size.workOrders = kRows;
    size.stepsPerOrder = 2;
    size.historyRecords = 20000;
    QString error;
    if (!generatePlant(engine.handle(), size, &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    ResultSet rs;
    if (!engine.execute(homeListStatement(), &rs, nullptr, err)) {
        fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    g_plantRows = rs.rowCount();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is created so widgets can be made and painted without a display; it
    // overrides any platform already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The directory lives until main returns, and both database files are removed with it.
    QTemporaryDir dir;
    g_dir = &dir;
    if (!makeDatabase() || !makePlant()) {
        fprintf(stderr, "cannot build the benchmark database\n");
        return 1;
    }
    // The default engine factory points at the grid database; gfDBConnect then opens the global
    // gCon that the fetch and fill benchmarks use.
    setEngineFactory(
        [](const Connection &) -> std::unique_ptr<Engine> { return std::make_unique<SqliteEngine>(dbPath()); });
    if (!gfDBConnect()) {
        fprintf(stderr, "cannot open the benchmark database\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The globals are released here, while the temporary directory and the application still
    // exist, rather than after main returns.
    gRs.reset();
    gCon.reset();
    return 0;
}
