#pragma once
// Small reads of the benchmarks' plant files through SQLite's own API.

#include <sqlite3.h>

#include <QtGlobal>

// The first column of the first row of `sql` as a number; -1 when the query
// fails or gives no row.
inline qint64 countOf(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}
