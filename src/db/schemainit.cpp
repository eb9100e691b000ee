/*
 * Lays the built-in schema script onto an SQLite database that holds no tables, in one
 * transaction, and reads back what a database holds: its schema version, table names, column names
 * and a column's declared type. The reading calls query the engine's raw handle and give empty
 * results when it is null or a statement fails to prepare.
 */
#include "schemainit.h"

#include "sqliteengine.h"

#include <sqlite3.h>

namespace vel::db::embedded {
extern const unsigned char schema_sql[];
extern const std::size_t schema_sql_size;
} // namespace vel::db::embedded

namespace vel::db {
namespace {

// Runs a one-column query with an optional text parameter; the values as text.
QStringList column(sqlite3 *db, const char *sql, const QString &param = QString())
{
    QStringList out;
    if (!db)
        return out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return out;
    // A null string means no parameter; an empty but non-null one is still bound.
    if (!param.isNull()) {
        const QByteArray p = param.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `p` is freed at the end of this
        // block, before the statement is stepped.
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // SQL NULL values come back as empty strings.
        out.append(QString::fromUtf8(text ? text : ""));
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

QString schemaScript()
{
    // The size is passed, so the script need not end in a NUL byte.
    return QString::fromUtf8(reinterpret_cast<const char *>(embedded::schema_sql),
                             qsizetype(embedded::schema_sql_size));
}

bool createSchema(SqliteEngine &engine, DbError &err)
{
    if (!engine.isOpen() && !engine.open(err))
        return false;
    // Checked before the transaction, so a refused database is left untouched.
    if (!tableNames(engine).isEmpty()) {
        err.number = kErrCommand;
        err.description =
            QStringLiteral("The database already holds tables; the schema is applied to new databases only: %1")
                .arg(engine.path());
        return false;
    }
    // All or nothing: a half-made schema would look like a valid database.
    if (!engine.executeRaw(QStringLiteral("BEGIN IMMEDIATE"), err))
        return false;
    if (!engine.executeRaw(schemaScript(), err)) {
        DbError ignored;
        // The rollback's own error is dropped so `err` keeps the script's failure.
        engine.executeRaw(QStringLiteral("ROLLBACK"), ignored);
        return false;
    }
    if (!engine.executeRaw(QStringLiteral("COMMIT"), err)) {
        DbError ignored;
        // A failed commit still holds the write lock taken by BEGIN IMMEDIATE; the rollback
        // releases it.
        engine.executeRaw(QStringLiteral("ROLLBACK"), ignored);
        return false;
    }
    return true;
}

bool createSchema(const QString &path, DbError &err)
{
    SqliteEngine engine(path);
    if (!engine.open(err))
        return false;
    return createSchema(engine, err);
}

int schemaVersion(SqliteEngine &engine)
{
    // A file with no tables reports 0 even if its user_version was set.
    if (tableNames(engine).isEmpty())
        return 0;
    const QStringList v = column(engine.handle(), "PRAGMA user_version");
    return v.isEmpty() ? 0 : v.first().toInt();
}

QStringList tableNames(SqliteEngine &engine)
{
    // The escape makes `_` literal, so only names starting with "sqlite_" are left out; "sqliteX"
    // stays.
    return column(engine.handle(),
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                  "ORDER BY name");
}

QStringList columnNames(SqliteEngine &engine, const QString &table)
{
    return column(engine.handle(), "SELECT name FROM pragma_table_info(?1) ORDER BY cid", table);
}

QString declaredType(SqliteEngine &engine, const QString &table, const QString &columnName)
{
    sqlite3 *db = engine.handle();
    if (!db)
        return {};
    sqlite3_stmt *st = nullptr;
    // NOCASE lets "qty" find a column declared "QTY"; only the first row is read.
    if (sqlite3_prepare_v2(db, "SELECT type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE", -1, &st,
                           nullptr)
        != SQLITE_OK)
        return {};
    const QByteArray t = table.toUtf8();
    const QByteArray c = columnName.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    QString type;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        type = QString::fromUtf8(text ? text : "");
    }
    sqlite3_finalize(st);
    return type;
}

} // namespace vel::db
