/*
 * Builds and runs the save of a production record's defect quantities. sqlBadQtyList reads every
 * defect kind of the process with its saved quantity. planBadQtySave checks the rows against
 * column limits and turns each into a delete (quantity 0) or an update followed by a guarded
 * insert. It then adds a recount of the record's total on P_SANGSAN_MASTER. runBadQtySave passes
 * the plan to gfExecuteBatchRows and reads the new total back. badQuantityOf turns the operator's
 * text into a whole quantity.
 */
#include "badqtysql.h"

#include "db/columnlimits.h"
#include "db/sqltext.h"

#include <cmath>

namespace vel::general {

using vel::db::SqlText;

namespace {

QString q(const QString &value) { return gfSqlStr(value); }
QString day(const BadQtyContext &c) { return c.now.date().toString(QStringLiteral("yyyy-MM-dd")); }
// The time has no separators: 14:05:09 becomes "140509".
QString changeTime(const BadQtyContext &c) { return c.now.time().toString(QStringLiteral("HHmmss")); }

// The row of the record and kind, as the update and delete name it.
SqlText &whereRecordAndKind(SqlText &s, const BadQtyRow &row, const QString &close = QString())
{
    s.add(QStringLiteral("    WHERE op_seq_sub = '") + q(row.record) + QStringLiteral("'"));
    // `close` is appended to the last line so that the insert can end its NOT EXISTS subquery
    // here; the update and delete pass nothing.
    s.add(QStringLiteral("    and processbad_code = '") + q(row.code) + QStringLiteral("'") + close);
    return s;
}

} // namespace

QString sqlBadQtyList(const QString &record, const QString &process, const QString &product)
{
    const QString r = q(record);
    const QString p = q(process);
    // The left join carries the record in its ON clause, so a kind without a P_BADQTY row is still
    // listed, with 0 and an empty remark. The final WHERE keeps only the kinds that B_PROCESSBAD1
    // ties to the process. Record, process and product come back as constant columns.
    return SqlText{
        QStringLiteral("   Select"),
        QStringLiteral("    PBAD.idx as [IDX],"),
        QStringLiteral("    '") + r + QStringLiteral("' as [생산실적순번],"),
        QStringLiteral("    '") + p + QStringLiteral("' As [공정코드],"),
        QStringLiteral("    '") + q(product) + QStringLiteral("' As [제품코드],"),
        QStringLiteral("    BPRO.ProcessBad_code as [공정불량코드],"),
        QStringLiteral("    BPRO.PROCESSBAD_NAME As [공정불량명],"),
        QStringLiteral("    ISNULL(Bad_Qty,0) As[불량수량],"),
        QStringLiteral("    isnull(PBAD.bigo,'') as [비고]"),
        QStringLiteral("  From B_PROCESSBAD BPRO"),
        QStringLiteral(
            "  LEFT JOIN P_BADQTY PBAD ON BPRO.ProcessBad_code = PBAD.ProcessBad_code AND PBAD.op_seq_sub= '")
            + r + QStringLiteral("'"),
        QStringLiteral("LEFT JOIN"),
        QStringLiteral("    B_PROCESSBAD1 B_PR1 ON BPRO.processbad_code = B_PR1.processbad_code"),
        QStringLiteral("where B_PR1.process_code = '") + p + QStringLiteral("'"),
        QStringLiteral("ORDER BY BPRO.processbad_name"),
    };
}

std::optional<qint64> badQuantityOf(const QString &value)
{
    // Blank text counts as zero, the quantity that deletes the kind's row.
    if (value.trimmed().isEmpty())
        return 0;
    const auto n = vel::readNumber(value);
    // Text that is not a number, and infinity or NaN, is refused.
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    const double whole = std::nearbyint(*n); // to nearest, halves to even
    // -0.4 rounds to -0.0, which is not below zero and yields 0. 2.5 gives 2 and 3.5 gives 4.
    if (whole < 0 || whole > double(kMaxBadQty))
        return std::nullopt;
    return qint64(whole);
}

QString sqlBadQtyInsert(const BadQtyRow &row, const BadQtyContext &c)
{
    const QString user = q(c.user);
    // The SELECT with WHERE NOT EXISTS adds the row only when the record has none of this kind, so
    // after the update it fills only the gap the update found. Op_seq is the record's first 11
    // characters, Prod_No and Seq are empty, and the user is written as both Employee_no and
    // User_Id.
    SqlText s{
        QStringLiteral("INSERT INTO P_BADQTY"),
        QStringLiteral("("),
        QStringLiteral("    Prod_No,"),
        QStringLiteral("    Seq,"),
        QStringLiteral("    Op_seq,"),
        QStringLiteral("    Op_seq_sub,"),
        QStringLiteral("    ProcessBad_code,"),
        QStringLiteral("    Bad_Qty,"),
        QStringLiteral("    Process_Code,"),
        QStringLiteral("    EquipMent_Code,"),
        QStringLiteral("    Bigo,"),
        QStringLiteral("    Product_code,"),
        QStringLiteral("    Employee_no,"),
        QStringLiteral("    Last_Date,"),
        QStringLiteral("    Last_Time,"),
        QStringLiteral("    User_Id"),
        QStringLiteral(")"),
        QStringLiteral("SELECT"),
        QStringLiteral("    '',"),
        QStringLiteral("    '',"),
        QStringLiteral("    '") + q(row.record.left(11)) + QStringLiteral("',"),
        QStringLiteral("    '") + q(row.record) + QStringLiteral("',"),
        QStringLiteral("    '") + q(row.code) + QStringLiteral("',"),
        QStringLiteral("     ") + QString::number(row.qty) + QStringLiteral(","),
        QStringLiteral("    '") + q(row.process) + QStringLiteral("',"),
        QStringLiteral("    '") + q(c.equipment) + QStringLiteral("',"),
        QStringLiteral("    '") + q(row.remark) + QStringLiteral("',"),
        QStringLiteral("    '") + q(row.product) + QStringLiteral("',"),
        QStringLiteral("    '") + user + QStringLiteral("',"),
        QStringLiteral("    '") + day(c) + QStringLiteral("',"),
        QStringLiteral("    '") + changeTime(c) + QStringLiteral("',"),
        QStringLiteral("    '") + user + QStringLiteral("'"),
        // The lock holds the record's rows of this kind (and the gap where
        // one would go) until the commit: a second terminal's insert waits
        // and then finds the row.
        QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM P_BADQTY WITH (UPDLOCK, HOLDLOCK)"),
    };
    return whereRecordAndKind(s, row, QStringLiteral(")"));
}

QString sqlBadQtyUpdate(const BadQtyRow &row, const BadQtyContext &c)
{
    const QString user = q(c.user);
    SqlText s{
        QStringLiteral("    UPDATE  P_BADQTY"),
        QStringLiteral("    SET"),
        QStringLiteral("        BAD_QTY = ") + QString::number(row.qty) + QStringLiteral(","),
        QStringLiteral("        BIGO = '") + q(row.remark) + QStringLiteral("',"),
        QStringLiteral("        Employee_no = '") + user + QStringLiteral("',"),
        QStringLiteral("        User_id = '") + user + QStringLiteral("',"),
        QStringLiteral("        last_date = '") + day(c) + QStringLiteral("',"),
        QStringLiteral("        last_time = '") + changeTime(c) + QStringLiteral("'"),
    };
    // The row is matched by record and kind only, so the update changes nothing when the kind has
    // no row yet.
    return whereRecordAndKind(s, row);
}

QString sqlBadQtyDelete(const BadQtyRow &row)
{
    SqlText s{QStringLiteral("    DELETE  P_BADQTY")};
    return whereRecordAndKind(s, row);
}

QString sqlBadQtyTotal(const QString &record)
{
    const QString r = q(record);
    // The total sums all of the record's rows, gives 0 when none are left, and is written to the
    // master row of the same record.
    return SqlText{
        QStringLiteral("UPDATE P_SM"),
        QStringLiteral("SET"),
        QStringLiteral("    Bad_Qty = (SELECT ISNULL(SUM(Bad_Qty),0) FROM P_BADQTY WHERE Op_seq_sub = '") + r
            + QStringLiteral("')"),
        QStringLiteral("FROM P_SANGSAN_MASTER P_SM"),
        QStringLiteral("WHERE"),
        QStringLiteral("    P_SM.Op_seq_sub='") + r + QStringLiteral("'"),
    };
}

QString sqlBadQtyReadTotal(const QString &record)
{
    return SqlText{
        QStringLiteral("SELECT ISNULL(Bad_Qty,0)"),
        QStringLiteral("FROM P_SANGSAN_MASTER"),
        QStringLiteral("WHERE Op_seq_sub = '") + q(record) + QStringLiteral("'"),
    };
}

BadQtyPlan planBadQtySave(const QList<BadQtyRow> &rows, const BadQtyContext &c)
{
    BadQtyPlan plan;
    plan.record = c.record;
    // Every row is checked before any statement is built, so one bad value refuses the whole save
    // with the collected message.
    vel::db::EntryCheck check;
    for (const BadQtyRow &row : rows)
        check
            .number(row.name + QStringLiteral(" 수량"), double(row.qty), QStringLiteral("P_BADQTY"),
                    QStringLiteral("Bad_Qty"))
            .text(row.name + QStringLiteral(" 비고"), row.remark, QStringLiteral("P_BADQTY"), QStringLiteral("Bigo"));
    if (!check.ok()) {
        plan.refusal = check.message();
        return plan;
    }
    for (const BadQtyRow &row : rows) {
        if (row.qty == 0) {
            plan.statements << sqlBadQtyDelete(row);
            // expectedRows stays parallel to statements, with one entry for each statement.
            plan.expectedRows << -1;
        } else {
            // Also for a kind the list showed without a row: another
            // terminal may have saved it since.
            plan.statements << sqlBadQtyUpdate(row, c) << sqlBadQtyInsert(row, c);
            // Example: rows A (0) and B (3) plan delete A, update B, insert B and the total, with
            // expected -1, -1, -1, 1.
            plan.expectedRows << -1 << -1;
        }
    }
    // The record the dialog was opened for, also when no kind is listed.
    plan.statements << sqlBadQtyTotal(c.record);
    // Only the recount is given 1: the record's master row.
    plan.expectedRows << 1;
    return plan;
}

std::optional<double> runBadQtySave(const BadQtyPlan &plan, ConRef con, const QString &location)
{
    // A refused plan leaves the database untouched.
    if (!plan.refusal.isEmpty())
        return std::nullopt;
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows))
        return std::nullopt;
    const QVariant total = gfGetValue(sqlBadQtyReadTotal(plan.record), con, location);
    // A total that cannot be read as a number comes back as 0.0.
    return vel::readNumber(total.toString()).value_or(0.0);
}

} // namespace vel::general
