/*
 * Builds SQL text for the general-edition work-order screens: process and machine buttons, the
 * step and job lists, guarded start and cancel statements, and the lookups around them. Each
 * public function builds one statement line by line in a SqlText, passes every caller value
 * through quoted, and returns the result as a QString; nothing here runs SQL. The list builders
 * take a filter made by processFilter or machineFilter. The start statements share machineFreeLine
 * with the busy checks built by machineBusy, so the read before a start and the guard inside the
 * update test the same condition on the same table.
 */
#include "generalstatements.h"

#include "db/sqltext.h"
#include "screens/workorder/workorderstatements.h"

namespace vel::general {

using vel::db::SqlText;

namespace {

// Every value placed between single quotes below goes through this one helper, so how values are
// quoted is decided here for the whole file.
QString quoted(const QString &value) { return gfSqlStr(value); }

// The machine-and-process pairs of B_EQUIPMENT_TIME with their machine and
// process rows; the button statements go on from here.
void addEquipmentPairs(SqlText &s)
{
    // Distinct pairs come first, so a machine and process listed on several B_EQUIPMENT_TIME rows
    // gives one pair and the joins below do not multiply rows per time entry.
    s.add(QStringLiteral("FROM("));
    s.add(QStringLiteral("SELECT distinct"));
    s.add(QStringLiteral("    equipment_code as equipment_code,"));
    s.add(QStringLiteral("    process_code As process_code"));
    s.add(QStringLiteral("From B_EQUIPMENT_TIME"));
    s.add(QStringLiteral(") B_ET"));
    s.add(QStringLiteral("JOIN B_EQUIPMENT B_E ON B_E.equipment_code = B_ET.equipment_code"));
    s.add(QStringLiteral("JOIN B_PROCESS B_PRO ON B_PRO.process_code = B_ET.process_code"));
}

// Callers add this right after addEquipmentPairs, so it must be the first WHERE of the statement.
QString addressLine(const QString &address)
{
    return QStringLiteral("WHERE B_E.ipaddress = '") + quoted(address) + QStringLiteral("'");
}

// A null address lists every process; a non-null one keeps only the processes of machines whose
// ipaddress matches it.
SqlText processButtons(const QString *address)
{
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    s.add(QStringLiteral("    B_ET.process_code as process_code,"));
    s.add(QStringLiteral("    B_PRO.process_name as process_name"));
    addEquipmentPairs(s);
    if (address)
        s.add(addressLine(*address));
    // The grouping folds machines into their process: process P1 paired with machines M1 and M2
    // gives two pair rows but one button row.
    s.add(QStringLiteral("GROUP BY B_ET.process_code, B_PRO.process_name"));
    return s;
}

// There is no grouping here because, after the process condition, each machine's pair is already
// distinct; a machine appears once as long as its code matches one row of B_EQUIPMENT and one of
// B_PROCESS.
SqlText equipmentButtons(const QString *address, const QString &processCode)
{
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    s.add(QStringLiteral("    B_ET.equipment_code as 설비코드,"));
    s.add(QStringLiteral("    B_E.equipment_name as 설비명"));
    addEquipmentPairs(s);
    // "WHERE 1=1" takes the place of the address line when there is none, so the process condition
    // below can always start with "and".
    s.add(address ? addressLine(*address) : QStringLiteral("WHERE 1=1"));
    s.add(QStringLiteral("and B_PRO.process_code = '") + quoted(processCode) + QStringLiteral("'"));
    return s;
}

// A running row on the machine in `table`.
QString machineBusy(const QString &table, const QString &equipmentCode)
{
    // Returns end_yn for each row of the table still at '2' on the machine; only whether any row
    // comes back matters.
    SqlText s;
    s.add(QStringLiteral("Select end_yn"));
    s.add(QStringLiteral("From ") + table);
    s.add(QStringLiteral("Where equipment_code = '") + quoted(equipmentCode) + QStringLiteral("'"));
    s.add(QStringLiteral("AND end_yn = '2'"));
    return s;
}

// The guard line under which a start's status update changes no row while
// another row of `table` runs on the same machine.
QString machineFreeLine(const QString &table, const QString &equipmentCode)
{
    // The subquery has its own alias, B_BUSY, so its columns stay apart from the table being
    // updated. The row being started is not excluded by this guard; sqlJobStarted separately
    // refuses a row whose own end_yn is already '2'.
    return QStringLiteral("    AND NOT EXISTS (SELECT B_BUSY.end_yn FROM ") + table
        + QStringLiteral(" B_BUSY WHERE B_BUSY.equipment_code = '") + quoted(equipmentCode)
        + QStringLiteral("' AND B_BUSY.end_yn = '2')");
}

} // namespace

// Each overload pair passes either nullptr or the given address to one builder, so the two
// statements differ only by the address line.
QString sqlProcessButtons() { return processButtons(nullptr); }

QString sqlProcessButtons(const QString &address) { return processButtons(&address); }

QString sqlEquipmentButtons(const QString &processCode) { return equipmentButtons(nullptr, processCode); }

QString sqlEquipmentButtons(const QString &address, const QString &processCode)
{
    return equipmentButtons(&address, processCode);
}

// Reads the step table, where DISTINCT folds the many steps of one machine on one instruction date
// into a single row. No row comes back when the machine has no step of that process on that date.
QString sqlStepRowEquipment(const QString &processCode, const QString &equipmentCode, const QString &jisiDate)
{
    SqlText s;
    s.add(QStringLiteral("SELECT DISTINCT ISNULL(B_EQ.equipment_code,'') AS [설비코드], B_EQ.equipment_name AS "
                         "[설비명]"));
    s.add(QStringLiteral("FROM B_PROCESS B_PR"));
    s.add(QStringLiteral("JOIN b_jakupjisi_master_SUB b_ET ON B_PR.process_code = b_ET.process_code"));
    s.add(QStringLiteral("JOIN B_EQUIPMENT B_EQ ON b_ET.equipment_code = B_EQ.equipment_code"));
    s.add(QStringLiteral("WHERE 1=1"));
    s.add(QStringLiteral("AND B_PR.process_code = '") + quoted(processCode) + QStringLiteral("'"));
    s.add(QStringLiteral("and B_EQ.equipment_code = '") + quoted(equipmentCode) + QStringLiteral("'"));
    s.add(QStringLiteral("and b_ET.jisi_date = '") + quoted(jisiDate) + QStringLiteral("'"));
    return s;
}

// Same shape as sqlStepRowEquipment, but over B_JAKUPJISI_MASTER and also requiring the machine's
// ipaddress to equal address.
QString sqlJobRowEquipment(const QString &address, const QString &processCode, const QString &equipmentCode,
                           const QString &jisiDate)
{
    SqlText s;
    s.add(QStringLiteral("SELECT DISTINCT ISNULL(B_EQ.equipment_code,'') AS [설비코드], B_EQ.equipment_name AS "
                         "[설비명]"));
    s.add(QStringLiteral("FROM B_PROCESS B_PR"));
    s.add(QStringLiteral("JOIN b_jakupjisi_master b_ET ON B_PR.process_code = b_ET.process_code"));
    s.add(QStringLiteral("JOIN B_EQUIPMENT B_EQ ON b_ET.equipment_code = B_EQ.equipment_code"));
    s.add(QStringLiteral("WHERE 1=1"));
    s.add(QStringLiteral("AND B_EQ.ipaddress = '") + quoted(address) + QStringLiteral("'"));
    s.add(QStringLiteral("AND b_ET.process_code = '") + quoted(processCode) + QStringLiteral("'"));
    s.add(QStringLiteral("and B_EQ.equipment_code = '") + quoted(equipmentCode) + QStringLiteral("'"));
    s.add(QStringLiteral("and jisi_date = '") + quoted(jisiDate) + QStringLiteral("'"));
    return s;
}

// Returned without a leading line feed; the list builders add it as a line of its own.
QString processFilter(const QString &processCode)
{
    return QStringLiteral("AND B_PR.process_code = '") + quoted(processCode) + QStringLiteral("'");
}

QString machineFilter(const QString &equipmentCode, const QString &processCode)
{
    // The leading QChar(10) gives an empty line before the two AND lines once this is added as a
    // line. The second QChar(10) puts each condition on its own line.
    return QChar(10) + QStringLiteral("AND B_JAK.equipment_code = '") + quoted(equipmentCode) + QStringLiteral("'")
        + QChar(10) + QStringLiteral("AND B_JAK.process_code = '") + quoted(processCode) + QStringLiteral("'");
}

QString sqlStepList(const QString &today, const QString &filter)
{
    SqlText s;
    s.add(QStringLiteral("select"));
    s.add(QStringLiteral("    B_JAK.Seq_Sub as [작업지시번호],"));
    s.add(QStringLiteral("    B_JAK.Jakup_Sun as [지시순번],"));
    s.add(QStringLiteral("    B_PR.process_code As [공정코드],"));
    s.add(QStringLiteral("    B_PR.process_name As [공정명],"));
    s.add(QStringLiteral("    B_JAK.equipment_code as [설비코드],"));
    s.add(QStringLiteral("    B_E.equipment_name As [설비명],"));
    s.add(QStringLiteral("    '' As [기종코드],"));
    s.add(QStringLiteral("    B_JM.Model_Code As [기종명],"));
    s.add(QStringLiteral("    B_JAK.PRODUCT_CODE as [품번코드],"));
    s.add(QStringLiteral("    B_JAK.PRODUCT_CODE as [도번],"));
    s.add(QStringLiteral("    B_JM.PRODUCT_NAME as [품명],"));
    s.add(QStringLiteral("    B_JAK.Jisi_Date as [지시일자],"));
    s.add(QStringLiteral("    B_JAK.EMPLOYEE_Su as [작업인원],"));
    s.add(QStringLiteral("    B_JAK.EMPLOYEE_No AS [작업자코드], "));
    s.add(QStringLiteral("    ISNULL(B_EM.employee_name,'' ) as [작업자],"));
    s.add(QStringLiteral("    B_JAK.ORDER_QTY as [지시수량],"));
    s.add(QStringLiteral("    B_JM.unit_code as [단위],"));
    s.add(QStringLiteral("    ISNULL(B_JAK.Qty,0) as [양품수량],"));
    s.add(QStringLiteral("    ISNULL(B_JAK.Wan_Yn, '') As [완제품유무],"));
    // An END_YN other than '1', '2' or '3' matches no WHEN, so 완료여부 comes back NULL.
    s.add(QStringLiteral("    case when B_JAK.END_YN = '3' then '완료' "));
    s.add(QStringLiteral("        when B_JAK.END_YN = '2' then '진행중'"));
    s.add(QStringLiteral("        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],"));
    s.add(QStringLiteral("    B_JAK.Seq as [전체작업지시번호],"));
    s.add(QStringLiteral("    B_JM.Last_No as [Last_No]"));
    s.add(QStringLiteral("from B_JAKUPJISI_MASTER_SUB B_JAK"));
    s.add(QStringLiteral("JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq"));
    s.add(QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO"));
    s.add(QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"));
    s.add(QStringLiteral("Join B_EQUIPMENT B_E On B_E.equipment_code = B_JAK.equipment_code"));
    // Compared as text against today, a step completed on an earlier date drops off and one
    // completed today stays. A NULL end_yn makes both sides unknown, so such a row is not listed.
    s.add(QStringLiteral("WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '") + quoted(today)
          + QStringLiteral("'))"));
    // order_qty is compared with the text '0', so rows ordered with a quantity of 0 never show.
    s.add(QStringLiteral("and b_jak.order_qty <> '0'"));
    // The filter lands after the fixed conditions, so it must begin with AND, or be empty, to keep
    // the WHERE valid.
    s.add(filter);
    // Sorting by the output aliases keeps the steps of one work order together, in their order
    // within it.
    s.add(QStringLiteral(" ORDER BY [작업지시번호],[지시순번]"));
    return s;
}

QString sqlJobList(const QString &address, const QString &twoDaysAgo, const QString &filter)
{
    SqlText s;
    s.add(QStringLiteral("select"));
    s.add(QStringLiteral("    B_JAK.PROD_NO as [작업지시번호],"));
    s.add(QStringLiteral("    B_JAK.SEQ as [지시순번],"));
    // A NULL juya_gubun counts as 주간; any value other than '0' or '1' leaves 구분 NULL.
    s.add(QStringLiteral("    case when B_JAK.juya_gubun is not null and B_JAK.juya_gubun='1' then '주간' "));
    s.add(QStringLiteral("        when B_JAK.juya_gubun is not null and B_JAK.juya_gubun='0' then '야간' "));
    s.add(QStringLiteral("        when B_JAK.juya_gubun is  null then '주간' end  as [구분],"));
    s.add(QStringLiteral("    B_PR.process_code As [공정코드],"));
    s.add(QStringLiteral("    B_PR.process_name As [공정명],"));
    s.add(QStringLiteral("    B_JAK.equipment_code as [설비코드],"));
    s.add(QStringLiteral("    B_E.equipment_name As [설비명],"));
    s.add(QStringLiteral("    B_C.car_code As [기종코드],"));
    s.add(QStringLiteral("    B_C.car_name As [기종명],"));
    s.add(QStringLiteral("    B_JAK.PRODUCT_CODE as [품번코드],"));
    s.add(QStringLiteral("    B_PM.PUMBUN as [품번],"));
    s.add(QStringLiteral("    B_PM.PRODUCT_NAME as [품명],"));
    s.add(QStringLiteral("    B_JAK.Jisi_Date as [지시일자],"));
    s.add(QStringLiteral("    B_JAK.Nabgi_Date as [완료예정일],"));
    s.add(QStringLiteral("    B_JAK.EMPLOYEE_Su as [작업인원],"));
    s.add(QStringLiteral("    B_JAK.EMPLOYEE_No AS [작업자코드], "));
    s.add(QStringLiteral("    ISNULL(B_EM.employee_name,'' ) as [작업자],"));
    s.add(QStringLiteral("    B_JAK.ORDER_QTY as [지시수량],"));
    s.add(QStringLiteral("    B_PM.unit_code as [단위],"));
    s.add(QStringLiteral("    ISNULL(B_JAK.Qty,0) as [양품수량],"));
    s.add(QStringLiteral("    ISNULL(B_JAK.Bad_Qty, 0) As [불량수량],"));
    s.add(QStringLiteral("    case when B_JAK.END_YN = '3' then '완료' "));
    s.add(QStringLiteral("        when B_JAK.END_YN = '2' then '진행중'"));
    s.add(QStringLiteral("        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],"));
    s.add(QStringLiteral("    B_JAK.end_date as [완료일자]"));
    s.add(QStringLiteral("from B_JAKUPJISI_MASTER B_JAK"));
    // Inner joins to B_PRODUCT_MASTER and B_EQUIPMENT drop a job whose product or machine has no
    // master row. Car, employee and process are left joins, so their columns come back NULL
    // instead.
    s.add(QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code"));
    s.add(QStringLiteral("LEFT Join B_CAR B_C On B_PM.car_code = B_C.car_code"));
    s.add(QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO"));
    s.add(QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"));
    s.add(QStringLiteral("Join B_EQUIPMENT B_E On B_E.equipment_code = B_JAK.equipment_code"));
    // Completed jobs stay listed for today and yesterday only: a bound on
    // the completion date from below, or the list would keep every
    // completed job for ever.
    s.add(QStringLiteral("WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' AND B_JAK.end_date > '")
          + quoted(twoDaysAgo) + QStringLiteral("'))"));
    // Only jobs whose machine's ipaddress equals address are listed, whatever the filter adds.
    s.add(QStringLiteral("and  B_E.ipaddress = '") + quoted(address) + QStringLiteral("'"));
    s.add(QStringLiteral("and b_jak.order_qty <> '0'"));
    s.add(filter);
    s.add(QStringLiteral(" ORDER BY [작업지시번호],[지시순번]"));
    return s;
}

// Reads only the step table; sqlJobMachineBusy runs the same check on the job table, so neither
// check sees rows of the other table.
QString sqlStepMachineBusy(const QString &equipmentCode)
{
    return machineBusy(QStringLiteral("B_JAKUPJISI_MASTER_SUB"), equipmentCode);
}

QString sqlJobMachineBusy(const QString &equipmentCode)
{
    return machineBusy(QStringLiteral("B_JAKUPJISI_MASTER"), equipmentCode);
}

// Returns the Jakup_Sun of every step of the same work order that has a lower order and is not at
// '3'. An empty result means every earlier step is complete, and the step with the lowest order
// gets no row.
QString sqlEarlierStepOpen(const QString &workOrder, const QString &sequence)
{
    SqlText s;
    s.add(QStringLiteral("Select Jakup_Sun"));
    s.add(QStringLiteral("From B_JAKUPJISI_MASTER_SUB"));
    s.add(QStringLiteral("Where seq = '") + quoted(workOrder) + QStringLiteral("'"));
    s.add(QStringLiteral("AND Jakup_Sun < '") + quoted(sequence) + QStringLiteral("'"));
    s.add(QStringLiteral("AND end_yn <> '3'"));
    return s;
}

QString sqlStepStarted(const QString &step, const QString &equipmentCode)
{
    // The guard is joined with a line feed and begins with AND, so it extends the condition that
    // the step-progress statement ends with. The update then changes no row while another step of
    // the table runs on equipmentCode.
    return vel::screens::workorder::sqlStepInProgress(step) + QChar(10)
        + machineFreeLine(QStringLiteral("B_JAKUPJISI_MASTER_SUB"), equipmentCode);
}

QString sqlJobStarted(const QString &workOrder, const QString &job, const QString &equipmentCode)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER "));
    s.add(QStringLiteral("SET"));
    s.add(QStringLiteral("    end_yn = '2'"));
    s.add(QStringLiteral("Where Prod_no = '") + quoted(workOrder) + QStringLiteral("'"));
    s.add(QStringLiteral("And Seq = '") + quoted(job) + QStringLiteral("'"));
    // ISNULL turns a NULL end_yn into '', so a job with no status can still be started. Without
    // it, NOT IN on a NULL would be unknown and the row would never update.
    s.add(QStringLiteral("    AND ISNULL(end_yn,'') NOT IN ('2','3')"));
    s.add(machineFreeLine(QStringLiteral("B_JAKUPJISI_MASTER"), equipmentCode));
    return s;
}

// Yields no row when no job matches workOrder and job, for example one deleted by a cancel in the
// meantime.
QString sqlJobStatus(const QString &workOrder, const QString &job)
{
    SqlText s;
    s.add(QStringLiteral("SELECT end_yn"));
    s.add(QStringLiteral("From"));
    s.add(QStringLiteral("    B_JAKUPJISI_MASTER"));
    s.add(QStringLiteral("Where Prod_no = '") + quoted(workOrder) + QStringLiteral("'"));
    s.add(QStringLiteral("And Seq = '") + quoted(job) + QStringLiteral("'"));
    return s;
}

QString sqlRunningRecord(const QString &job)
{
    SqlText s;
    // MAX always yields one row; it holds NULL when the job has no record in p_sangsan_master.
    s.add(QStringLiteral("select MAX(op_seq_Sub) from p_sangsan_master"));
    s.add(QStringLiteral("where seq = '") + quoted(job) + QStringLiteral("'"));
    return s;
}

QString sqlCancelJob(const QString &workOrder, const QString &job)
{
    // The job is quoted once and used three times, keeping the row condition and both existence
    // checks on the same value.
    const QString j = quoted(job);
    SqlText s;
    s.add(QStringLiteral(" DELETE  FROM B_JAKUPJISI_MASTER"));
    s.add(QStringLiteral("  WHERE PROD_NO = '") + quoted(workOrder) + QStringLiteral("'"));
    s.add(QStringLiteral("    AND     SEQ = '") + j + QStringLiteral("'"));
    // end_yn = '1' makes a job started ('2') or finished ('3') elsewhere delete nothing. The NOT
    // EXISTS tests below cover a job still at '1' that already has records or steps.
    s.add(QStringLiteral("    AND end_yn = '1'"));
    s.add(QStringLiteral("    AND NOT EXISTS (SELECT P_SM.Seq FROM P_SANGSAN_MASTER P_SM WHERE P_SM.Seq = '") + j
          + QStringLiteral("')"));
    // The step table is matched on SEQ equal to the job's Seq, so any step row carrying this job's
    // number blocks the delete.
    s.add(QStringLiteral("    AND NOT EXISTS (SELECT B_SUB.SEQ FROM B_JAKUPJISI_MASTER_SUB B_SUB WHERE B_SUB.SEQ = '")
          + j + QStringLiteral("')"));
    return s;
}

} // namespace vel::general
