#pragma once
// The embedded database's schema: the script built into the library and the
// calls that lay it onto a fresh SQLite file.

#include "engine.h"

#include <QString>
#include <QStringList>

namespace vel::db {

class SqliteEngine;

// Version written into the file (PRAGMA user_version) by the schema script;
// the engine brings a file of an older version up to it when it opens it.
constexpr int kSchemaVersion = 4;

// The schema script (SQLite DDL with T-SQL type names), as built in.
QString schemaScript();

// Applies the schema to an open embedded database that holds no tables yet.
// A database that already has tables is refused (nothing is changed), so a
// plant's data can never be touched by a second run.
bool createSchema(SqliteEngine &engine, DbError &err);
// Creates the file at `path` (it must not hold tables) and applies the schema.
bool createSchema(const QString &path, DbError &err);

// The schema version of an open database: 0 when it holds no schema.
int schemaVersion(SqliteEngine &engine);

// Names of the user tables of an open database, in name order.
QStringList tableNames(SqliteEngine &engine);
// Column names of `table`, in declaration order (empty when it is missing).
QStringList columnNames(SqliteEngine &engine, const QString &table);
// The declared type of `table`.`column` as written in the schema
// ("NUMERIC(18,3)"), or empty when the column is missing.
QString declaredType(SqliteEngine &engine, const QString &table, const QString &column);

} // namespace vel::db
