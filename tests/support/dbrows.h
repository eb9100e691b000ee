#pragma once
// Reads a query's rows through the shared connection, for tests that check
// what reached the database. A failing query warns and gives no rows.

#include "db/dbhelpers.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace vel::test {

inline QList<QVariantList> queryRows(const QString &sql)
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!gCon || !gCon->Query(sql, rs, err))
        qWarning("%s", qPrintable(err.description));
    QList<QVariantList> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < rs.columnCount(); ++c)
            row << rs.at(r, c);
        out << row;
    }
    return out;
}

// The first cell as text; empty text when there is no row.
inline QString queryValue(const QString &sql)
{
    const auto r = queryRows(sql);
    return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first().toString();
}

// The first cell as text; "<none> " and the error when there is no row or
// the query fails, so that a failure never reads as a value.
inline QString queryValueOrNone(const QString &sql)
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!gCon || !gCon->Query(sql, rs, err) || rs.rowCount() < 1)
        return QStringLiteral("<none> ") + err.description;
    return rs.at(0, 0).toString();
}

// One line per row, its cells as text joined with '|'; the one line
// "query failed: " and the error when the query fails.
inline QStringList queryLines(const QString &sql)
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!gCon || !gCon->Query(sql, rs, err))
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
inline QString queryCells(const QString &sql)
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!gCon || !gCon->Query(sql, rs, err))
        return err.description;
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        for (int c = 0; c < rs.columnCount(); ++c)
            out << rs.at(r, c).toString();
    return out.join(QLatin1Char('|'));
}

} // namespace vel::test
