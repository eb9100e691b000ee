/*
 * Builds the SQL text the downtime dialog runs against P_BIGADONG and B_BIGADONG: one query that
 * lists downtime codes with their recorded minutes, and the insert, update and delete statements
 * for a single row. downtimeBatch picks one of those three statements for each row from its
 * recorded flag and minutes. The statements are assembled from SqlText lines, with values spliced
 * in as quoted literals. The date and time columns all come from the DowntimeContext's now, so one
 * batch stamps every row with the same moment.
 */
#include "downtimesql.h"

#include "db/sqltext.h"

namespace vel::dialogs {

using vel::db::SqlText;

namespace {

// Every caller-supplied string goes through this before it is placed between single quotes.
QString q(const QString &value) { return gfSqlStr(value); }
QString day(const DowntimeContext &c) { return c.now.date().toString(QStringLiteral("yyyy-MM-dd")); }
// Six digits with no separators, for example 14:05:09 gives "140509".
QString changeTime(const DowntimeContext &c) { return c.now.time().toString(QStringLiteral("HHmmss")); }

} // namespace

// Starts from every code in B_BIGADONG and left-joins the minutes recorded for this key. A code
// with no P_BIGADONG row still appears, with a null idx and 0 minutes. The key and product are
// returned as constant columns on every row.
QString sqlDowntimeList(const QString &key, const QString &product)
{
    const QString k = q(key);
    return SqlText{
        QStringLiteral("select p_bi.idx As [idx],"),
        QStringLiteral("   '") + k + QStringLiteral("' as [생산실적순번],"),
        QStringLiteral("    '") + q(product) + QStringLiteral("' As [제품코드],"),
        QStringLiteral("    b_bi1.bigadong_code As [비가동코드],"),
        QStringLiteral("    b_bi.bigadong_name As [비가동명],"),
        QStringLiteral("    ISNULL(p_bi.min,0) As[비가동시간]"),
        QStringLiteral("from B_BIGADONG b_bi1"),
        QStringLiteral("left join B_BIGADONG b_bi on b_bi.bigadong_code = b_bi1.bigadong_code"),
        QStringLiteral("left join P_BIGADONG p_bi on p_bi.Bigadong_Code = b_bi.bigadong_code AND p_bi.op_seq_sub= '")
            + k + QStringLiteral("'"),
        QStringLiteral("order by  b_bi1.bigadong_code"),
    };
}

// Prod_No and Seq are written as empty strings. Op_seq takes the key's first 11 characters, while
// Op_seq_sub takes the whole key. Minutes are written as a quoted literal, and Biga_date and
// Last_Date both get the context's date.
QString sqlDowntimeInsert(const DowntimeRow &row, const DowntimeContext &c)
{
    const QString today = day(c);
    return SqlText{
        QStringLiteral("INSERT INTO P_BIGADONG"),
        QStringLiteral("("),
        QStringLiteral("    Prod_No,"),
        QStringLiteral("    Seq,"),
        QStringLiteral("    Op_seq,"),
        QStringLiteral("    Op_seq_sub,"),
        QStringLiteral("    bigadong_code,"),
        QStringLiteral("    employee_su,"),
        QStringLiteral("    Min,"),
        QStringLiteral("    EquipMent_Code,"),
        QStringLiteral("    Bigo,"),
        QStringLiteral("    Biga_date,"),
        QStringLiteral("    Last_Date,"),
        QStringLiteral("    Last_Time,"),
        QStringLiteral("    User_Id"),
        QStringLiteral(")"),
        QStringLiteral("Values"),
        QStringLiteral("("),
        QStringLiteral("    '',"),
        QStringLiteral("    '',"),
        QStringLiteral("    '") + q(row.key.left(11)) + QStringLiteral("',"),
        QStringLiteral("    '") + q(row.key) + QStringLiteral("',"),
        QStringLiteral("    '") + q(row.reasonCode) + QStringLiteral("',"),
        QStringLiteral("    '") + q(c.workers) + QStringLiteral("',"),
        QStringLiteral("    '") + QString::number(row.minutes) + QStringLiteral("',"),
        QStringLiteral("    '") + q(c.equipmentCode) + QStringLiteral("',"),
        QStringLiteral("    '") + q(c.remark) + QStringLiteral("',"),
        QStringLiteral("    '") + today + QStringLiteral("',"),
        QStringLiteral("    '") + today + QStringLiteral("',"),
        QStringLiteral("    '") + changeTime(c) + QStringLiteral("',"),
        QStringLiteral("    '") + q(c.user) + QStringLiteral("')"),
    };
}

// The WHERE clause matches on the same two columns the insert writes from the row, op_seq_sub and
// bigadong_code. Here min is written as a bare number rather than a quoted one.
QString sqlDowntimeUpdate(const DowntimeRow &row, const DowntimeContext &c)
{
    const QString today = day(c);
    return SqlText{
        QStringLiteral("    UPDATE  P_BIGADONG"),
        QStringLiteral("    SET"),
        QStringLiteral("        min = ") + QString::number(row.minutes) + QStringLiteral(","),
        QStringLiteral("        BIGO = '") + q(c.remark) + QStringLiteral("',"),
        QStringLiteral("        employee_su = '") + q(c.workers) + QStringLiteral("',"),
        QStringLiteral("        biga_date = '") + today + QStringLiteral("', "),
        QStringLiteral("        User_id = '") + q(c.user) + QStringLiteral("',"),
        QStringLiteral("        last_date = '") + today + QStringLiteral("',"),
        QStringLiteral("        last_time = '") + changeTime(c) + QStringLiteral("'"),
        QStringLiteral("    WHERE op_seq_sub = '") + q(row.key) + QStringLiteral("'"),
        QStringLiteral("    and bigadong_code = '") + q(row.reasonCode) + QStringLiteral("'"),
    };
}

QString sqlDowntimeDelete(const DowntimeRow &row)
{
    return SqlText{
        QStringLiteral("    DELETE  P_BIGADONG"),
        QStringLiteral("    WHERE op_seq_sub = '") + q(row.key) + QStringLiteral("'"),
        QStringLiteral("    and bigadong_code = '") + q(row.reasonCode) + QStringLiteral("'"),
    };
}

// Produces one statement per row, in row order. The test order matters: a row with 0 minutes is
// always turned into a delete, whether or not it was recorded. A recorded row with non-zero
// minutes becomes an update.
QStringList downtimeBatch(const QList<DowntimeRow> &rows, const DowntimeContext &c)
{
    QStringList batch;
    for (const DowntimeRow &row : rows) {
        if (!row.recorded && row.minutes != 0)
            batch << sqlDowntimeInsert(row, c);
        else if (row.minutes == 0)
            batch << sqlDowntimeDelete(row);
        else
            batch << sqlDowntimeUpdate(row, c);
    }
    return batch;
}

} // namespace vel::dialogs
