/*
 * Holds the global connection, the record set and the statement buffers, and the helpers that use
 * them. The writing helpers all go through runBatch, which reconnects a closed connection, runs
 * the statements in one transaction, checks row counts, and then commits or rolls back. The
 * reading helpers open the shared gRs as a client-side static set on the connection, take its
 * first row or value, and then close it. Each failure goes to gsErrorLog with the caller's
 * location. gfDBConnect replaces gCon with a newly opened connection each time it runs.
 */
#include "dbhelpers.h"
#include "errorlog.h"

#include "common/apptitle.h"
#include "common/busycursor.h"
#include "common/messagebox.h"

using vel::db::Connection;
using vel::db::DbError;
using vel::db::Recordset;

std::unique_ptr<Connection> gCon;
std::unique_ptr<Recordset> gRs;
QString gSql;
QStringList gSqlArr;

namespace vel::db {

ConnectSettings &connectSettings()
{
    static ConnectSettings s;
    return s;
}

QString buildConnectionString(const ConnectSettings &s)
{
    return QStringLiteral("DRIVER={SQL Server};Server=") + s.IMIP + QStringLiteral(";UID=") + s.DBUSER
        + QStringLiteral(";PWD=") + s.DBPWD + QStringLiteral("; database =") + s.DBNAME + QStringLiteral(";");
}

Connection &ensureConnection(ConRef con)
{
    // ConRef is a reference to the owning pointer, so a missing connection is created in the
    // caller's own slot; it starts closed.
    if (!con)
        con = std::make_unique<Connection>();
    return *con;
}

Recordset &ensureRecordset()
{
    if (!gRs)
        gRs = std::make_unique<Recordset>();
    return *gRs;
}

} // namespace vel::db

namespace {

// Rolls back only what was begun; a failing rollback (the link is already
// gone) is absorbed so the original error is the one reported.
void rollbackIfBegun(Connection &con, bool begun)
{
    if (!begun)
        return;
    DbError ignored;
    con.RollbackTrans(ignored);
}

// Reopens a closed connection before a statement, as every helper does.
Connection &connectionForUse(ConRef con)
{
    Connection &c = vel::db::ensureConnection(con);
    if (c.State() == Connection::adStateClosed) {
        // gfDBConnect rebuilds gCon. Reading `con` again picks up the new object when `con` is
        // gCon. After a failed reconnect, gCon is reset and this yields a new closed connection,
        // so the statement then fails with the closed-connection error.
        gfDBConnect();
        return vel::db::ensureConnection(con);
    }
    return c;
}

// Opens the shared record set for the readers: client-side, static, read-only.
bool openShared(const QString &sql, ConRef con, DbError &err)
{
    Connection &c = connectionForUse(con);
    Recordset &rs = vel::db::ensureRecordset();
    // 3 for both: a client-side location, as on gCon, and a static cursor.
    rs.CursorLocation = 3;
    rs.CursorType = 3;
    return rs.Open(sql, &c, err);
}

void closeSharedIfOpen()
{
    if (gRs && gRs->State() == Recordset::adStateOpen)
        gRs->Close();
}

// `expectedRows` holds the rows each statement must touch (negative or
// absent: any); `everyRows`, when not negative, applies to all of them.
bool runBatch(const QStringList &statements, ConRef con, const QString &location, int everyRows,
              const QList<int> &expectedRows = {})
{
    vel::setHourglass(true);
    Connection &c = connectionForUse(con);
    DbError err;
    bool begun = false;
    if (c.BeginTrans(err)) {
        begun = true;
        for (qsizetype i = 0; i < statements.size(); ++i) {
            // everyRows wins over the list. gfExecuteBatchChk(..., 1) needs exactly one row from
            // every statement. gfExecuteBatchRows with {1, -1} needs one row from the first
            // statement and accepts any count from the second and from a third, because value(i,
            // -1) gives -1 past the end of the list.
            const int expected = everyRows >= 0 ? everyRows : expectedRows.value(i, -1);
            qint64 affected = -1;
            // A failing statement stops the loop with err set, and the set error keeps the commit
            // below from running.
            if (!c.Execute(statements.at(i), &affected, err))
                break;
            if (expected >= 0 && affected != expected) {
                // Silent rollback: the caller shows its own message, the log
                // gets the location line only.
                rollbackIfBegun(c, begun);
                vel::setHourglass(false);
                gsErrorLog(DbError{}, QString(), location);
                return false;
            }
        }
        if (!err.isSet() && c.CommitTrans(err)) {
            vel::setHourglass(false);
            return true;
        }
    }
    // Reached when BeginTrans failed (begun is false, so nothing is rolled back), when a statement
    // failed or when the commit failed; the engine's description goes to the log.
    rollbackIfBegun(c, begun);
    vel::setHourglass(false);
    gsErrorLog(err, err.description, location);
    return false;
}

} // namespace

