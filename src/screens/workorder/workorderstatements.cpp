/*
 * Builds the SQL text of the work-order screens and of job start: each builder adds lines to a
 * SqlText and returns it as a QString. Text values go through quoted inside quote marks the
 * builder writes itself, and numbers through numberText or QString::number. The two inserts share
 * numberingExpression and addDayRange, so a record's number is computed inside the insert from the
 * day's locked records instead of being read first. The three updates set end_yn to '2'; only the
 * step update has a status guard, so its row count tells a won start from a lost one.
 */
#include "workorderstatements.h"

#include "db/sqltext.h"

#include <algorithm>
#include <cmath>

namespace vel::screens::workorder {

using vel::db::SqlText;

namespace {

// Returns gfSqlStr's text only; every caller writes the enclosing quote marks around it itself.
QString quoted(const QString &value) { return gfSqlStr(value); }

} // namespace

// `today` serves twice: as the instruction date shown for an order that has none, and as the end
// date that keeps an order completed today in the list.
QString sqlWorkOrderList(const QString &today, const QString &search)
{
    const QString t = quoted(today);
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    s.add(QStringLiteral("        ISNULL(B_JAK.SEQ,'') as [작업지시번호],"));
    s.add(QStringLiteral("        P_PS.Manage_No as [관리번호],"));
    s.add(QStringLiteral("        P_PS.Order_Date as [수주일자],"));
    s.add(QStringLiteral("        P_PS.customer_code as [거래처코드],"));
    s.add(QStringLiteral("        B_C.customer_Name as [거래처],"));
    s.add(QStringLiteral("        P_PS.order_no as [수주번호],"));
    s.add(QStringLiteral("        P_PS.Job_Order_No as [Job_Order_No],"));
    s.add(QStringLiteral("        P_PS.Project_Code as [프로젝트 코드],"));
    s.add(QStringLiteral("        P_PS.Project_Name as [프로젝트명],"));
    s.add(QStringLiteral("        B_JAK.product_code as [품번코드],"));
    s.add(QStringLiteral("        B_PM.type As [구분],"));
    s.add(QStringLiteral("        B_CA.car_name As [기종],"));
    s.add(QStringLiteral("        B_PM.pumbun as [품번],"));
    s.add(QStringLiteral("        B_PM.product_name as [품명],"));
    s.add(QStringLiteral("        B_PM.unit_code as [단위],"));
    s.add(QStringLiteral("        ISNULL(B_JAK.Jisi_Date,'") + t + QStringLiteral("') as [지시일자],"));
    s.add(QStringLiteral("        P_PS.Demand_su as [요청수량],"));
    s.add(QStringLiteral("        ISNULL(B_JAK.order_qty,P_PS.Demand_su)  as [지시수량],"));
    s.add(QStringLiteral("        ISNULL(B_JAK.QTY,0) as [생산수량],"));
    s.add(QStringLiteral("        B_JAK.bigo as [비고]"));
    s.add(QStringLiteral("from B_JAKUPJISI_MASTER B_JAK"));
    s.add(QStringLiteral("Join P_PRODUCT_SUJU P_PS On P_PS.Manage_No = B_JAK.Manage_No"));
    s.add(QStringLiteral("Join B_PRODUCT_MASTER B_PM  On B_PM.product_code = B_JAK.product_code"));
    s.add(QStringLiteral("Join B_CAR B_CA On B_CA.car_code = B_PM.car_code"));
    s.add(QStringLiteral("Join B_CUSTOMER B_C On B_C.customer_code = P_PS.customer_code"));
    // A completed order ('3') stays only on the day it ended; an order whose end_yn is NULL meets
    // neither branch and is not listed. The next condition drops orders whose produced quantity
    // has reached the ordered one, the ratio 1.
    s.add(QStringLiteral("WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '") + t
          + QStringLiteral("'))"));
    // NULLIF: a quantity of 0 must not raise a division by zero, which the
    // server may evaluate before the order_qty test and which would empty
    // the whole list. The rows listed are the same.
    s.add(QStringLiteral("and b_jak.order_qty <> '0' and (B_JAK.QTY/NULLIF(ISNULL(B_JAK.order_qty,P_PS.Demand_su),0)) "
                         "<>'1'"));
    // A substring match on Job_Order_No; an empty search adds no condition and lists every open
    // order.
    if (!search.isEmpty())
        s.add(QStringLiteral("AND P_PS.Job_Order_No LIKE '%") + quoted(search) + QStringLiteral("%'"));
    s.add(QStringLiteral(" ORDER BY [작업지시번호]"));
    return s;
}

// Inner joins drop a step whose product or car row is missing; the left joins keep a step without
// a process or worker row, with a NULL name. The step number comes back under [작업지시번호], the alias
// the order list uses for the order number.
QString sqlSteps(const QString &workOrder)
{
    SqlText s;
    s.add(QStringLiteral("select"));
    s.add(QStringLiteral("        B_JAK.SEQ_SUB as [작업지시번호],"));
    s.add(QStringLiteral("        B_JAK.PRODUCT_CODE as [품번코드],"));
    s.add(QStringLiteral("        B_PM.type as [구분],"));
    s.add(QStringLiteral("        B_CAR.car_name as [기종],"));
    s.add(QStringLiteral("        B_PM.pumbun as [품번],"));
    s.add(QStringLiteral("        B_PM.product_name as [품명],"));
    s.add(QStringLiteral("        B_PM.unit_code as [단위],"));
    s.add(QStringLiteral("        B_JAK.process_code as [공정코드],"));
    s.add(QStringLiteral("        B_PR.process_Name as [공정명],"));
    s.add(QStringLiteral("        B_JAK.Wan_date as [완료예정일],"));
    s.add(QStringLiteral("        B_JAK.Progress as [목표],"));
    s.add(QStringLiteral("        ISNULL(B_JAK.qty,'0') as [달성율],"));
    // Maps END_YN '3', '2' and '1' to the three status texts; any other code, NULL included,
    // yields a NULL 완료여부.
    s.add(QStringLiteral("        case when B_JAK.END_YN = '3' then '완료' "));
    s.add(QStringLiteral("        when B_JAK.END_YN = '2' then '진행중'"));
    s.add(QStringLiteral("        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],"));
    s.add(QStringLiteral("        B_JAK.EMPLOYEE_Su as [작업인원],"));
    s.add(QStringLiteral("        B_JAK.employee_No as [작업자코드],"));
    s.add(QStringLiteral("        B_EM.employee_NAME as [작업자]"));
    s.add(QStringLiteral("from B_JAKUPJISI_MASTER_SUB B_JAK"));
    s.add(QStringLiteral("Join B_PRODUCT_MASTER B_PM On B_PM.PRODUCT_CODE = B_JAK.PRODUCT_CODE"));
    s.add(QStringLiteral("Join B_CAR B_CAR On B_CAR.car_code = B_PM.car_code"));
    s.add(QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"));
    s.add(QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO"));
    s.add(QStringLiteral("WHERE  B_Jak.SEQ = '") + quoted(workOrder) + QStringLiteral("'"));
    s.add(QStringLiteral(" ORDER BY [작업지시번호]"));
    return s;
}

// Returns every record of the step, in no stated order, with Op_Seq and Op_Seq_Sub; zero, one or
// several rows are possible and the caller chooses among them.
QString sqlExistingRecord(const QString &step)
{
    SqlText s;
    s.add(QStringLiteral("SELECT Op_Seq,"));
    s.add(QStringLiteral("    Op_Seq_Sub"));
    s.add(QStringLiteral("From"));
    s.add(QStringLiteral("    P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE"));
    s.add(QStringLiteral("    P_SM.Seq_Sub = '") + quoted(step) + QStringLiteral("'"));
    return s;
}

// An aggregate without GROUP BY returns exactly one row, whose value is NULL when the step has no
// record.
QString sqlRunningRecord(const QString &step)
{
    SqlText s;
    s.add(QStringLiteral("select MAX(op_seq_Sub) from p_sangsan_master"));
    s.add(QStringLiteral("where seq_sub = '") + quoted(step) + QStringLiteral("'"));
    return s;
}

// One row per step row with that number; none when the step does not exist.
QString sqlStepStatus(const QString &step)
{
    SqlText s;
    s.add(QStringLiteral("SELECT end_yn"));
    s.add(QStringLiteral("From"));
    s.add(QStringLiteral("    B_JAKUPJISI_MASTER_SUB"));
    s.add(QStringLiteral("Where seq_SUB = '") + quoted(step) + QStringLiteral("'"));
    return s;
}

// Rounds in the default mode, halves to even ("2.5" gives 2, "3.5" gives 4), and clamps before the
// cast, so "40000" gives 32767 and "-40000" gives -32768 instead of an out-of-range conversion.
qint16 workersOf(const QString &text)
{
    const double d = std::nearbyint(vel::readNumber(text).value_or(0.0));
    return qint16(std::clamp(d, -32768.0, 32767.0));
}

// Only meaningful under addDayRange, whose WHERE limits MAX to the day's records. Example: the
// highest is yyyymmdd041; LEFT gives yyyymmdd, RIGHT gives 041, plus 1 is 42, '000' + '42' is
// '00042', RIGHT 3 keeps 042, so the result is yyyymmdd042. With no record that day MAX is NULL
// and the result is the day digits followed by 001.
QString numberingExpression(const QString &dayDigits)
{
    return QStringLiteral("    CASE WHEN MAX(OP_SEQ) IS NULL THEN '") + quoted(dayDigits)
        + QStringLiteral("'+'001' ELSE  LEFT(max(OP_SEQ),8) + RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS "
                         "VARCHAR(12)),3) END");
}

namespace {

// The FROM, WHERE and HAVING lines under which the insert computes the day's
// next number from the records it locks. The values come from a SELECT over
// the day's records rather than a VALUES list: the number is computed by the
// insert itself, under the write lock of the statement's transaction (the
// lock hints keep the day's range locked on the server until the commit), so
// two terminals can never compute the same number. Both kinds of record are
// numbered over Op_Seq, the eleven characters they share.
void addDayRange(SqlText &s, const QString &dayDigits)
{
    // Without GROUP BY the aggregate SELECT yields one row even for a day with no record, which
    // lets the day's first number be inserted; the HAVING line removes that row once the highest
    // number reaches yyyymmdd999, so the insert touches no row.
    const QString day = quoted(dayDigits);
    s.add(QStringLiteral("From"));
    s.add(QStringLiteral("    P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)"));
    s.add(QStringLiteral("WHERE"));
    s.add(QStringLiteral("    LEFT(OP_SEQ,8) = '") + day + QStringLiteral("'"));
    // The serial has three digits: after 999 the next number would wrap to
    // 000. Such a start inserts nothing and its batch is refused.
    s.add(QStringLiteral("HAVING MAX(OP_SEQ) IS NULL OR MAX(OP_SEQ) < '") + day + QStringLiteral("999'"));
}

} // namespace

// The SELECT list must match the 23 columns one for one, in order. The same number fills Op_Seq
// and Op_Seq_sub, the work order fills Prod_no and Seq, today fills Sdate, jakup_Date and
// Last_date; Edate and Etime start empty, Bad_Qty, Min and Pause_check at 0.
QString sqlInsertRecord(const StartValues &v)
{
    const QString number = numberingExpression(v.dayDigits) + QStringLiteral(",");
    SqlText s;
    s.add(QStringLiteral("Insert Into  P_SANGSAN_MASTER"));
    s.add(QStringLiteral("("));
    s.add(QStringLiteral("    Prod_no,"));
    s.add(QStringLiteral("    Seq,"));
    s.add(QStringLiteral("    Seq_Sub,"));
    s.add(QStringLiteral("    Op_Seq,"));
    s.add(QStringLiteral("    Op_Seq_sub,"));
    s.add(QStringLiteral("    Process_Code,"));
    s.add(QStringLiteral("    Product_Code,"));
    s.add(QStringLiteral("    JisiQty,"));
    s.add(QStringLiteral("    Qty,"));
    s.add(QStringLiteral("    Bad_Qty,"));
    s.add(QStringLiteral("    Sdate,"));
    s.add(QStringLiteral("    Edate,"));
    s.add(QStringLiteral("    Stime,"));
    s.add(QStringLiteral("    Etime,"));
    s.add(QStringLiteral("    Min,"));
    s.add(QStringLiteral("    Pause_check,"));
    s.add(QStringLiteral("    JISI_DATE,"));
    s.add(QStringLiteral("    jakup_Date,"));
    s.add(QStringLiteral("    employee_Su,"));
    s.add(QStringLiteral("    employee_No,"));
    s.add(QStringLiteral("    Last_date,"));
    s.add(QStringLiteral("    Last_time,"));
    s.add(QStringLiteral("    User_id )"));
    s.add(QStringLiteral("SELECT "));
    s.add(QStringLiteral("    '") + quoted(v.workOrder) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.workOrder) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.step) + QStringLiteral("',"));
    s.add(number);
    s.add(number);
    s.add(QStringLiteral("    '") + quoted(v.processCode) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.productCode) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + vel::numberText(v.target) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + vel::numberText(v.produced) + QStringLiteral("',"));
    s.add(QStringLiteral("    '0',"));
    s.add(QStringLiteral("    '") + quoted(v.today) + QStringLiteral("',"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '") + quoted(v.startTime) + QStringLiteral("',"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '0',"));
    s.add(QStringLiteral("    '0',"));
    s.add(QStringLiteral("    '") + quoted(v.instructionDate) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.today) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + QString::number(v.workers) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.workerCode) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.today) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.changeTime) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + quoted(v.userId) + QStringLiteral("'"));
    addDayRange(s, v.dayDigits);
    return s;
}

