// The home screen on a plant that has run for years: 20,000 listed work
// orders with 100,000 steps and 1,000,000 production records.
//
//   BM_ListRefresh        "작업 전체조회": query + fill + one paint of the grid
//   BM_ListRawFetch/<c>   the floor: the same rows through SQLite's own API
//                         (c = 1: in the list's collated order, 0: binary order)
//   BM_ListQuery          the list statement through the T-SQL layer alone
//   BM_StepList           a touch on an order: its steps, coloured
//   BM_JobStart/<records> "작업시작" on a step, hand-over included, at 1,000
//                         and at 1,000,000 production records
//   BM_JobStartDb/<records> the start's statements alone (record check,
//                         numbering batch, read-back), at both sizes
//   BM_JobStartSync/<full> "작업시작" at 1,000,000 records with the terminal's
//                         synchronous=FULL (full = 1: each commit on the disk
//                         before it is reported) and with NORMAL (0)
// Targets: ListRefresh <= 2 x ListRawFetch; JobStart at 1,000,000 <= 2 x at 1,000;
// JobStartSync/1 <= 2 x JobStartSync/0.
//
// The plant files are made once in /tmp (about a minute for the large one)
// and reused between runs; delete them to rebuild. Before the measurements
// the query plans of the start's statements are printed: the record check
// and the numbering must search an index, never scan the records.

#include "benchplant.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/tsql/translator.h"
#include "grid/spreadview.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "screens/workorder/workorderstatements.h"
#include "ui/forms.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace vel::db;
using namespace vel::screens::workorder;
using Screen = frm_S_jakupjisi_list_Velmorak;
using namespace benchplant;

