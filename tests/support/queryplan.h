#pragma once
// The embedded engine's query plan of a statement, as text: the T-SQL text
// translated as the engine would run it, then EXPLAIN QUERY PLAN, one line
// per step. For an INSERT ... SELECT the plan of the SELECT that feeds it.
// Empty, with `error` set, when the statement does not translate or prepare.

#include "db/dbhelpers.h"
#include "db/sqliteengine.h"
#include "db/tsql/translator.h"

#include <QStringList>

#include <sqlite3.h>

namespace vel::test {

inline QString queryPlan(const QString &dbFile, const QString &tsql, QString &error)
{
    vel::db::SqliteEngine engine(dbFile);
    vel::db::DbError err;
    if (!engine.open(err)) {
        error = err.description;
        return QString();
    }
    const auto script = engine.translator().translateUncached(tsql, error);
    if (!script || script->steps.size() != 1) {
        if (error.isEmpty())
            error = QStringLiteral("not one statement");
        return QString();
    }
    QString translated = script->steps.first().sql;
    if (translated.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        translated = translated.mid(translated.indexOf(QStringLiteral("SELECT"), 0, Qt::CaseInsensitive));
    const QByteArray explain = "EXPLAIN QUERY PLAN " + translated.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(engine.handle(), explain.constData(), -1, &st, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(engine.handle()));
        return QString();
    }
    QStringList plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return plan.join(QLatin1Char('\n'));
}

} // namespace vel::test
