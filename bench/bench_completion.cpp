// Work-order completion on stock ledgers of growing length. Each ledger (work
// in process, finished products) holds <rows> movements of <products>
// products over two years, a few dated after the day of the completion.
//
//   BM_Completion/<rows>/<products>  the nine completion statements of one
//                        work order (ledger balances, shifts, receipt) through
//                        the T-SQL layer in one transaction, rolled back so the
//                        ledgers keep their size; products taken in turn.
//                        1,000/10 and 1,000,000/10,000: a plant with more
//                        products, each with a history of 100 movements;
//                        1,000,000/2,000: 500 movements per product (the
//                        balance look-up reads the product's own history, so
//                        this one costs more, as it does on SQL Server)
//   BM_CompletionUnfiltered/...      the same with the derived tables of the
//                        balance look-up left to group every product (the
//                        translation before constant filters were carried into
//                        them), for comparison
//   BM_JobEndSync/<full>  the job end's completion batch committed, on a copy
//                        of the 1,000,000/10,000 ledgers: full = 1 with the
//                        terminal's synchronous=FULL (each commit on the disk
//                        before it is reported), 0 with NORMAL (the last
//                        commits may be lost on a power cut)
// Targets: Completion at 1,000,000/10,000 <= 2 x at 1,000/10; JobEndSync/1
// <= 2 x JobEndSync/0.
//
// The ledger files are made once in /tmp and reused; delete them to rebuild.
// Before the measurements the query plan of the balance look-up is printed:
// both derived tables must search the (PRODUCT_CODE, REG_DATE) index.

#include "benchsqlite.h"
#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/tsql/translator.h"
#include "screens/run/completion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace vel::db;
using namespace vel::screens::run;