bool gfDBConnect()
{
    using namespace vel::db;
    vel::setHourglass(true);
    // A new Connection every time: the previous gCon, open or not, is destroyed here.
    gCon = std::make_unique<Connection>();
    gCon->ConnectionTimeout = 100;
    gCon->CommandTimeout = 100;
    gCon->CursorLocation = 3;
    gCon->ConnectionString = buildConnectionString(connectSettings());
    DbError err;
    // On an open connection, setDefaultDatabase switches the engine to DBNAME at once, so a
    // database name that cannot be used fails the connect as well.
    if (gCon->Open(err) && gCon->setDefaultDatabase(connectSettings().DBNAME, err)) {
        vel::setHourglass(false);
        return true;
    }
    vel::gfMsgBox(QStringLiteral("데이타베이스를 OPEN 할수 없습니다.") + QChar(10) + QStringLiteral("CAUSE - ")
                      + err.description,
                  vel::MsgButtons::Ok, vel::MsgIcon::Exclamation, vel::appTitle());
    vel::setHourglass(false);
    // gCon is left absent, and connectionForUse turns that into a new closed connection.
    gCon.reset();
    return false;
}

void gsDBRetry()
{
    using namespace vel;
    const MsgAnswer a = gfMsgBox(QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.") + QChar(10)
                                     + QStringLiteral("재시도 하시겠습니까?"),
                                 MsgButtons::RetryCancel, MsgIcon::Question, appProductName());
    // Any answer but Retry leaves the connection as it is.
    if (a != MsgAnswer::Retry)
        return;
    if (gfDBConnect())
        gfMsgBox(QStringLiteral("접속되었습니다."), MsgButtons::Ok, MsgIcon::Information, appProductName());
    else
        gfMsgBox(QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요..."), MsgButtons::Ok, MsgIcon::Exclamation,
                 appProductName());
}

bool gfOpenRS(const QString &sql, bool dropAfterOpen)
{
    using namespace vel::db;
    // Unlike the other readers, this one does not reconnect; on a closed connection,
    // setDefaultDatabase only records the name and succeeds.
    Connection &c = ensureConnection(gCon);
    DbError err;
    c.setDefaultDatabase(connectSettings().DBNAME, err);
    gRs = std::make_unique<Recordset>();
    gRs->CursorType = 3;
    if (!err.isSet() && gRs->Open(sql, &c, err)) {
        // dropAfterOpen discards the set right after it opens, for a statement run only for its
        // effect.
        if (dropAfterOpen)
            gRs.reset();
        return true;
    }
    gsErrorLog(err, err.description, QString());
    return false;
}

bool gfExecute(const QString &sql, ConRef con, const QString &location)
{
    return runBatch(QStringList{sql}, con, location, -1);
}

bool gfExecuteBatch(const QStringList &statements, ConRef con, const QString &location)
{
    return runBatch(statements, con, location, -1);
}

bool gfExecuteBatchChk(const QStringList &statements, ConRef con, const QString &location, qint16 expectedRows)
{
    return runBatch(statements, con, location, expectedRows);
}

bool gfExecuteBatchRows(const QStringList &statements, ConRef con, const QString &location,
                        const QList<int> &expectedRows)
{
    return runBatch(statements, con, location, -1, expectedRows);
}

RowValues gfGetRow(const QString &sql, ConRef con, const QString &location)
{
    DbError err;
    if (!openShared(sql, con, err)) {
        closeSharedIfOpen();
        gsErrorLog(err, err.description, location);
        return RowValues();
    }
    QList<QVariant> values;
    // No row gives one empty text, so row[0] reads "". A failed open instead gives an empty
    // RowValues, where every index reads an invalid QVariant.
    if (gRs->eof()) {
        values.append(QString(""));
    } else {
        values.reserve(gRs->fieldCount());
        for (int i = 0; i < gRs->fieldCount(); ++i)
            values.append(gRs->value(i));
    }
    gRs->Close();
    return RowValues(std::move(values));
}

QVariant gfGetValue(const QString &sql, ConRef con, const QString &location)
{
    DbError err;
    if (!openShared(sql, con, err)) {
        closeSharedIfOpen();
        gsErrorLog(err, err.description, location);
        return QVariant();
    }
    // "" stands alike for no row, no column or SQL NULL; only a failed open returns an invalid
    // QVariant.
    QVariant v = QString("");
    if (!gRs->eof() && gRs->fieldCount() > 0 && !vel::db::isSqlNull(gRs->value(0)))
        v = gRs->value(0);
    gRs->Close();
    return v;
}

bool gfExists(const QString &sql, ConRef con, bool closeAfter, const QString &location)
{
    DbError err;
    if (!openShared(sql, con, err)) {
        gsErrorLog(err, err.description, location);
        return false;
    }
    const bool found = !gRs->eof();
    // With closeAfter false, gRs stays open on its first row for the caller to read.
    if (closeAfter)
        gRs->Close();
    return found;
}