// Its SELECT list matches the 22 columns one for one; unlike a step record it has Equipment_Code
// but no Seq_Sub or Pause_check, and jakup_Date takes the given work date. Example numbers:
// yyyymmdd042 and yyyymmdd042001.
QString sqlInsertOrderRecord(const OrderRecordValues &v)
{
    const QString number = numberingExpression(v.dayDigits);
    // Quotes every value, numbers included, and appends a comma; the last column is written
    // without one, as the FROM lines follow.
    const auto value = [](const QString &text) {
        return QStringLiteral("    '") + gfSqlStr(text) + QStringLiteral("',");
    };
    SqlText s;
    s.add(QStringLiteral("Insert Into  P_SANGSAN_MASTER"));
    s.add(QStringLiteral("("));
    s.add(QStringLiteral("    Prod_no,"));
    s.add(QStringLiteral("    Seq,"));
    s.add(QStringLiteral("    Op_Seq,"));
    s.add(QStringLiteral("    Op_Seq_sub,"));
    s.add(QStringLiteral("    Process_Code,"));
    s.add(QStringLiteral("    Equipment_Code,"));
    s.add(QStringLiteral("    Product_Code,"));
    s.add(QStringLiteral("    JisiQty,"));
    s.add(QStringLiteral("    Qty,"));
    s.add(QStringLiteral("    Bad_Qty,"));
    s.add(QStringLiteral("    Sdate,"));
    s.add(QStringLiteral("    Edate,"));
    s.add(QStringLiteral("    Stime,"));
    s.add(QStringLiteral("    Etime,"));
    s.add(QStringLiteral("    Min,"));
    s.add(QStringLiteral("    JISI_DATE,"));
    s.add(QStringLiteral("    jakup_Date,"));
    s.add(QStringLiteral("    employee_Su,"));
    s.add(QStringLiteral("    employee_No,"));
    s.add(QStringLiteral("    Last_date,"));
    s.add(QStringLiteral("    Last_time,"));
    s.add(QStringLiteral("    User_id )"));
    s.add(QStringLiteral("SELECT "));
    s.add(value(v.prodNo));
    s.add(value(v.workOrder));
    s.add(number + QStringLiteral(","));
    // The record's sub-number is its number followed by its first
    // sub-serial.
    s.add(number + QStringLiteral(" + '001',"));
    s.add(value(v.processCode));
    s.add(value(v.equipmentCode));
    s.add(value(v.productCode));
    s.add(value(vel::numberText(v.orderQty)));
    s.add(value(QStringLiteral("0")));
    s.add(value(QStringLiteral("0")));
    s.add(value(v.today));
    s.add(value(QString()));
    s.add(value(v.startTime));
    s.add(value(QString()));
    s.add(value(QStringLiteral("0")));
    s.add(value(v.instructionDate));
    s.add(value(v.workDate));
    s.add(value(QString::number(v.workers)));
    s.add(value(v.workerCode));
    s.add(value(v.today));
    s.add(value(v.changeTime));
    s.add(QStringLiteral("    '") + gfSqlStr(v.userId) + QStringLiteral("'"));
    addDayRange(s, v.dayDigits);
    return s;
}

