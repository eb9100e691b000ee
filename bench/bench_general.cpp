// The general edition's step screen (frm_S_jakupjisi_list) on bench_workorder's
// plant: 20,000 open work orders whose 100,000 steps are all listed, and
// 1,000,000 production records.
//
//   BM_GeneralListRefresh   "작업 전체조회": query + fill + one paint of the grid
//   BM_GeneralListRawFetch  the floor: the same rows through SQLite's own API
//   BM_GeneralJobStart/<records>/<first>
//                           "작업시작" on a step, hand-over included, at 1,000
//                           and at 1,000,000 production records; first = 1:
//                           the day's first record (the clock a day past the
//                           plant's), 0: the day's 501st
//   BM_GeneralJobStartDb/<records>/<first>
//                           the start's statements alone (checks, numbered
//                           batch, read-back) as lsGeneralStart sends them: a
//                           look at the database's share, no target
// Targets: GeneralListRefresh <= 2 x GeneralListRawFetch; GeneralJobStart at
// 1,000,000 <= 2 x at 1,000, for a day's first record and a later one.
//
// Before the measurements the query plans of the list and of the start's
// statements are printed.

#include "benchplant.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/sqltext.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/generaljobstart.h"
#include "general/generalstatements.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace vel::db;
using namespace vel::general;
using namespace benchplant;
using Screen = frm_S_jakupjisi_list;

