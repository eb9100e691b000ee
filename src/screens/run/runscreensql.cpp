/*
 * Builds the SQL text of the run screen's statements (loading a job and its second worker, ending
 * a pause, the worker count, the worker list, and opening and closing worker stints) and turns
 * query values and keypad entries into text and numbers. Each builder returns one statement
 * assembled line by line through SqlText and runs nothing itself. Text values pass through q and
 * numbers through whole before they are spliced in, so the caller only has to execute the returned
 * text.
 */
#include "runscreensql.h"

#include "db/sqltext.h"

#include <QDate>
#include <QDateTime>

#include <initializer_list>

namespace vel::screens::run {

using vel::db::SqlText;

namespace {

// Every text value goes through gfSqlStr before it is placed between the statement's single
// quotes.
QString q(const QString &value) { return gfSqlStr(value); }

// Numbers are written as plain digits. Some statements still wrap them in quotes (Idx, TotalTime,
// Pause_time), while employee_su takes them bare.
QString whole(qint64 n) { return QString::number(n); }

} // namespace

// Gives at most one row: the newest production row (highest P_SAN.idx) with this record number
// whose step is still in progress ('2'). The plain JOINs on the work-order header, the production
// record and B_CAR drop a step that lacks any of these, whereas the product, employee and process
// are left-joined.
QString sqlLoadJob(const QString &record, const QString &today)
{
    return SqlText{
        QStringLiteral("SELECT"),
        QStringLiteral("    Top 1"),
        QStringLiteral("    B_JAK.seq  AS [작업지시번호],"),
        QStringLiteral("    B_JAK.seq_SUB  AS [작업지시세부번호],"),
        QStringLiteral("    B_JAK.jisi_date  AS [지시일자],"),
        QStringLiteral("    P_SAN.op_seq_sub  AS [생산실적번호],"),
        QStringLiteral("    B_PR.process_code As [공정코드],"),
        QStringLiteral("    B_PR.process_name As [공정명],"),
        QStringLiteral("    B_JAK.PRODUCT_CODE as [품번코드],"),
        QStringLiteral("    ISNULL(B_C.car_Name,'') as [기종명],"),
        QStringLiteral("    B_PM.pumbun as [품번],"),
        QStringLiteral("    B_PM.PRODUCT_NAME as [품명],"),
        QStringLiteral("    B_PM.standard as [규격],"),
        QStringLiteral("    ISNULL(B_JAK.Progress,0) as [지시수량],"),
        QStringLiteral("    ISNULL(P_SAN.QTY,0) as [양품수량],"),
        QStringLiteral("    P_SAN.EMPLOYEE_Su as [작업인원],"),
        QStringLiteral("    ISNULL(B_EM.employee_name,'') as [작업자],"),
        QStringLiteral("    P_SAN.sdate AS [시작일자],"),
        QStringLiteral("    P_SAN.stime AS [시작시간],"),
        QStringLiteral("    P_SAN.Edate AS [종료일자],"),
        QStringLiteral("    P_SAN.Etime AS [종료시간],"),
        QStringLiteral("    B_JAK.seq as [작업번호],"),
        QStringLiteral("    IsNull(P_SAN.pause_time,'0') as [총정지시간],"),
        QStringLiteral("    P_SAN.pause_stime as [정지시간],"),
        QStringLiteral("    ISNull(P_SAN.pause_check,'0') as [정지체크],"),
        QStringLiteral("    P_SAN.employee_no as [작업자번호]"),
        QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB B_JAK"),
        QStringLiteral("JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq"),
        QStringLiteral("JOIN P_SangSan_Master P_SAN ON B_JAK.seq_SUB = P_SAN.Seq_SUB"),
        QStringLiteral("LEFT JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code"),
        QStringLiteral("Join B_CAR B_C On B_PM.car_code = B_C.car_code"),
        QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO"),
        QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"),
        QStringLiteral("WHERE 1=1 -- AND B_JAK.jisi_date = '") + q(today) + QStringLiteral("'"),
        QStringLiteral("AND B_JAK.END_YN = '2'"),
        QStringLiteral("AND P_SAN.op_seq_sub = '") + q(record) + QStringLiteral("'"),
        QStringLiteral("Order by P_SAN.idx desc"),
    };
}

// Gives empty strings when the record has no second worker or the worker has no name, and no row
// at all when the record number is unknown.
QString sqlSecondWorker(const QString &record)
{
    return SqlText{
        QStringLiteral("SELECT"),
        QStringLiteral("    ISNULL(P_SAN.EMPLOYEE_No2,'') AS [작업자번호2],"),
        QStringLiteral("    ISNULL(B_EM.employee_name,'') AS [작업자2]"),
        QStringLiteral("FROM P_SANGSAN_MASTER P_SAN"),
        QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_No2"),
        QStringLiteral("WHERE P_SAN.op_seq_sub = '") + q(record) + QStringLiteral("'"),
    };
}

// Ends a pause by clearing its start time, storing the new paused total as text and setting the
// pause mark to 'False'. Every row carrying this record number is updated.
QString sqlPauseResume(qint64 totalMinutes, const QString &record)
{
    return SqlText{
        QStringLiteral("UPDATE P_SM"),
        QStringLiteral("SET"),
        QStringLiteral("    Pause_Stime='',"),
        QStringLiteral("    Pause_time='") + whole(totalMinutes) + QStringLiteral("',"),
        QStringLiteral("    Pause_check='False'"),
        QStringLiteral("FROM P_SANGSAN_MASTER P_SM"),
        QStringLiteral("WHERE"),
        QStringLiteral("    P_SM.Op_seq_sub='") + q(record) + QStringLiteral("'"),
    };
}

// The count goes in unquoted, so the column receives a number rather than text.
QString sqlWorkerCount(qint64 workers, const QString &record)
{
    return SqlText{
        QStringLiteral("UPDATE P_SangSan_Master"),
        QStringLiteral("SET employee_su = ") + whole(workers),
        QStringLiteral("WHERE op_seq_sub = '") + q(record) + QStringLiteral("'"),
    };
}

// Lists every stint of the step, open ones included (their end columns are still empty), for the
// worker grid.
QString sqlWorkerList(const QString &step)
{
    return SqlText{
        QStringLiteral("Select"),
        QStringLiteral("        P_SU.Idx as [투입순번],"),
        QStringLiteral("        P_SU.employee_no as [사번],"),
        QStringLiteral("        B_E.employee_name as [작업자명],"),
        QStringLiteral("        P_SU.SDate as [시작날짜],"),
        QStringLiteral("        P_SU.STime as [시작시간],"),
        QStringLiteral("        P_SU.EDate as [종료날짜],"),
        QStringLiteral("        P_SU.ETime as [종료시간],"),
        QStringLiteral("        P_SU.TotalTime as [작업시간]"),
        QStringLiteral("FROM P_SANGSAN_USER P_SU"),
        QStringLiteral("LEFT JOIN B_EMPLOYEE B_E ON P_SU.employee_no = B_E.employee_no"),
        QStringLiteral("WHERE P_SU.Seq_sub = '") + q(step) + QStringLiteral("'"),
        QStringLiteral("Order By [투입순번]"),
    };
}

// A step without stints gets 1, because MAX over no rows is NULL and ISNULL turns it into 0. With
// stints 9 and 10 it gives 11.
QString sqlNextStintIdx(const QString &step)
{
    // Idx is compared as a number: on a server that keeps it as text, '10'
    // must still come after '9'.
    return SqlText{
        QStringLiteral("SELECT ISNULL(MAX(CAST(P_SU.Idx AS INT)), 0) + 1"),
        QStringLiteral("FROM P_SANGSAN_USER P_SU"),
        QStringLiteral("WHERE P_SU.Seq_sub = '") + q(step) + QStringLiteral("'"),
    };
}

// Opens a stint with only its start. EDate, ETime and TotalTime stay unset, which is what makes
// sqlStintEnd and the job end's stint reads treat the stint as open.
QString sqlStintInsert(qint64 idx, const QString &order, const QString &step, const QString &employeeNo,
                       const QString &today, const QString &now)
{
    return SqlText{
        QStringLiteral("  INSERT INTO P_SANGSAN_USER"),
        QStringLiteral("("),
        QStringLiteral("    Idx,"),
        QStringLiteral("    Seq,"),
        QStringLiteral("    Seq_sub,"),
        QStringLiteral("    employee_no,"),
        QStringLiteral("    SDate,"),
        QStringLiteral("    Stime"),
        QStringLiteral("    )"),
        QStringLiteral("Values"),
        QStringLiteral("    ('") + whole(idx) + QStringLiteral("',"),
        QStringLiteral("    '") + q(order) + QStringLiteral("',"),
        QStringLiteral("    '") + q(step) + QStringLiteral("',"),
        QStringLiteral("    '") + q(employeeNo) + QStringLiteral("',"),
        QStringLiteral("    '") + q(today) + QStringLiteral("',"),
        QStringLiteral("    '") + q(now) + QStringLiteral("')"),
    };
}

// Closes one stint, chosen by its Idx together with the step. The EDate condition makes a repeated
// close touch no row, so the first end time and minutes stand.
QString sqlStintEnd(qint64 idx, const QString &step, const QString &today, const QString &endTime, qint64 minutes)
{
    return SqlText{
        QStringLiteral(" UPDATE P_SU"),
        QStringLiteral(" SET"),
        QStringLiteral("    Edate = '") + q(today) + QStringLiteral("',"),
        QStringLiteral("    ETime = '") + q(endTime) + QStringLiteral("',"),
        QStringLiteral("    TotalTime = '") + whole(minutes) + QStringLiteral("'"),
        QStringLiteral(" FROM P_SANGSAN_USER P_SU"),
        QStringLiteral(" WHERE P_SU.idx='") + whole(idx) + QStringLiteral("' AND P_SU.Seq_sub = '") + q(step)
            + QStringLiteral("'"),
        QStringLiteral("   AND ISNULL(P_SU.EDate,'') = ''"),
    };
}

// Turns a query value into the text a label shows: invalid or null becomes empty, doubles and
// floats go through numberText, dates become "yyyy-MM-dd" and date-times "yyyy-MM-dd HH:mm:ss".
// Anything else uses QVariant's own text.
QString shown(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return vel::numberText(v.toDouble());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v.toString();
    }
}

// Accepts only ASCII digits after trimming, so " 042 " gives 42, while "-5", "1.0" or an empty
// entry give nothing. The 18-character limit keeps the value below qint64's 19-digit range, so
// toLongLong cannot overflow. A value above `max` is refused as well.
std::optional<qint64> keypadWholeNumber(const QString &entry, qint64 max)
{
    const QString t = entry.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < 0 || v > max)
        return std::nullopt;
    return v;
}

} // namespace vel::screens::run
