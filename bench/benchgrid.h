#pragma once
// The 10,000 x 20 work-order table the grid benchmarks fill their grids from:
// the table in an embedded file, the query that lists it, and the grid laid
// out for it. The benchmarks of the grid fill and of grid editing and export
// share it.

#include "grid/clsspread.h"

#include "db/sqliteengine.h"

#include <QString>

#include <sqlite3.h>

#include <cstdio>

namespace benchgrid {

inline constexpr int kRows = 10000;
inline constexpr int kCols = 20;

// Twenty fields as a work-order list has them: texts, dates and quantities.
inline const char *kCreate =
    "CREATE TABLE WO (SEQ VARCHAR(20) COLLATE TSQL PRIMARY KEY, MANAGE_NO VARCHAR(20) COLLATE TSQL,"
    " ORDER_DATE VARCHAR(10) COLLATE TSQL, CUST_CODE VARCHAR(20) COLLATE TSQL, CUST VARCHAR(40) COLLATE TSQL,"
    " ORDER_NO VARCHAR(20) COLLATE TSQL, JOBNO VARCHAR(40) COLLATE TSQL, PRJ_CODE VARCHAR(20) COLLATE TSQL,"
    " PRJ_NAME VARCHAR(60) COLLATE TSQL, PRODUCT VARCHAR(20) COLLATE TSQL, KIND VARCHAR(10) COLLATE TSQL,"
    " MODEL VARCHAR(40) COLLATE TSQL, PART VARCHAR(40) COLLATE TSQL, NAME VARCHAR(60) COLLATE TSQL,"
    " UNIT VARCHAR(10) COLLATE TSQL, JISI_DATE VARCHAR(10) COLLATE TSQL, DEMAND NUMERIC(18,3),"
    " ORDER_QTY NUMERIC(18,3), QTY NUMERIC(18,3), BIGO VARCHAR(100) COLLATE TSQL);";

inline const QString kQuery = QStringLiteral(
    "SELECT SEQ, MANAGE_NO, ORDER_DATE, CUST_CODE, CUST, ORDER_NO, JOBNO, PRJ_CODE, PRJ_NAME, PRODUCT, KIND,"
    " MODEL, PART, NAME, UNIT, JISI_DATE, DEMAND, ORDER_QTY, QTY, BIGO FROM WO ORDER BY SEQ");

// What varies between the benchmarks: the kind column alternates on every
// other row (the edit benchmarks colour 1,000 matching rows), the spare-part
// column takes `sparePartGroups` values.
struct Variant {
    bool kindAlternates = false;
    int sparePartGroups = 9;
};

inline bool makeDatabase(const QString &path, const Variant &variant = {})
{
    vel::db::DbError err;
    if (!vel::db::SqliteEngine::runRawScript(path, QString::fromUtf8(kCreate), err)) {
        fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    vel::db::SqliteEngine engine(path); // its handle knows the TSQL collation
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
        text(11, variant.kindAlternates && i % 2 == 0 ? QStringLiteral("반제품") : QStringLiteral("완제품"));
        text(12, QStringLiteral("SP%1").arg(i % variant.sparePartGroups));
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

inline void layOut(clsSpread &spread)
{
    spread.SetInit(0, kCols, 35, 0, 12, false, true, true, QStringLiteral("1"), true);
    for (int c = 1; c <= kCols; ++c) {
        const bool number = c >= 17 && c <= 19;
        const bool date = c == 3 || c == 16;
        spread.SetColType(c, QStringLiteral("열%1").arg(c), QStringLiteral("열%1").arg(c), 12, QString(),
                          number ? 13 : (date ? 0 : 1), 100, 0, true, number ? 1 : 0, 2, false, true, false, false);
    }
}

} // namespace benchgrid