namespace {

const QString kToday = QStringLiteral("2026-12-12");

QString ledgerPath(qint64 rows, int products)
{
    return QStringLiteral("/tmp/vel_bench_completion_%1_%2.db").arg(rows).arg(products);
}

QString productCode(int i) { return QStringLiteral("BP-%1").arg(i, 5, 10, QLatin1Char('0')); }

// Products and both ledgers with `rows` movements each: dates over two years
// up to 2026-12-31, products spread evenly, running balances per product.
bool ensureLedgers(qint64 rows, int products)
{
    const QString path = ledgerPath(rows, products);
    DbError err;
    if (QFile::exists(path)) {
        SqliteEngine engine(path);
        if (engine.open(err) && countOf(engine.handle(), "SELECT COUNT(*) FROM S_PRODUCT_STORE") == rows
            && countOf(engine.handle(), "SELECT COUNT(*) FROM P_PRODUCT_STORE") == rows)
            return true;
        engine.close();
        QFile::remove(path);
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    if (!createSchema(path, err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    QString script = QStringLiteral("BEGIN;"
                                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                                    " INSERT INTO B_PRODUCT_MASTER (product_code, product_name, type, use_yn)"
                                    " SELECT 'BP-' || substr('0000' || i, -5), 'product ' || i, '완제품', 1 FROM n;")
                         .arg(products);
    for (const char *table : {"S_PRODUCT_STORE", "P_PRODUCT_STORE"}) {
        script +=
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                           " INSERT INTO %2 (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_NO, IPGO_NO_SUB, IPGO_SU, lot_no,"
                           " JEGO_SU, last_date, last_time, user_id)"
                           " SELECT 'BP-' || substr('0000' || (i % %3), -5),"
                           " date('2025-01-01', '+' || (i * 730 / %1) || ' days'), '재공품추가',"
                           " 'R' || i, 'R' || i, 5, '0', 5 * (i / %3 + 1), '2026-01-01', '120000', '' FROM n;")
                .arg(rows)
                .arg(QLatin1String(table))
                .arg(products);
    }
    script += QStringLiteral("COMMIT; ANALYZE;");
    if (!SqliteEngine::runRawScript(path, script, err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    return true;
}

CompletionValues valuesFor(int product, qint64 round)
{
    CompletionValues v;
    v.product = productCode(product);
    v.order = QStringLiteral("WO-BENCH");
    v.record = QStringLiteral("20261212%1").arg(round % 1000, 3, 10, QLatin1Char('0'));
    v.quantity = QStringLiteral("5");
    v.today = kToday;
    v.time = QStringLiteral("093000");
    v.user = QString();
    return v;
}

// The nine statements as the job end queues them.
QStringList completionStatements(const CompletionValues &v)
{
    gSqlArr = QStringList{QString()};
    lsAddCompletion(v);
    gSqlArr.removeLast();
    return gSqlArr;
}

void runCompletion(benchmark::State &state, bool pushdown)
{
    const qint64 rows = state.range(0);
    const int products = int(state.range(1));
    if (!ensureLedgers(rows, products))
        return state.SkipWithError("no ledgers");
    SqliteEngine engine(ledgerPath(rows, products));
    DbError err;
    if (!engine.open(err))
        return state.SkipWithError("cannot open the ledgers");
    engine.translator().setFilterPushdown(pushdown);
    qint64 round = 0;
    for (auto _ : state) {
        const QStringList statements = completionStatements(valuesFor(int(round % products), round));
        ++round;
        if (!engine.beginTransaction(err))
            return state.SkipWithError(qPrintable(err.description));
        for (const QString &sql : statements) {
            qint64 affected = 0;
            if (!engine.execute(sql, nullptr, &affected, err)) {
                engine.rollbackTransaction(err);
                return state.SkipWithError(qPrintable(err.description));
            }
        }
        if (!engine.rollbackTransaction(err))
            return state.SkipWithError(qPrintable(err.description));
    }
    state.counters["rows"] = double(rows);
    state.counters["products"] = double(products);
}

void BM_Completion(benchmark::State &state) { runCompletion(state, true); }
BENCHMARK(BM_Completion)
    ->Args({1000, 10})
    ->Args({1000000, 10000})
    ->Args({1000000, 2000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

void BM_CompletionUnfiltered(benchmark::State &state) { runCompletion(state, false); }
BENCHMARK(BM_CompletionUnfiltered)->Args({1000, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompletionUnfiltered)->Args({1000000, 10000})->Iterations(1)->Unit(benchmark::kMillisecond);

// The job end's batch as the terminal commits it, FULL against NORMAL. Each
// mode works on its own copy of the large ledgers (the commits add rows).
void BM_JobEndSync(benchmark::State &state)
{
    const bool full = state.range(0) != 0;
    if (!ensureLedgers(1000000, 10000))
        return state.SkipWithError("no ledgers");
    QTemporaryDir dir(QStringLiteral("/tmp/vel_bench_jobend-XXXXXX"));
    const QString copy = dir.filePath(QStringLiteral("ledgers.db"));
    if (!QFile::copy(ledgerPath(1000000, 10000), copy))
        return state.SkipWithError("cannot copy the ledgers");
    SqliteEngine engine(copy);
    DbError err;
    if (!engine.open(err))
        return state.SkipWithError("cannot open the ledgers");
    sqlite3_exec(engine.handle(), full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    qint64 round = 0;
    for (auto _ : state) {
        const QStringList statements = completionStatements(valuesFor(int(round % 10000), round));
        ++round;
        if (!engine.beginTransaction(err))
            return state.SkipWithError(qPrintable(err.description));
        for (const QString &sql : statements) {
            qint64 affected = 0;
            if (!engine.execute(sql, nullptr, &affected, err)) {
                engine.rollbackTransaction(err);
                return state.SkipWithError(qPrintable(err.description));
            }
        }
        if (!engine.commitTransaction(err))
            return state.SkipWithError(qPrintable(err.description));
    }
    state.counters["full"] = full ? 1 : 0;
}
BENCHMARK(BM_JobEndSync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// The plan of the work-in-process addition, translated, on the large ledgers.
void printPlan()
{
    if (!ensureLedgers(1000000, 10000))
        return;
    SqliteEngine engine(ledgerPath(1000000, 10000));
    DbError err;
    if (!engine.open(err))
        return;
    gSql = sqlWipAddition(valuesFor(7, 1));
    QString error;
    auto script = engine.translator().translateUncached(gSql, error);
    if (!script || script->steps.isEmpty()) {
        std::fprintf(stderr, "translation failed: %s\n", qPrintable(error));
        return;
    }
    const QByteArray sql = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + script->steps.first().sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(engine.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plan: %s\n", sqlite3_errmsg(engine.handle()));
        return;
    }
    std::fprintf(stderr, "plan of the work-in-process addition:\n");
    while (sqlite3_step(st) == SQLITE_ROW)
        std::fprintf(stderr, "  %s\n", reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    printPlan();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
