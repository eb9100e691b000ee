// Fill speed of the grid binding: 10,000 rows x 20 columns from the embedded
// database into a laid-out grid (SetbindRS), against fetching the same rows
// through the database layer alone (Connection::Query, gfOpenRS).
// Target: (fetch + fill) / fetch <= 2.

#include "grid/clsspread.h"
#include "grid/spreadview.h"

#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "db/sqliteengine.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vel::db;

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 20;

QTemporaryDir *g_dir = nullptr;

QString dbPath() { return g_dir->filePath(QStringLiteral("bench_grid.db")); }

// Twenty fields as a work-order list has them: texts, dates and quantities.
const char *kCreate =
    "CREATE TABLE WO (SEQ VARCHAR(20) COLLATE TSQL PRIMARY KEY, MANAGE_NO VARCHAR(20) COLLATE TSQL,"
    " ORDER_DATE VARCHAR(10) COLLATE TSQL, CUST_CODE VARCHAR(20) COLLATE TSQL, CUST VARCHAR(40) COLLATE TSQL,"
    " ORDER_NO VARCHAR(20) COLLATE TSQL, JOBNO VARCHAR(40) COLLATE TSQL, PRJ_CODE VARCHAR(20) COLLATE TSQL,"
    " PRJ_NAME VARCHAR(60) COLLATE TSQL, PRODUCT VARCHAR(20) COLLATE TSQL, KIND VARCHAR(10) COLLATE TSQL,"
    " MODEL VARCHAR(40) COLLATE TSQL, PART VARCHAR(40) COLLATE TSQL, NAME VARCHAR(60) COLLATE TSQL,"
    " UNIT VARCHAR(10) COLLATE TSQL, JISI_DATE VARCHAR(10) COLLATE TSQL, DEMAND NUMERIC(18,3),"
    " ORDER_QTY NUMERIC(18,3), QTY NUMERIC(18,3), BIGO VARCHAR(100) COLLATE TSQL);";

const QString kQuery = QStringLiteral(
    "SELECT SEQ, MANAGE_NO, ORDER_DATE, CUST_CODE, CUST, ORDER_NO, JOBNO, PRJ_CODE, PRJ_NAME, PRODUCT, KIND,"
    " MODEL, PART, NAME, UNIT, JISI_DATE, DEMAND, ORDER_QTY, QTY, BIGO FROM WO ORDER BY SEQ");

bool makeDatabase()
{
    DbError err;
    if (!SqliteEngine::runRawScript(dbPath(), QString::fromUtf8(kCreate), err)) {
        fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    SqliteEngine engine(dbPath()); // its handle knows the TSQL collation
    if (!engine.open(err))
        return false;
    sqlite3 *db = engine.handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO WO VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    const char *names[] = {"프런트 도어 트림", "리어 범퍼 브래킷", "콘솔 박스 어셈블리", "시트 레일 커버"};
    for (int i = 0; i < kRows; ++i) {
        auto text = [&](int col, const QString &v) {
            const QByteArray b = v.toUtf8();
            sqlite3_bind_text(st, col, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        };
        text(1, QStringLiteral("W%1").arg(20261200000LL + i));
        text(2, QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')));
        text(3, QStringLiteral("2026-11-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        text(4, QStringLiteral("C%1").arg(i % 50, 4, 10, QLatin1Char('0')));
        text(5, QStringLiteral("대한정밀(주) %1공장").arg(i % 7));
        text(6, QStringLiteral("SO-%1").arg(i));
        text(7, QStringLiteral("JOB-%1").arg(100000 + i));
        text(8, QStringLiteral("PRJ-%1").arg(i % 40));
        text(9, QStringLiteral("신차 프로젝트 %1").arg(i % 40));
        text(10, QStringLiteral("P%1").arg(880000 + i));
        text(11, QStringLiteral("완제품"));
        text(12, QStringLiteral("SP%1").arg(i % 9));
        text(13, QStringLiteral("88%1-A").arg(i, 6, 10, QLatin1Char('0')));
        text(14, QString::fromUtf8(names[i % 4]));
        text(15, QStringLiteral("EA"));
        text(16, QStringLiteral("2026-12-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        sqlite3_bind_double(st, 17, 1000.0 + i);
        sqlite3_bind_double(st, 18, 900.0 + i);
        sqlite3_bind_double(st, 19, (i % 100) * 12.5);
        if (i % 3)
            sqlite3_bind_null(st, 20);
        else
            text(20, QStringLiteral("긴급 출하"));
        if (sqlite3_step(st) != SQLITE_DONE) {
            fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return true;
}

void layOut(clsSpread &spread)
{
    spread.SetInit(0, kCols, 35, 0, 12, false, true, true, QStringLiteral("1"), true);
    for (int c = 1; c <= kCols; ++c) {
        const bool number = c >= 17 && c <= 19;
        const bool date = c == 3 || c == 16;
        spread.SetColType(c, QStringLiteral("열%1").arg(c), QStringLiteral("열%1").arg(c), 12, QString(),
                          number ? 13 : (date ? 0 : 1), 100, 0, true, number ? 1 : 0, 2, false, true, false, false);
    }
}

void BM_FetchQuery(benchmark::State &state)
{
    for (auto _ : state) {
        ResultSet rs;
        DbError err;
        if (!gCon->Query(kQuery, rs, err) || rs.rowCount() != kRows)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(rs.cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FetchQuery)->Unit(benchmark::kMillisecond);

void BM_FetchOpenRS(benchmark::State &state)
{
    for (auto _ : state) {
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
    gCon->Query(kQuery, rs, err);
    for (auto _ : state)
        view.bind(rs);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    if (!makeDatabase()) {
        fprintf(stderr, "cannot build the benchmark database\n");
        return 1;
    }
    setEngineFactory([](const Connection &) -> std::unique_ptr<Engine> {
        return std::make_unique<SqliteEngine>(dbPath());
    });
    if (!gfDBConnect()) {
        fprintf(stderr, "cannot open the benchmark database\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gRs.reset();
    gCon.reset();
    return 0;
}