QString sqlOrderRecordSource(const QString &workOrder)
{
    SqlText s;
    s.add(QStringLiteral("select"));
    s.add(QStringLiteral("    prod_no,"));
    s.add(QStringLiteral("    process_code,"));
    s.add(QStringLiteral("    product_code,"));
    s.add(QStringLiteral("    order_qty ,"));
    s.add(QStringLiteral("    jisi_date,"));
    s.add(QStringLiteral("    employee_No,"));
    s.add(QStringLiteral("    employee_su,"));
    s.add(QStringLiteral("    equipment_code"));
    s.add(QStringLiteral("From B_JAKUPJISI_MASTER"));
    s.add(QStringLiteral("where seq = '") + quoted(workOrder) + QStringLiteral("'"));
    return s;
}

// No status guard: the order is set running whatever its status, completed ('3') included; the
// change equals sqlWorkOrderInProgress's.
QString sqlOrderRunning(const QString &workOrder)
{
    SqlText s;
    s.add(QStringLiteral("update B_JAKUPJISI_MASTER set"));
    s.add(QStringLiteral("    end_yn = '2'"));
    s.add(QStringLiteral("where seq = '") + quoted(workOrder) + QStringLiteral("'"));
    return s;
}

// ISNULL makes a NULL status count as not started: a step at '1' or NULL is updated, one row; a
// step at '2' or '3' matches nothing, zero rows.
QString sqlStepInProgress(const QString &step)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB "));
    s.add(QStringLiteral("SET"));
    s.add(QStringLiteral("    end_yn = '2'"));
    s.add(QStringLiteral("Where seq_SUB = '") + quoted(step) + QStringLiteral("'"));
    s.add(QStringLiteral("    AND ISNULL(end_yn,'') NOT IN ('2','3')"));
    return s;
}

QString sqlWorkOrderInProgress(const QString &workOrder)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER "));
    s.add(QStringLiteral("SET"));
    s.add(QStringLiteral("    end_yn = '2'"));
    s.add(QStringLiteral("Where seq = '") + quoted(workOrder) + QStringLiteral("'"));
    return s;
}

} // namespace vel::screens::workorder
