// The results list ("실적내역") on bench_workorder's plants of 1,000 and
// 1,000,000 production records: one day's records of one machine (the day
// and machine with the most records on each plant).
//
//   BM_ResultsList/<records>      the list's statement filled into the
//                                 results screen's grid (SetbindRS)
//   BM_ResultsRawFetch/<records>  the floor: the same rows through SQLite's
//                                 own API
//   BM_ResultsFind/<records>      the whole find as the operator sees it:
//                                 process buttons, list, print counts, the
//                                 day's chart, one paint; no target
// Targets: ResultsList at 1,000,000 <= 2 x ResultsRawFetch at 1,000,000, and
// <= 2 x ResultsList at 1,000.
//
// Before the measurements the query plan of the list is printed.

#include "benchplant.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/localip.h"
#include "grid/spreadview.h"
#include "reports/frm_s_report_sangsan.h"
#include "reports/reportsql.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QDateEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>

using namespace vel::db;
using namespace benchplant;
using Screen = frm_S_Report_Sangsan;

namespace {

vel::FixedClock g_clock(kPlantNow);

// The day and machine address whose list a benchmark shows.
struct ListChoice {
    QString day;
    QString address;
    qint64 rows = 0;
};

// On each plant the day and machine with the most records: the longest list
// an operator of that plant sees.
std::map<qint64, ListChoice> g_choice;

ListChoice chooseList(qint64 records)
{
    SqliteEngine raw(plantPath(records));
    DbError err;
    ListChoice c;
    if (!raw.open(err))
        return c;
    sqlite3_stmt *st = nullptr;
    const char *sql = "SELECT A.JISI_DATE, E.ipaddress, COUNT(*) FROM P_SANGSAN_MASTER A"
                      " JOIN B_EQUIPMENT E ON E.equipment_code = A.Equipment_Code"
                      " WHERE A.JISI_DATE IS NOT NULL GROUP BY A.JISI_DATE, E.ipaddress ORDER BY 3 DESC LIMIT 1";
    if (sqlite3_prepare_v2(raw.handle(), sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        c.day = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        c.address = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        c.rows = sqlite3_column_int64(st, 2);
    }
    sqlite3_finalize(st);
    return c;
}

// The results screen on the plant, bound to the chosen machine and showing
// the chosen day.
Screen *showResults(const ListChoice &c)
{
    vel::db::setConfiguredAddress(c.address);
    Screen *s = showScreen<Screen>();
    s->dtpSt_date->setDate(QDate::fromString(c.day, QStringLiteral("yyyy-MM-dd")));
    return s;
}

void BM_ResultsList(benchmark::State &state)
{
    const ListChoice &c = g_choice[state.range(0)];
    if (!connectTo(plantPath(state.range(0))))
        return state.SkipWithError("no plant");
    Screen *s = showResults(c);
    const QString sql = vel::reports::sqlResults(c.day, c.address, QString());
    int rows = 0;
    for (auto _ : state)
        rows = s->spread().SetbindRS(sql, s->formName());
    state.counters["rows"] = rows;
    if (rows < 1 || rows != c.rows)
        state.SkipWithError("wrong row count");
    vel::ui::unloadAll();
}
BENCHMARK(BM_ResultsList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same rows through SQLite's own API: prepare, bind, step, read every
// field. The statement is the list's, written in SQLite's own dialect.
void BM_ResultsRawFetch(benchmark::State &state)
{
    const ListChoice &c = g_choice[state.range(0)];
    SqliteEngine raw(plantPath(state.range(0))); // the handle knows the TSQL collation
    DbError err;
    if (!raw.open(err))
        return state.SkipWithError("no plant");
    constexpr int kColumns = 23;
    const char *sql =
        "SELECT A.Prod_no, IFNULL(A.Op_Seq_sub,''), IFNULL(A.Process_Code,''), IFNULL(C.process_Name,''),"
        " IFNULL(B_EQ.equipment_name,''), A.Product_Code, IFNULL(B.pumbun,''), IFNULL(B.eono,''),"
        " IFNULL(B.product_name,''), A.JisiQty, A.Qty + A.Bad_Qty, A.Qty, A.Bad_Qty, '', '', '', '', '', '',"
        " IFNULL(A.employee_No,''), IFNULL(D.employee_name,''), CAR.car_name, A.Edate"
        " FROM P_SANGSAN_MASTER A"
        " JOIN B_PRODUCT_MASTER B ON A.Product_Code = B.product_code"
        " JOIN B_CAR CAR ON B.car_code = CAR.car_code"
        " JOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.SEQ = A.Seq AND B_JAK.PROD_NO = A.Prod_no"
        " LEFT JOIN B_JAKUPJISI_MASTER_SUB B_JS ON B_JS.SEQ_SUB = A.Seq_Sub"
        " JOIN B_PROCESS C ON A.Process_Code = C.process_code"
        " LEFT JOIN B_EMPLOYEE D ON A.employee_No = D.employee_no"
        " JOIN B_CAR B_C ON B_C.car_code = B.car_code"
        " JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code ="
        " COALESCE(NULLIF(A.Equipment_Code,''), B_JS.equipment_code, B_JAK.equipment_code)"
        " WHERE A.JISI_DATE = ?1 AND B_EQ.ipaddress = ?2";
    const QByteArray day = c.day.toUtf8();
    const QByteArray address = c.address.toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(raw.handle(), sql, -1, &st, nullptr) != SQLITE_OK)
            return state.SkipWithError(sqlite3_errmsg(raw.handle()));
        sqlite3_bind_text(st, 1, day.constData(), int(day.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, address.constData(), int(address.size()), SQLITE_STATIC);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int col = 0; col < kColumns; ++col) {
                if (sqlite3_column_type(st, col) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, col));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st, col));
            }
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.counters["rows"] = rows;
    if (rows < 1 || rows != c.rows)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_ResultsRawFetch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ResultsFind(benchmark::State &state)
{
    const ListChoice &c = g_choice[state.range(0)];
    if (!connectTo(plantPath(state.range(0))))
        return state.SkipWithError("no plant");
    Screen *s = showResults(c);
    for (auto _ : state) {
        s->btnFind_Click();
        s->repaint();
    }
    state.counters["rows"] = s->ss->maxRows();
    if (s->ss->maxRows() != c.rows)
        state.SkipWithError("wrong row count");
    vel::ui::unloadAll();
}
BENCHMARK(BM_ResultsFind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    benchplant::ScreenBenchProgram program(argc, argv, g_clock);

    for (qint64 records : {qint64(1000), qint64(1000000)}) {
        if (!ensurePlant(records))
            return 1;
        g_choice[records] = chooseList(records);
        const ListChoice &c = g_choice[records];
        std::fprintf(stderr, "plant of %lld records: %lld records on %s at %s\n", records, c.rows, qPrintable(c.day),
                     qPrintable(c.address));
        // The generator puts no machine on work orders: the list must find
        // the records' own machines.
        if (c.rows < 1)
            return 1;
    }
    if (connectTo(plantPath(1000000))) {
        const ListChoice &c = g_choice[1000000];
        printPlans(QStringLiteral("results list"), vel::reports::sqlResults(c.day, c.address, QString()));
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}
