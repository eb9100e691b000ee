/*
 * Builds the SQL text of the worker pickers: an employee search with optional name and number
 * filters, the list of one department's employees, and the update that stores a chosen worker on a
 * production record. Typed values pass through likeLiteral and then gfSqlStr before they are
 * spliced in.
 */
#include "workerpickersql.h"

#include "db/sqltext.h"

namespace vel::dialogs {

using vel::db::SqlText;

QString likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += QLatin1Char('[') + QString(c) + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString sqlEmployeeSearch(const QString &name, const QString &number)
{
    SqlText s;
    s.add(QStringLiteral("SELECT B_EMP.idx,employee_no, employee_Name"));
    s.add(QStringLiteral("From B_EMPLOYEE B_EMP"));
    // "1=1" lets each optional filter start with "and". With both texts empty, every employee is
    // returned.
    s.add(QStringLiteral("WHERE 1=1"));
    if (!name.isEmpty())
        s.add(QStringLiteral("    and  B_EMP.employee_name like '%") + gfSqlStr(likeLiteral(name))
              + QStringLiteral("%'"));
    if (!number.isEmpty())
        s.add(QStringLiteral("   and B_EMP.employee_no like '%") + gfSqlStr(likeLiteral(number))
              + QStringLiteral("%'"));
    s.add(QStringLiteral("ORDER BY employee_Name"));
    return s;
}

QString sqlProductionEmployees()
{
    return SqlText{
        QStringLiteral("SELECT B_EMP.idx,employee_no, employee_Name"),
        QStringLiteral("From B_EMPLOYEE B_EMP"),
        QStringLiteral("JOIN B_DEPT B_D on B_D.dept_code = B_EMP.dept_code"),
        QStringLiteral("WHERE B_D.dept_code = '04'"),
        QStringLiteral("ORDER BY employee_Name"),
    };
}

QString sqlRecordWorker(const QString &column, const QString &employeeNo, const QString &record)
{
    return SqlText{
        QStringLiteral("UPDATE P_SangSan_Master"),
        QStringLiteral("SET ") + column + QStringLiteral(" = '") + gfSqlStr(employeeNo) + QStringLiteral("'"),
        QStringLiteral("WHERE op_seq_sub = '") + gfSqlStr(record) + QStringLiteral("'"),
    };
}

} // namespace vel::dialogs
