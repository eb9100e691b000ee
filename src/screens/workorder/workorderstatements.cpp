#include "workorderstatements.h"

#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "grid/cellformat.h"

namespace vel::screens::workorder {

namespace {

void begin() { gSql.clear(); }

void add(const QString &line)
{
    gSql += QChar(10);
    gSql += line;
}

QString quoted(const QString &value) { return gfSqlStr(value); }

} // namespace

QString quantityText(double value) { return vel::grid::plainNumber(value); }

void sqlWorkOrderList(const QString &today, const QString &search)
{
    const QString t = quoted(today);
    begin();
    add(QStringLiteral("SELECT"));
    add(QStringLiteral("        ISNULL(B_JAK.SEQ,'') as [작업지시번호],"));
    add(QStringLiteral("        P_PS.Manage_No as [관리번호],"));
    add(QStringLiteral("        P_PS.Order_Date as [수주일자],"));
    add(QStringLiteral("        P_PS.customer_code as [거래처코드],"));
    add(QStringLiteral("        B_C.customer_Name as [거래처],"));
    add(QStringLiteral("        P_PS.order_no as [수주번호],"));
    add(QStringLiteral("        P_PS.Job_Order_No as [Job_Order_No],"));
    add(QStringLiteral("        P_PS.Project_Code as [프로젝트 코드],"));
    add(QStringLiteral("        P_PS.Project_Name as [프로젝트명],"));
    add(QStringLiteral("        B_JAK.product_code as [품번코드],"));
    add(QStringLiteral("        B_PM.type As [구분],"));
    add(QStringLiteral("        B_CA.car_name As [기종],"));
    add(QStringLiteral("        B_PM.pumbun as [품번],"));
    add(QStringLiteral("        B_PM.product_name as [품명],"));
    add(QStringLiteral("        B_PM.unit_code as [단위],"));
    add(QStringLiteral("        ISNULL(B_JAK.Jisi_Date,'") + t + QStringLiteral("') as [지시일자],"));
    add(QStringLiteral("        P_PS.Demand_su as [요청수량],"));
    add(QStringLiteral("        ISNULL(B_JAK.order_qty,P_PS.Demand_su)  as [지시수량],"));
    add(QStringLiteral("        ISNULL(B_JAK.QTY,0) as [생산수량],"));
    add(QStringLiteral("        B_JAK.bigo as [비고]"));
    add(QStringLiteral("from B_JAKUPJISI_MASTER B_JAK"));
    add(QStringLiteral("Join P_PRODUCT_SUJU P_PS On P_PS.Manage_No = B_JAK.Manage_No"));
    add(QStringLiteral("Join B_PRODUCT_MASTER B_PM  On B_PM.product_code = B_JAK.product_code"));
    add(QStringLiteral("Join B_CAR B_CA On B_CA.car_code = B_PM.car_code"));
    add(QStringLiteral("Join B_CUSTOMER B_C On B_C.customer_code = P_PS.customer_code"));
    add(QStringLiteral("WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '") + t
        + QStringLiteral("'))"));
    // NULLIF: a quantity of 0 must not raise a division by zero, which the
    // server may evaluate before the order_qty test and which would empty
    // the whole list. The rows listed are the same.
    add(QStringLiteral("and b_jak.order_qty <> '0' and (B_JAK.QTY/NULLIF(ISNULL(B_JAK.order_qty,P_PS.Demand_su),0)) "
                       "<>'1'"));
    if (!search.isEmpty())
        add(QStringLiteral("AND P_PS.Job_Order_No LIKE '%") + quoted(search) + QStringLiteral("%'"));
    add(QStringLiteral(" ORDER BY [작업지시번호]"));
}

void sqlSteps(const QString &workOrder)
{
    begin();
    add(QStringLiteral("select"));
    add(QStringLiteral("        B_JAK.SEQ_SUB as [작업지시번호],"));
    add(QStringLiteral("        B_JAK.PRODUCT_CODE as [품번코드],"));
    add(QStringLiteral("        B_PM.type as [구분],"));
    add(QStringLiteral("        B_CAR.car_name as [기종],"));
    add(QStringLiteral("        B_PM.pumbun as [품번],"));
    add(QStringLiteral("        B_PM.product_name as [품명],"));
    add(QStringLiteral("        B_PM.unit_code as [단위],"));
    add(QStringLiteral("        B_JAK.process_code as [공정코드],"));
    add(QStringLiteral("        B_PR.process_Name as [공정명],"));
    add(QStringLiteral("        B_JAK.Wan_date as [완료예정일],"));
    add(QStringLiteral("        B_JAK.Progress as [목표],"));
    add(QStringLiteral("        ISNULL(B_JAK.qty,'0') as [달성율],"));
    add(QStringLiteral("        case when B_JAK.END_YN = '3' then '완료' "));
    add(QStringLiteral("        when B_JAK.END_YN = '2' then '진행중'"));
    add(QStringLiteral("        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],"));
    add(QStringLiteral("        B_JAK.EMPLOYEE_Su as [작업인원],"));
    add(QStringLiteral("        B_JAK.employee_No as [작업자코드],"));
    add(QStringLiteral("        B_EM.employee_NAME as [작업자]"));
    add(QStringLiteral("from B_JAKUPJISI_MASTER_SUB B_JAK"));
    add(QStringLiteral("Join B_PRODUCT_MASTER B_PM On B_PM.PRODUCT_CODE = B_JAK.PRODUCT_CODE"));
    add(QStringLiteral("Join B_CAR B_CAR On B_CAR.car_code = B_PM.car_code"));
    add(QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"));
    add(QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO"));
    add(QStringLiteral("WHERE  B_Jak.SEQ = '") + quoted(workOrder) + QStringLiteral("'"));
    add(QStringLiteral(" ORDER BY [작업지시번호]"));
}

void sqlExistingRecord(const QString &step)
{
    begin();
    add(QStringLiteral("SELECT Op_Seq,"));
    add(QStringLiteral("    Op_Seq_Sub"));
    add(QStringLiteral("From"));
    add(QStringLiteral("    P_SANGSAN_MASTER P_SM"));
    add(QStringLiteral("WHERE"));
    add(QStringLiteral("    P_SM.Seq_Sub = '") + quoted(step) + QStringLiteral("'"));
}

void sqlRunningRecord(const QString &step)
{
    begin();
    add(QStringLiteral("select MAX(op_seq_Sub) from p_sangsan_master"));
    add(QStringLiteral("where seq_sub = '") + quoted(step) + QStringLiteral("'"));
}

void sqlStepStatus(const QString &step)
{
    begin();
    add(QStringLiteral("SELECT end_yn"));
    add(QStringLiteral("From"));
    add(QStringLiteral("    B_JAKUPJISI_MASTER_SUB"));
    add(QStringLiteral("Where seq_SUB = '") + quoted(step) + QStringLiteral("'"));
}

QString numberingExpression(const QString &dayDigits)
{
    return QStringLiteral("    CASE WHEN MAX(OP_SEQ_Sub) IS NULL THEN '") + quoted(dayDigits)
        + QStringLiteral("'+'001' ELSE  LEFT(max(OP_SEQ_SUB),8) + RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ_SUB),3) + 1 AS "
                         "VARCHAR(12)),3) END");
}

void sqlInsertRecord(const StartValues &v)
{
    const QString number = numberingExpression(v.dayDigits) + QStringLiteral(",");
    const QString day = quoted(v.dayDigits);
    begin();
    add(QStringLiteral("Insert Into  P_SANGSAN_MASTER"));
    add(QStringLiteral("("));
    add(QStringLiteral("    Prod_no,"));
    add(QStringLiteral("    Seq,"));
    add(QStringLiteral("    Seq_Sub,"));
    add(QStringLiteral("    Op_Seq,"));
    add(QStringLiteral("    Op_Seq_sub,"));
    add(QStringLiteral("    Process_Code,"));
    add(QStringLiteral("    Product_Code,"));
    add(QStringLiteral("    JisiQty,"));
    add(QStringLiteral("    Qty,"));
    add(QStringLiteral("    Bad_Qty,"));
    add(QStringLiteral("    Sdate,"));
    add(QStringLiteral("    Edate,"));
    add(QStringLiteral("    Stime,"));
    add(QStringLiteral("    Etime,"));
    add(QStringLiteral("    Min,"));
    add(QStringLiteral("    Pause_check,"));
    add(QStringLiteral("    JISI_DATE,"));
    add(QStringLiteral("    jakup_Date,"));
    add(QStringLiteral("    employee_Su,"));
    add(QStringLiteral("    employee_No,"));
    add(QStringLiteral("    Last_date,"));
    add(QStringLiteral("    Last_time,"));
    add(QStringLiteral("    User_id )"));
    // The values come from a SELECT over the day's records rather than a
    // VALUES list: the number is computed by the insert itself, under the
    // write lock of the statement's transaction (the lock hints keep the
    // day's range locked on the server until the commit), so two terminals
    // can never compute the same number.
    add(QStringLiteral("SELECT "));
    add(QStringLiteral("    '") + quoted(v.workOrder) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.workOrder) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.step) + QStringLiteral("',"));
    add(number);
    add(number);
    add(QStringLiteral("    '") + quoted(v.processCode) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.productCode) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quantityText(v.target) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quantityText(v.produced) + QStringLiteral("',"));
    add(QStringLiteral("    '0',"));
    add(QStringLiteral("    '") + quoted(v.today) + QStringLiteral("',"));
    add(QStringLiteral("    '',"));
    add(QStringLiteral("    '") + quoted(v.startTime) + QStringLiteral("',"));
    add(QStringLiteral("    '',"));
    add(QStringLiteral("    '0',"));
    add(QStringLiteral("    '0',"));
    add(QStringLiteral("    '") + quoted(v.instructionDate) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.today) + QStringLiteral("',"));
    add(QStringLiteral("    '") + QString::number(v.workers) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.workerCode) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.today) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.changeTime) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(v.userId) + QStringLiteral("'"));
    add(QStringLiteral("From"));
    add(QStringLiteral("    P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)"));
    add(QStringLiteral("WHERE"));
    add(QStringLiteral("    LEFT(OP_SEQ_SUB,8) = '") + day + QStringLiteral("'"));
    // The serial has three digits: after 999 the next number would wrap to
    // 000. Such a start inserts nothing and its batch is refused.
    add(QStringLiteral("HAVING MAX(OP_SEQ_SUB) IS NULL OR MAX(OP_SEQ_SUB) < '") + day + QStringLiteral("999'"));
}

void sqlStepInProgress(const QString &step)
{
    begin();
    add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB "));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    end_yn = '2'"));
    add(QStringLiteral("Where seq_SUB = '") + quoted(step) + QStringLiteral("'"));
    add(QStringLiteral("    AND ISNULL(end_yn,'') NOT IN ('2','3')"));
}

void sqlWorkOrderInProgress(const QString &workOrder)
{
    begin();
    add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER "));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    end_yn = '2'"));
    add(QStringLiteral("Where seq = '") + quoted(workOrder) + QStringLiteral("'"));
}

} // namespace vel::screens::workorder
