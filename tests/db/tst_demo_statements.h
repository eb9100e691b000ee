#pragma once
// The work-order screen's statements, built line by line exactly as the
// screen builds them (a line feed before every line), for the tests that run
// them on the demo database directly and through the SQL console.

#include <QString>
#include <QStringList>

namespace vel::test::stmt {

inline QString lines(const QStringList &l)
{
    QString s;
    for (const QString &line : l)
        s += QLatin1Char('\n') + line;
    return s;
}

// Open work orders, optionally narrowed by job-order number.
inline QString workOrderList(const QString &today, const QString &search = QString())
{
    QStringList l = {
        QStringLiteral("SELECT"),
        QStringLiteral("        ISNULL(B_JAK.SEQ,'') as [작업지시번호],"),
        QStringLiteral("        P_PS.Manage_No as [관리번호],"),
        QStringLiteral("        P_PS.Order_Date as [수주일자],"),
        QStringLiteral("        P_PS.customer_code as [거래처코드],"),
        QStringLiteral("        B_C.customer_Name as [거래처],"),
        QStringLiteral("        P_PS.order_no as [수주번호],"),
        QStringLiteral("        P_PS.Job_Order_No as [Job_Order_No],"),
        QStringLiteral("        P_PS.Project_Code as [프로젝트 코드],"),
        QStringLiteral("        P_PS.Project_Name as [프로젝트명],"),
        QStringLiteral("        B_JAK.product_code as [품번코드],"),
        QStringLiteral("        B_PM.type As [구분],"),
        QStringLiteral("        B_CA.car_name As [기종],"),
        QStringLiteral("        B_PM.pumbun as [품번],"),
        QStringLiteral("        B_PM.product_name as [품명],"),
        QStringLiteral("        B_PM.unit_code as [단위],"),
        QStringLiteral("        ISNULL(B_JAK.Jisi_Date,'%1') as [지시일자],").arg(today),
        QStringLiteral("        P_PS.Demand_su as [요청수량],"),
        QStringLiteral("        ISNULL(B_JAK.order_qty,P_PS.Demand_su)  as [지시수량],"),
        QStringLiteral("        ISNULL(B_JAK.QTY,0) as [생산수량],"),
        QStringLiteral("        B_JAK.bigo as [비고]"),
        QStringLiteral("from B_JAKUPJISI_MASTER B_JAK"),
        QStringLiteral("Join P_PRODUCT_SUJU P_PS On P_PS.Manage_No = B_JAK.Manage_No"),
        QStringLiteral("Join B_PRODUCT_MASTER B_PM  On B_PM.product_code = B_JAK.product_code"),
        QStringLiteral("Join B_CAR B_CA On B_CA.car_code = B_PM.car_code"),
        QStringLiteral("Join B_CUSTOMER B_C On B_C.customer_code = P_PS.customer_code"),
        QStringLiteral("WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '%1'))").arg(today),
        QStringLiteral("and b_jak.order_qty <> '0' and (B_JAK.QTY/ISNULL(B_JAK.order_qty,P_PS.Demand_su)) <>'1'"),
    };
    if (!search.isEmpty())
        l.append(QStringLiteral("AND P_PS.Job_Order_No LIKE '%%1%'").arg(search));
    l.append(QStringLiteral(" ORDER BY [작업지시번호]"));
    return lines(l);
}

// Steps of a work order with their status text.
inline QString stepList(const QString &workOrder)
{
    return lines({
        QStringLiteral("select"),
        QStringLiteral("        B_JAK.SEQ_SUB as [작업지시번호],"),
        QStringLiteral("        B_JAK.PRODUCT_CODE as [품번코드],"),
        QStringLiteral("        B_PM.type as [구분],"),
        QStringLiteral("        B_CAR.car_name as [기종],"),
        QStringLiteral("        B_PM.pumbun as [품번],"),
        QStringLiteral("        B_PM.product_name as [품명],"),
        QStringLiteral("        B_PM.unit_code as [단위],"),
        QStringLiteral("        B_JAK.process_code as [공정코드],"),
        QStringLiteral("        B_PR.process_Name as [공정명],"),
        QStringLiteral("        B_JAK.Wan_date as [완료예정일],"),
        QStringLiteral("        B_JAK.Progress as [목표],"),
        QStringLiteral("        ISNULL(B_JAK.qty,'0') as [달성율],"),
        QStringLiteral("        case when B_JAK.END_YN = '3' then '완료' "),
        QStringLiteral("        when B_JAK.END_YN = '2' then '진행중'"),
        QStringLiteral("        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],"),
        QStringLiteral("        B_JAK.EMPLOYEE_Su as [작업인원],"),
        QStringLiteral("        B_JAK.employee_No as [작업자코드],"),
        QStringLiteral("        B_EM.employee_NAME as [작업자]"),
        QStringLiteral("from B_JAKUPJISI_MASTER_SUB B_JAK"),
        QStringLiteral("Join B_PRODUCT_MASTER B_PM On B_PM.PRODUCT_CODE = B_JAK.PRODUCT_CODE"),
        QStringLiteral("Join B_CAR B_CAR On B_CAR.car_code = B_PM.car_code"),
        QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"),
        QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO"),
        QStringLiteral("WHERE  B_Jak.SEQ = '%1'").arg(workOrder),
        QStringLiteral(" ORDER BY [작업지시번호]"),
    });
}

// The record of a running step, as the open-running-step button asks for it.
inline QString latestRecord(const QString &step)
{
    return lines({QStringLiteral("select MAX(op_seq_Sub) from p_sangsan_master"),
                  QStringLiteral("where seq_sub = '%1'").arg(step)});
}

// Job start: the step's existing record.
inline QString existingRecord(const QString &step)
{
    return lines({QStringLiteral("SELECT Op_Seq,"), QStringLiteral("    Op_Seq_Sub"), QStringLiteral("From"),
                  QStringLiteral("    P_SANGSAN_MASTER P_SM"), QStringLiteral("WHERE"),
                  QStringLiteral("    P_SM.Seq_Sub = '%1'").arg(step)});
}

// Job start: the day's next record number.
inline QString nextRecordNumber(const QString &yyyymmdd)
{
    return lines({
        QStringLiteral("SELECT "),
        QStringLiteral("    CASE WHEN MAX(OP_SEQ_Sub) IS NULL THEN '%1'+'001' ELSE  LEFT(max(OP_SEQ_SUB),8) + "
                       "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ_SUB),3) + 1 AS VARCHAR(12)),3) END")
            .arg(yyyymmdd),
        QStringLiteral("From"),
        QStringLiteral("    P_SANGSAN_MASTER"),
        QStringLiteral("WHERE"),
        QStringLiteral("    LEFT(OP_SEQ_SUB,8) = '%1'").arg(yyyymmdd),
    });
}

struct JobStart {
    QString workOrder, step, record, process, product, target, produced, today, startTime, instructionDate, workers,
        worker, nowHhmmss, user;
};

// Job start: the production record.
inline QString insertRecord(const JobStart &j)
{
    QStringList l = {QStringLiteral("Insert Into  P_SANGSAN_MASTER"), QStringLiteral("(")};
    for (const char *c : {"Prod_no", "Seq", "Seq_Sub", "Op_Seq", "Op_Seq_sub", "Process_Code", "Product_Code", "JisiQty", "Qty",
                          "Bad_Qty", "Sdate", "Edate", "Stime", "Etime", "Min", "Pause_check", "JISI_DATE", "jakup_Date",
                          "employee_Su", "employee_No", "Last_date", "Last_time"})
        l.append(QStringLiteral("    %1,").arg(QLatin1String(c)));
    l.append(QStringLiteral("    User_id )"));
    l.append(QStringLiteral(" Values "));
    const QStringList v = {j.workOrder, j.workOrder, j.step, j.record, j.record, j.process, j.product, j.target, j.produced,
                           QStringLiteral("0"), j.today, QString(), j.startTime, QString(), QStringLiteral("0"),
                           QStringLiteral("0"), j.instructionDate, j.today, j.workers, j.worker, j.today, j.nowHhmmss,
                           j.user};
    for (int i = 0; i < v.size(); ++i) {
        const QString lead = i == 0 ? QStringLiteral("    ('") : QStringLiteral("    '");
        const QString tail = i == v.size() - 1 ? QStringLiteral("')") : QStringLiteral("',");
        l.append(lead + v.at(i) + tail);
    }
    return lines(l);
}

inline QString stepInProgress(const QString &step)
{
    return lines({QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB "), QStringLiteral("SET"), QStringLiteral("    end_yn = '2'"),
                  QStringLiteral("Where seq_SUB = '%1'").arg(step)});
}

inline QString orderInProgress(const QString &workOrder)
{
    return lines({QStringLiteral("UPDATE B_JAKUPJISI_MASTER "), QStringLiteral("SET"), QStringLiteral("    end_yn = '2'"),
                  QStringLiteral("Where seq = '%1'").arg(workOrder)});
}

} // namespace vel::test::stmt