namespace {

const QDateTime &kNow = kPlantNow;
const QString &kToday = kPlantToday;
constexpr int kListed = 20000;

vel::FixedClock g_clock(kNow);
QTemporaryDir *g_folder = nullptr; // program folder (error log)

// A step that is not started and has no record: the start creates one.
using Target = benchplant::StartTarget;
using benchplant::undoStart;
constexpr auto pickTarget = benchplant::pickStartTarget;

// ---- the list ---------------------------------------------------------------------

void BM_ListRefresh(benchmark::State &state)
{
    if (!connectTo(plantPath(1000000)))
        return state.SkipWithError("no plant");
    Screen *s = showScreen<Screen>();
    for (auto _ : state) {
        s->btnFind_Click();
        s->ss->viewport()->repaint();
        if (s->ss->maxRows() != kListed)
            state.SkipWithError("wrong row count");
    }
    state.counters["rows"] = s->ss->maxRows();
    vel::ui::unloadAll();
}
BENCHMARK(BM_ListRefresh)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same rows through SQLite's own API: prepare, step, read every field.
void BM_ListRawFetch(benchmark::State &state)
{
    // Arg 1: sorted with the text collation the list's order needs (as the
    // server sorts); arg 0: SQLite's binary order.
    const bool collated = state.range(0) == 1;
    SqliteEngine raw(plantPath(1000000)); // the handle knows the TSQL collation
    DbError err;
    if (!raw.open(err))
        return state.SkipWithError("no plant");
    const QByteArray sql =
        QStringLiteral(
            "SELECT IFNULL(B_JAK.SEQ,''), P_PS.Manage_No, P_PS.Order_Date, P_PS.customer_code, B_C.customer_Name,"
            " P_PS.order_no, P_PS.Job_Order_No, P_PS.Project_Code, P_PS.Project_Name, B_JAK.product_code, B_PM.type,"
            " B_CA.car_name, B_PM.pumbun, B_PM.product_name, B_PM.unit_code, IFNULL(B_JAK.Jisi_Date,'%1'),"
            " P_PS.Demand_su, IFNULL(B_JAK.order_qty,P_PS.Demand_su), IFNULL(B_JAK.QTY,0), B_JAK.bigo"
            " FROM B_JAKUPJISI_MASTER B_JAK"
            " JOIN P_PRODUCT_SUJU P_PS ON P_PS.Manage_No = B_JAK.Manage_No"
            " JOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = B_JAK.product_code"
            " JOIN B_CAR B_CA ON B_CA.car_code = B_PM.car_code"
            " JOIN B_CUSTOMER B_C ON B_C.customer_code = P_PS.customer_code"
            " WHERE (B_JAK.end_yn <> '3' OR (B_JAK.end_yn = '3' AND B_JAK.end_date = '%1'))"
            " AND B_JAK.order_qty <> 0 AND (B_JAK.QTY / NULLIF(IFNULL(B_JAK.order_qty,P_PS.Demand_su),0)) <> 1"
            " ORDER BY 1%2")
            .arg(kToday, collated ? QStringLiteral(" COLLATE TSQL") : QString())
            .toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(raw.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return state.SkipWithError(sqlite3_errmsg(raw.handle()));
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 20; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            }
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.counters["rows"] = rows;
    if (rows != kListed)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_ListRawFetch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ListQuery(benchmark::State &state)
{
    if (!connectTo(plantPath(1000000)))
        return state.SkipWithError("no plant");
    gSql = sqlWorkOrderList(kToday, QString());
    const QString sql = gSql;
    for (auto _ : state) {
        ResultSet rs;
        DbError err;
        if (!gCon->Query(sql, rs, err) || rs.rowCount() != kListed)
            state.SkipWithError("query failed");
    }
}
BENCHMARK(BM_ListQuery)->Unit(benchmark::kMillisecond)->MinTime(3);

// ---- the steps of one order ---------------------------------------------------------

void BM_StepList(benchmark::State &state)
{
    if (!connectTo(plantPath(1000000)))
        return state.SkipWithError("no plant");
    Screen *s = showScreen<Screen>();
    const int row = s->ss->maxRows() / 2;
    s->ss->setActiveCell(1, row);
    for (auto _ : state) {
        s->ss_Click(1, row);
        s->ss2->viewport()->repaint();
    }
    state.counters["steps"] = s->ss2->maxRows();
    if (s->ss2->maxRows() != 5)
        state.SkipWithError("wrong step count");
    vel::ui::unloadAll();
}
BENCHMARK(BM_StepList)->Unit(benchmark::kMillisecond);

// ---- job start ------------------------------------------------------------------------

// `sync`: the synchronous setting of the connection; null keeps the engine's.
void runJobStart(benchmark::State &state, qint64 records, const char *sync)
{
    if (!connectTo(plantPath(records)))
        return state.SkipWithError("no plant");
    if (sync)
        sqlite3_exec(engine()->handle(), sync, nullptr, nullptr, nullptr);
    const Target t = pickTarget();
    if (t.step.isEmpty())
        return state.SkipWithError("no step to start");
    Screen *s = showScreen<Screen>();
    const int orderRow = rowOf(s->ss, QStringLiteral("작업지시번호"), t.order);
    if (orderRow < 1)
        return state.SkipWithError("order not listed");
    qint64 started = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s->show();
        s->ss->setActiveCell(1, orderRow);
        s->ss_Click(1, orderRow);
        s->ss2->setActiveCell(1, rowOf(s->ss2, QStringLiteral("작업지시세부번호"), t.step));
        state.ResumeTiming();

        s->btnStart_Click();

        state.PauseTiming();
        auto *run = vel::ui::loadedForm<frm_S_dayReport_Velmorak>();
        if (!run || run->lblOp_seq_sub->text().isEmpty())
            state.SkipWithError("the start failed");
        else
            ++started;
        if (run)
            run->hide();
        if (!undoStart(t))
            state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
    state.counters["started"] = double(started);
    vel::ui::unloadAll();
}

void BM_JobStart(benchmark::State &state) { runJobStart(state, state.range(0), nullptr); }
BENCHMARK(BM_JobStart)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_JobStartSync(benchmark::State &state)
{
    runJobStart(state, 1000000, state.range(0) ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}
BENCHMARK(BM_JobStartSync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// The start's statements as the screen sends them, without the screen.
void BM_JobStartDb(benchmark::State &state)
{
    const qint64 records = state.range(0);
    if (!connectTo(plantPath(records)))
        return state.SkipWithError("no plant");
    const Target t = pickTarget();
    if (t.step.isEmpty())
        return state.SkipWithError("no step to start");
    StartValues v;
    v.workOrder = t.order;
    v.step = t.step;
    v.processCode = QStringLiteral("P10");
    v.productCode = QStringLiteral("P00001");
    v.workerCode = QStringLiteral("E00001");
    v.instructionDate = kToday;
    v.target = 500;
    v.workers = 1;
    v.today = kToday;
    v.dayDigits = QStringLiteral("20261212");
    v.startTime = QStringLiteral("09:30");
    v.changeTime = QStringLiteral("093000");
    for (auto _ : state) {
        gSql = sqlExistingRecord(v.step);
        if (!gfGetValue(gSql, gCon, QStringLiteral("bench")).toString().isEmpty())
            state.SkipWithError("the step has a record");
        gSqlArr = QStringList{QString()};
        for (int i = 0; i < 3; ++i) {
            if (i == 0)
                gSql = sqlInsertRecord(v);
            else if (i == 1)
                gSql = sqlStepInProgress(v.step);
            else
                gSql = sqlWorkOrderInProgress(v.workOrder);
            gSqlArr.last() = gSql;
            gSqlArr.append(QString());
        }
        gSqlArr.removeLast();
        if (!gfExecuteBatchChk(gSqlArr, gCon, QStringLiteral("bench"), 1))
            state.SkipWithError("the batch failed");
        gSql = sqlExistingRecord(v.step);
        benchmark::DoNotOptimize(gfGetValue(gSql, gCon, QStringLiteral("bench")));

        state.PauseTiming();
        if (!undoStart(t))
            state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JobStartDb)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void printStartPlans()
{
    if (!connectTo(plantPath(1000000)))
        return;
    const Target t = pickTarget();
    StartValues v;
    v.workOrder = t.order;
    v.step = t.step;
    v.dayDigits = QStringLiteral("20261212");
    gSql = sqlExistingRecord(v.step);
    printPlans(QStringLiteral("record check"), gSql);
    gSql = sqlInsertRecord(v);
    printPlans(QStringLiteral("numbered insert"), gSql);
    gSql = sqlStepInProgress(v.step);
    printPlans(QStringLiteral("step status"), gSql);
    gSql = sqlWorkOrderInProgress(v.workOrder);
    printPlans(QStringLiteral("work-order status"), gSql);
    gSql = sqlRunningRecord(v.step);
    printPlans(QStringLiteral("running record (생산작업현황)"), gSql);
    gSql = sqlSteps(v.workOrder);
    printPlans(QStringLiteral("steps of an order"), gSql);
    gSql = sqlWorkOrderList(kToday, QString());
    printPlans(QStringLiteral("work-order list"), gSql);
    std::fprintf(stderr, "-- today's records: %lld, all records: %lld\n",
                 countOf(engine()->handle(), "SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Op_Seq_sub LIKE '20261212%'"),
                 countOf(engine()->handle(), "SELECT COUNT(*) FROM P_SANGSAN_MASTER"));
}

} // namespace

int main(int argc, char **argv)
{
    benchplant::ScreenBenchProgram program(argc, argv, g_clock);
    g_folder = &program.folder();

    if (!ensurePlant(1000) || !ensurePlant(1000000))
        return 1;
    printStartPlans();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}
