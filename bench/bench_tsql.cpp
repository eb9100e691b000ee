// The T-SQL layer's cost against the work it fronts: translating the
// work-order list query (from the cache, and cold) against executing it on a
// small plant. Translation must stay well under a tenth of execution.

#include "common/clock.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/tsql/translator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QString s;
    for (const char *p : parts)
        s += QLatin1Char('\n') + QString::fromUtf8(p);
    return s;
}

const QString &listQuery()
{
    static const QString q =
        lines({"SELECT",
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
               "        ISNULL(B_JAK.Jisi_Date,'2026-12-12') as [지시일자],",
               "        P_PS.Demand_su as [요청수량],",
               "        ISNULL(B_JAK.order_qty,P_PS.Demand_su)  as [지시수량],",
               "        ISNULL(B_JAK.QTY,0) as [생산수량],",
               "        B_JAK.bigo as [비고]",
               "from B_JAKUPJISI_MASTER B_JAK",
               "Join P_PRODUCT_SUJU P_PS On P_PS.Manage_No = B_JAK.Manage_No",
               "Join B_PRODUCT_MASTER B_PM  On B_PM.product_code = B_JAK.product_code",
               "Join B_CAR B_CA On B_CA.car_code = B_PM.car_code",
               "Join B_CUSTOMER B_C On B_C.customer_code = P_PS.customer_code",
               "WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '2026-12-12'))",
               "and b_jak.order_qty <> '0' and (B_JAK.QTY/ISNULL(B_JAK.order_qty,P_PS.Demand_su)) <>'1'",
               " ORDER BY [작업지시번호]"});
    return q;
}

// A small plant: 60 work orders over 3 customers and 10 products.
struct Plant {
    QTemporaryDir dir;
    std::unique_ptr<vel::db::SqliteEngine> engine;

    Plant()
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        vel::db::DbError err;
        if (!vel::db::createSchema(path, err))
            qFatal("schema: %s", qPrintable(err.description));
        engine = std::make_unique<vel::db::SqliteEngine>(path);
        if (!engine->open(err))
            qFatal("open: %s", qPrintable(err.description));
        auto run = [&](const QString &sql) {
            if (!engine->execute(sql, nullptr, nullptr, err))
                qFatal("%s", qPrintable(err.description));
        };
        engine->beginTransaction(err);
        for (int c = 0; c < 3; ++c)
            run(QStringLiteral("INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C%1', N'거래처%1')")
                    .arg(c));
        run(QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('K1', N'차종')"));
        for (int p = 0; p < 10; ++p)
            run(QStringLiteral(
                    "INSERT INTO B_PRODUCT_MASTER (product_code, type, car_code, pumbun, product_name, unit_code) "
                    "VALUES ('P%1', N'완제품', 'K1', 'PB-%1', N'부품%1', 'EA')")
                    .arg(p));
        for (int w = 0; w < 60; ++w) {
            const QString n = QString::number(w).rightJustified(3, QLatin1Char('0'));
            run(QStringLiteral("INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, "
                               "Job_Order_No, Demand_su) "
                               "VALUES ('M%1', '2026-12-01', 'C%2', 'SO%1', 'JOB-%1', 100)")
                    .arg(n)
                    .arg(w % 3));
            run(QStringLiteral(
                    "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, end_yn) "
                    "VALUES ('W%1', 'M%1', 'P%2', '2026-12-10', 100, %3, '%4')")
                    .arg(n)
                    .arg(w % 10)
                    .arg(w % 7 * 10)
                    .arg(w % 3 + 1));
        }
        engine->commitTransaction(err);
    }
};

Plant &plant()
{
    static Plant p;
    return p;
}

