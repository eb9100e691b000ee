#pragma once
// Reads a query's rows through the shared connection, for tests that check
// what reached the database. A failing query warns and gives no rows.

#include "db/dbhelpers.h"

#include <QList>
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

} // namespace vel::test
