#pragma once
// Reads a query's rows through the shared connection, for tests that check
// what reached the database. A query that fails (or no connection) fails the
// running test with the statement and the error, so that a broken query can
// never read as "no rows" or "nothing changed"; the helpers then still return
// (empty rows, or the error as text) and the caller goes on.

#include "db/dbhelpers.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <source_location>

namespace vel::test {

// Runs `sql` on gCon into `rs`. False, with the running test failed at the
// caller's line, when the query cannot run.
inline bool readRows(const QString &sql, vel::db::ResultSet &rs, vel::db::DbError &err,
                     const std::source_location &where = std::source_location::current())
{
    if (gCon && gCon->Query(sql, rs, err))
        return true;
    if (!gCon)
        err.description = QStringLiteral("no connection");
    QTest::qFail(qPrintable(QStringLiteral("query failed: %1\n   %2").arg(err.description, sql)), where.file_name(),
                 int(where.line()));
    return false;
}

inline QList<QVariantList> queryRows(const QString &sql,
                                     const std::source_location &where = std::source_location::current())
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    QList<QVariantList> out;
    if (!readRows(sql, rs, err, where))
        return out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < rs.columnCount(); ++c)
            row << rs.at(r, c);
        out << row;
    }
    return out;
}

// The first cell as text; empty text when there is no row.
inline QString queryValue(const QString &sql, const std::source_location &where = std::source_location::current())
{
    const auto r = queryRows(sql, where);
    return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first().toString();
}

// The first cell as text; "<none> " and the error when there is no row or
// the query fails, so that a failure never reads as a value either.
inline QString queryValueOrNone(const QString &sql, const std::source_location &where = std::source_location::current())
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!readRows(sql, rs, err, where) || rs.rowCount() < 1)
        return QStringLiteral("<none> ") + err.description;
    return rs.at(0, 0).toString();
}

// One line per row, its cells as text joined with '|'; the one line
// "query failed: " and the error when the query fails.
inline QStringList queryLines(const QString &sql, const std::source_location &where = std::source_location::current())
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!readRows(sql, rs, err, where))
        return {QStringLiteral("query failed: ") + err.description};
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < rs.columnCount(); ++c)
            fields << rs.at(r, c).toString();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// Every cell of every row as text, all joined with '|' (a whole table in
// one text, to show that nothing changed); the error when the query fails.
inline QString queryCells(const QString &sql, const std::source_location &where = std::source_location::current())
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!readRows(sql, rs, err, where))
        return err.description;
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        for (int c = 0; c < rs.columnCount(); ++c)
            out << rs.at(r, c).toString();
    return out.join(QLatin1Char('|'));
}

} // namespace vel::test
