#pragma once
// The program's shared database objects and the statement helpers every
// screen uses. One connection, one shared record set, one statement buffer and
// one statement array, all used from the user-interface thread only.
//
// Statement array protocol (screens that write more than one statement):
//   gSqlArr = {QString()};                       // one empty element
//   for each statement: vel::db::queueStatement(text) (db/sqltext.h): the text
//   goes into the last element and a new empty element follows;
//   gSqlArr.removeLast();                        // drop the trailing empty element
//   gfExecuteBatch(gSqlArr, gCon, location);

#include "connection.h"
#include "recordset.h"

#include <memory>

extern std::unique_ptr<vel::db::Connection> gCon;
extern std::unique_ptr<vel::db::Recordset> gRs;
extern QString gSql;
extern QStringList gSqlArr;

using ConRef = std::unique_ptr<vel::db::Connection> &;

// The first row of a query. Indexing past its end gives Empty, so callers
// can read the columns they expect even after an error.
class RowValues {
public:
    RowValues() = default;
    explicit RowValues(QList<QVariant> values) : m_values(std::move(values)) {}
    QVariant operator[](int i) const { return i >= 0 && i < m_values.size() ? m_values.at(i) : QVariant(); }
    int size() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QList<QVariant> &values() const { return m_values; }

private:
    QList<QVariant> m_values;
};

// Opens gCon anew from the configuration; false (and gCon absent) on failure
// after the "cannot open the database" box.
bool gfDBConnect();
// Offers a reconnect after the link was found closed.
void gsDBRetry();

bool gfOpenRS(const QString &sql, bool dropAfterOpen = false);
bool gfExecute(const QString &sql, ConRef con, const QString &location);
bool gfExecuteBatch(const QStringList &statements, ConRef con, const QString &location);
bool gfExecuteBatchChk(const QStringList &statements, ConRef con, const QString &location, qint16 expectedRows);
// As gfExecuteBatchChk, with its own expected row count for each statement
// (same positions as `statements`); a negative count accepts any number of
// rows, as do statements past the end of `expectedRows`.
bool gfExecuteBatchRows(const QStringList &statements, ConRef con, const QString &location,
                        const QList<int> &expectedRows);
RowValues gfGetRow(const QString &sql, ConRef con, const QString &location);
QVariant gfGetValue(const QString &sql, ConRef con, const QString &location);
bool gfExists(const QString &sql, ConRef con, bool closeAfter, const QString &location);

namespace vel::db {
// Settings gfDBConnect needs; start-up fills them from conf.ini.
struct ConnectSettings {
    QString DBNAME, DBUSER, DBPWD, IMIP;
};
ConnectSettings &connectSettings();
// "DRIVER={SQL Server};Server=...;UID=...;PWD=...; database =...;"
QString buildConnectionString(const ConnectSettings &s);

// Ensures gCon / gRs exist (ADO's "a fresh object takes its place").
vel::db::Connection &ensureConnection(ConRef con);
vel::db::Recordset &ensureRecordset();
} // namespace vel::db