namespace {

constexpr int kListed = 100000;
const QString kLocation = QStringLiteral("bench");

vel::FixedClock g_clock(kPlantNow);
bool g_noticeShown = false; // a modal notice came up (and was closed)

// Sets the clock for one benchmark: the plant's day, or the day after it,
// on which no record is numbered yet.
struct BenchDay {
    explicit BenchDay(bool firstOfDay) { g_clock.set(firstOfDay ? kPlantNow.addDays(1) : kPlantNow); }
    ~BenchDay() { g_clock.set(kPlantNow); }
    QString digits() const { return vel::now().date().toString(QStringLiteral("yyyyMMdd")); }
    // The record number a start must get on the connected plant: the day's
    // next, and its first sub-serial.
    QString nextRecord() const
    {
        const QByteArray count =
            ("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Op_Seq LIKE '" + gfSqlStr(digits()) + "%'").toLatin1();
        const qint64 serial = countOf(engine()->handle(), count.constData()) + 1;
        return digits() + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0')) + QStringLiteral("001");
    }
};

// A first step, not started, of a work order not started, on a machine that
// runs nothing: the start goes through every check.
struct Target {
    QString order;
    QString step;
    QString process;
    QString machine;
    QString product;
    QString jisiDate;
};

Target pickTarget()
{
    ResultSet rs;
    DbError err;
    gCon->Query(QStringLiteral("SELECT TOP 1 S.SEQ, S.SEQ_SUB, S.process_code, S.equipment_code, S.PRODUCT_CODE,"
                               " S.Jisi_Date FROM B_JAKUPJISI_MASTER_SUB S JOIN B_JAKUPJISI_MASTER M ON M.SEQ = S.SEQ"
                               " WHERE S.END_YN = '1' AND M.end_yn = '1' AND S.Jakup_Sun = 1 AND NOT EXISTS"
                               " (SELECT B.SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB B WHERE B.equipment_code ="
                               " S.equipment_code AND B.END_YN = '2') ORDER BY S.SEQ_SUB"),
                rs, err);
    if (rs.rowCount() != 1)
        return {};
    const auto text = [&rs](int c) { return rs.at(0, c).toString(); };
    return {text(0), text(1), text(2), text(3), text(4), text(5)};
}

// The record a start of `t` wrote (its Op_Seq_sub), empty when none.
QString recordOf(const Target &t) { return gfGetValue(sqlRunningRecord(t.step), gCon, kLocation).toString(); }

// Takes back what a start wrote, so every iteration starts the same step on
// tables of the same size.
bool undoStart(const Target &t)
{
    DbError err;
    return gCon->Execute(QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Seq = '%1'").arg(gfSqlStr(t.step)), nullptr,
                         err)
        && gCon->Execute(
            QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '1' WHERE SEQ_SUB = '%1'").arg(gfSqlStr(t.step)),
            nullptr, err)
        && gCon->Execute(
            QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '1' WHERE SEQ = '%1'").arg(gfSqlStr(t.order)),
            nullptr, err);
}

// ---- the list ---------------------------------------------------------------------

void BM_GeneralListRefresh(benchmark::State &state)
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
BENCHMARK(BM_GeneralListRefresh)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same rows through SQLite's own API: prepare, step, read every field.
// The statement is the list's, written in SQLite's own dialect; the step
// number is declared with the TSQL collation, so its order is the server's.
void BM_GeneralListRawFetch(benchmark::State &state)
{
    SqliteEngine raw(plantPath(1000000)); // the handle knows the TSQL collation
    DbError err;
    if (!raw.open(err))
        return state.SkipWithError("no plant");
    constexpr int kColumns = 22;
    const QByteArray sql =
        QStringLiteral("SELECT B_JAK.SEQ_SUB, B_JAK.Jakup_Sun, B_PR.process_code, B_PR.process_name,"
                       " B_JAK.equipment_code, B_E.equipment_name, '', B_JM.Model_Code, B_JAK.PRODUCT_CODE,"
                       " B_JAK.PRODUCT_CODE, B_JM.PRODUCT_NAME, B_JAK.Jisi_Date, B_JAK.EMPLOYEE_Su,"
                       " B_JAK.employee_No, IFNULL(B_EM.employee_name,''), B_JAK.ORDER_QTY, B_JM.unit_code,"
                       " IFNULL(B_JAK.qty,0), IFNULL(B_JAK.Wan_Yn,''),"
                       " CASE WHEN B_JAK.END_YN = '3' THEN '완료' WHEN B_JAK.END_YN = '2' THEN '진행중'"
                       " WHEN B_JAK.END_YN = '1' THEN '미완료' END, B_JAK.SEQ, B_JM.Last_No"
                       " FROM B_JAKUPJISI_MASTER_SUB B_JAK"
                       " JOIN B_JAKUPJISI_MASTER B_JM ON B_JAK.SEQ = B_JM.SEQ"
                       " LEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = B_JAK.employee_No"
                       " LEFT JOIN B_PROCESS B_PR ON B_JAK.process_code = B_PR.process_code"
                       " JOIN B_EQUIPMENT B_E ON B_E.equipment_code = B_JAK.equipment_code"
                       " WHERE (B_JAK.END_YN <> '3' OR (B_JAK.END_YN = '3' AND B_JAK.end_date = '%1'))"
                       " AND B_JAK.ORDER_QTY <> 0"
                       " ORDER BY B_JAK.SEQ_SUB, B_JAK.Jakup_Sun")
            .arg(kPlantToday)
            .toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(raw.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return state.SkipWithError(sqlite3_errmsg(raw.handle()));
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < kColumns; ++c) {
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
BENCHMARK(BM_GeneralListRawFetch)->Unit(benchmark::kMillisecond)->MinTime(3);

// ---- job start ------------------------------------------------------------------------

void BM_GeneralJobStart(benchmark::State &state)
{
    const bool first = state.range(1) == 1;
    if (!connectTo(plantPath(state.range(0))))
        return state.SkipWithError("no plant");
    const BenchDay day(first);
    const QString expected = day.nextRecord();
    const Target t = pickTarget();
    if (t.step.isEmpty())
        return state.SkipWithError("no step to start");
    Screen *s = showScreen<Screen>();
    const int row = rowOf(s->ss, QStringLiteral("작업지시번호"), t.step);
    if (row < 1)
        return state.SkipWithError("step not listed");
    g_noticeShown = false;
    qint64 started = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s->show();
        // A touch on the row selects its process and machine.
        s->ss->setActiveCell(1, row);
        s->ss_Click(1, row);
        state.ResumeTiming();

        s->btnStart_Click();

        state.PauseTiming();
        const QString record = recordOf(t);
        // The screen the job was handed to, if any, goes away unseen.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != s && w->isVisible())
                w->hide();
        const bool undone = undoStart(t);
        if (g_noticeShown || record != expected || !undone) {
            std::fprintf(stderr, "start of %s: record '%s', expected '%s'%s%s\n", qPrintable(t.step),
                         qPrintable(record), qPrintable(expected), g_noticeShown ? ", refused" : "",
                         undone ? "" : ", not undone");
            state.SkipWithError("the start failed");
            break;
        }
        ++started;
        s->btnFind_Click(); // the row as it stands again
        state.ResumeTiming();
    }
    state.counters["started"] = double(started);
    vel::ui::unloadAll();
}
// Between two starts the 100,000 steps are listed again (not timed): ten
// starts are enough.
BENCHMARK(BM_GeneralJobStart)
    ->Args({1000, 0})
    ->Args({1000000, 0})
    ->Args({1000, 1})
    ->Args({1000000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

GeneralStartInput startInput(const Target &t)
{
    GeneralStartInput in;
    in.edition = Edition::Steps;
    in.processSelected = true;
    in.hasRow = true;
    in.machineSelected = true;
    in.status = QStringLiteral("미완료");
    in.workOrder = t.order;
    in.job = t.step;
    in.sequence = QStringLiteral("1");
    in.processCode = t.process;
    in.equipmentCode = t.machine;
    in.productCode = t.product;
    in.orderQty = QStringLiteral("500");
    in.produced = QStringLiteral("0");
    in.instructionDate = t.jisiDate;
    in.workerCode = QStringLiteral("E00001");
    in.workers = QStringLiteral("1");
    return in;
}

void BM_GeneralJobStartDb(benchmark::State &state)
{
    const bool first = state.range(1) == 1;
    if (!connectTo(plantPath(state.range(0))))
        return state.SkipWithError("no plant");
    const BenchDay day(first);
    const QString expected = day.nextRecord();
    const Target t = pickTarget();
    if (t.step.isEmpty())
        return state.SkipWithError("no step to start");
    const GeneralStartInput in = startInput(t);
    for (auto _ : state) {
        const JobStartResult r = lsGeneralStart(in, gCon, kLocation);

        state.PauseTiming();
        const bool undone = undoStart(t);
        if (r.outcome != JobStartOutcome::Started || r.record != expected || !undone) {
            std::fprintf(stderr, "start of %s: record '%s', expected '%s'%s\n", qPrintable(t.step),
                         qPrintable(r.record), qPrintable(expected), undone ? "" : ", not undone");
            state.SkipWithError("the start failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GeneralJobStartDb)
    ->Args({1000, 0})
    ->Args({1000000, 0})
    ->Args({1000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

void printGeneralPlans()
{
    if (!connectTo(plantPath(1000000)))
        return;
    const Target t = pickTarget();
    if (t.step.isEmpty()) {
        std::fprintf(stderr, "-- no step to start on the plant\n");
        return;
    }
    const BenchDay day(true);
    gSql = sqlStepList(kPlantToday, QString());
    printPlans(QStringLiteral("step list (작업 전체조회)"), gSql);
    printPlans(QStringLiteral("process buttons"), sqlProcessButtons());
    printPlans(QStringLiteral("machines of a touched row"), sqlStepRowEquipment(t.process, t.machine, t.jisiDate));
    printPlans(QStringLiteral("step list of a machine"), sqlStepList(kPlantToday, machineFilter(t.machine, t.process)));
    printPlans(QStringLiteral("machine busy"), sqlStepMachineBusy(t.machine));
    printPlans(QStringLiteral("earlier step open"), sqlEarlierStepOpen(t.order, QStringLiteral("1")));
    const GeneralStartPlan plan = planGeneralStart(startInput(t), gCon, kLocation);
    for (const QString &statement : plan.statements)
        printPlans(QStringLiteral("start batch"), statement);
    printPlans(QStringLiteral("record read-back"), sqlRunningRecord(t.step));
    std::fprintf(stderr, "-- start target %s on %s; steps: %lld, running: %lld\n", qPrintable(t.step),
                 qPrintable(t.machine), countOf(engine()->handle(), "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB"),
                 countOf(engine()->handle(), "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN = '2'"));
}

} // namespace

int main(int argc, char **argv)
{
    benchplant::ScreenBenchProgram program(argc, argv, g_clock);
    // A refused start shows a modal notice: close it and let the benchmark
    // report the refusal rather than wait for a touch.
    QTimer noticeCloser;
    QObject::connect(&noticeCloser, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            g_noticeShown = true;
            w->close();
        }
    });
    noticeCloser.start(100);

    if (!ensurePlant(1000) || !ensurePlant(1000000))
        return 1;
    printGeneralPlans();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}