void BM_TranslateCached(benchmark::State &state)
{
    auto &tr = plant().engine->translator();
    QString error;
    tr.translate(listQuery(), error);
    for (auto _ : state) {
        auto s = tr.translate(listQuery(), error);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TranslateCached);

void BM_TranslateCold(benchmark::State &state)
{
    auto &tr = plant().engine->translator();
    QString error;
    tr.translate(listQuery(), error); // column types known; the text itself translated anew each time
    for (auto _ : state) {
        auto s = tr.translateUncached(listQuery(), error);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TranslateCold);

// A chain of additions on a column, `EMPLOYEE_Su + 1 + 1 + ...` of `terms` terms,
// translated anew: the cost per term must not grow with the chain (the
// chain's text was once rebuilt at every step, the square of its length).
// Row: 40,000 terms against ten chains of 4,000.
void BM_TranslateChain(benchmark::State &state)
{
    auto &tr = plant().engine->translator();
    const int terms = int(state.range(0));
    const int chains = int(state.range(1));
    QString sql = QStringLiteral("SELECT EMPLOYEE_Su");
    for (int i = 1; i < terms; ++i)
        sql += QStringLiteral(" + 1");
    sql += QStringLiteral(" FROM B_JAKUPJISI_MASTER_SUB");
    QString error;
    for (auto _ : state) {
        for (int c = 0; c < chains; ++c) {
            auto s = tr.translateUncached(sql, error);
            if (!s)
                return state.SkipWithError(qPrintable(error));
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_TranslateChain)->Args({40000, 1})->Args({4000, 10})->Unit(benchmark::kMillisecond);

// The same statement for another work order each time: the text is new, its
// shape is known, so the strings are put into the translation made before.
void BM_TranslateSameShape(benchmark::State &state)
{
    auto &tr = plant().engine->translator();
    QString error;
    QString sql = listQuery();
    sql.replace(QStringLiteral("'2026-12-12'"), QStringLiteral("'%1'"));
    // more texts than the whole-text cache keeps, so none is found there
    static QStringList texts;
    if (texts.isEmpty())
        for (int i = 0; i < 10000; ++i)
            texts << sql.arg(QStringLiteral("2026-%1").arg(i, 5, 10, QLatin1Char('0')));
    qsizetype n = 0;
    for (auto _ : state) {
        auto s = tr.translate(texts.at(n++ % texts.size()), error);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TranslateSameShape);

void BM_TranslateColdSchema(benchmark::State &state)
{
    auto &tr = plant().engine->translator();
    QString error;
    for (auto _ : state) {
        tr.clearCache(); // also the column types read from the database
        auto s = tr.translateUncached(listQuery(), error);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TranslateColdSchema);

void BM_ExecuteListQuery(benchmark::State &state)
{
    auto &e = *plant().engine;
    vel::db::ResultSet rs;
    vel::db::DbError err;
    for (auto _ : state) {
        if (!e.execute(listQuery(), &rs, nullptr, err))
            state.SkipWithError(qPrintable(err.description));
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rs.rowCount();
}
BENCHMARK(BM_ExecuteListQuery);

// The same translated statement through bare SQLite (prepare, step, read
// the columns), to show what the engine adds around it.
void BM_ExecuteTranslatedRaw(benchmark::State &state)
{
    auto &e = *plant().engine;
    QString error;
    const QByteArray sql = e.translator().translate(listQuery(), error)->steps.first().sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(e.handle(), sql.constData(), int(sql.size()), &st, nullptr);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ExecuteTranslatedRaw);

// Preparing the translated statement alone (part of every execution).
void BM_PrepareTranslated(benchmark::State &state)
{
    auto &e = *plant().engine;
    QString error;
    const QByteArray sql = e.translator().translate(listQuery(), error)->steps.first().sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(e.handle(), sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_finalize(st);
    }
}
BENCHMARK(BM_PrepareTranslated);

// Integer arithmetic is checked for overflow as SQL Server checks it (one
// check per chain of operators): the translated sum on bare SQLite, with
// the check and without it.
void intSum(benchmark::State &state, bool checked)
{
    auto &e = *plant().engine;
    QString error;
    const QString sql =
        QStringLiteral("SELECT SUM(CAST(order_qty AS INT) * 2 + CAST(QTY AS INT) - 1) FROM B_JAKUPJISI_MASTER");
    QString translated = e.translator().translate(sql, error)->steps.first().sql;
    if (!translated.contains(QLatin1String("tsql_ovf(")))
        state.SkipWithError("no overflow check in the translation");
    if (!checked)
        translated.replace(QLatin1String("tsql_ovf("), QLatin1String("("))
            .replace(QLatin1String(", 0)"), QLatin1String(")"));
    const QByteArray text = translated.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(e.handle(), text.constData(), int(text.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
}
void BM_IntArithmeticChecked(benchmark::State &state) { intSum(state, true); }
void BM_IntArithmeticUnchecked(benchmark::State &state) { intSum(state, false); }
BENCHMARK(BM_IntArithmeticChecked);
BENCHMARK(BM_IntArithmeticUnchecked);

// Decimals of more digits than a double keeps are exact text; the others
// stay doubles. A text of 20 digits (exact) against one of 8 (double) made
// NUMERIC(38,2) for each work order.
void BM_DecimalFromText(benchmark::State &state)
{
    auto &e = *plant().engine;
    const QString value = state.range(0) > 15 ? QStringLiteral("123456789012345678.915") : QStringLiteral("123456.915");
    const QString sql =
        QStringLiteral("SELECT CAST(REPLACE(SEQ, SEQ, '%1') AS DECIMAL(38,2)) FROM B_JAKUPJISI_MASTER").arg(value);
    vel::db::ResultSet rs;
    vel::db::DbError err;
    for (auto _ : state) {
        if (!e.execute(sql, &rs, nullptr, err))
            state.SkipWithError(qPrintable(err.description));
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rs.rowCount();
}
BENCHMARK(BM_DecimalFromText)->Arg(8)->Arg(20);

// Arithmetic on a NUMERIC(38,2) runs exactly (tsql_dx) against the same sum
// on NUMERIC(18,2), which SQLite adds as doubles, for each work order.
void BM_DecimalArithmetic(benchmark::State &state)
{
    auto &e = *plant().engine;
    const QString sql =
        QStringLiteral("SELECT CAST(order_qty AS DECIMAL(%1,2)) * 3 + 1 FROM B_JAKUPJISI_MASTER").arg(state.range(0));
    vel::db::ResultSet rs;
    vel::db::DbError err;
    for (auto _ : state) {
        if (!e.execute(sql, &rs, nullptr, err))
            state.SkipWithError(qPrintable(err.description));
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rs.rowCount();
}
BENCHMARK(BM_DecimalArithmetic)->Arg(18)->Arg(38);

// A value made CHAR(n) is padded to its length: the list's work-order number
// as CHAR(20) against VARCHAR(20), for each work order.
void BM_CharPadding(benchmark::State &state)
{
    auto &e = *plant().engine;
    const QString sql = QStringLiteral("SELECT CAST(SEQ AS %1(20)) + '|' FROM B_JAKUPJISI_MASTER")
                            .arg(state.range(0) ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"));
    vel::db::ResultSet rs;
    vel::db::DbError err;
    for (auto _ : state) {
        if (!e.execute(sql, &rs, nullptr, err))
            state.SkipWithError(qPrintable(err.description));
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rs.rowCount();
}
BENCHMARK(BM_CharPadding)->Arg(0)->Arg(1);

// A flat chain of 2,000 AND-ed terms: translated and run without recursion
// per term.
void BM_TranslateLongChain(benchmark::State &state)
{
    auto &tr = plant().engine->translator();
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE 1=1")
        + QStringLiteral(" AND SEQ <> 'x'").repeated(2000);
    QString error;
    for (auto _ : state) {
        auto s = tr.translateUncached(sql, error);
        if (!s)
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TranslateLongChain);

} // namespace

BENCHMARK_MAIN();
