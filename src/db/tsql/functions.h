#pragma once
// The T-SQL functions and the TSQL collation, registered on an SQLite handle.

#include <QDateTime>

#include <functional>

struct sqlite3;

namespace vel::tsql {

using NowFunction = std::function<QDateTime()>;

// Registers the collation `TSQL` (case- and width-insensitive, trailing
// blanks ignored) and the functions the translated statements call. `now` supplies
// GETDATE() (local time). Returns false with `error` set on failure.
bool registerFunctions(sqlite3 *db, NowFunction now, QString *error = nullptr);

// The collation on its own: <0, 0, >0 like memcmp.
int compareTsql(const char *a, int na, const char *b, int nb);

} // namespace vel::tsql
