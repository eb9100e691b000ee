/*
 * Builds, as text only, the statements the general-edition run screen runs; each function fills a
 * SqlText and returns it as a QString, and the screen runs it. The step load and the single-table
 * load share the record fields, the worker joins and the closing record filter through the helpers
 * below, so both give the same named columns in the same order and the screen reads either result
 * the same way. The component query builds its two branches from shared field and join helpers, so
 * both branches have the same columns. Every value from a caller passes through q before it is
 * placed between single quotes.
 */
#include "dayreportsql.h"

#include "db/sqltext.h"

namespace vel::general {

using vel::db::SqlText;

namespace {

// Every embedded value goes through gfSqlStr here; each caller adds the single quotes around the
// result.
QString q(const QString &value) { return gfSqlStr(value); }

// The record's and its workers' fields, the same in both loads.
void addRecordFields(SqlText &s)
{
    // Each line ends in a comma because both loads add more fields after this block; placed last
    // in a select list, it would leave a trailing comma before FROM.
    s.add(QStringLiteral("    ISNULL(P_SAN.QTY,0) as [양품수량],"));
    s.add(QStringLiteral("    P_SAN.EMPLOYEE_Su as [작업인원],"));
    s.add(QStringLiteral("    ISNULL(B_EM.employee_name,'') as [작업자],"));
    s.add(QStringLiteral("    P_SAN.EMPLOYEE_No AS [작업자사번],"));
    s.add(QStringLiteral("    ISNULL(B_EM2.employee_name,'') as [작업자2],"));
    s.add(QStringLiteral("    ISNULL(P_SAN.EMPLOYEE_No2,'') AS [작업자사번2],"));
    s.add(QStringLiteral("    P_SAN.sdate AS [시작일자],"));
    s.add(QStringLiteral("    P_SAN.stime AS [시작시간],"));
    s.add(QStringLiteral("    P_SAN.Edate AS [종료일자],"));
    s.add(QStringLiteral("    P_SAN.Etime AS [종료시간],"));
}

// B_EMPLOYEE is joined twice under two aliases, one per worker number. The left joins keep the
// record when a worker number matches no employee, and the ISNULLs in addRecordFields then give
// empty names.
void addWorkerJoins(SqlText &s)
{
    s.add(QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO"));
    s.add(QStringLiteral("left Join B_EMPLOYEE B_EM2 On B_EM2.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO2"));
}

// Must come last: its AND lines extend the caller's WHERE, and it ends with ORDER BY. Combined
// with the loads' Top 1 and idx desc, it returns the newest P_SAN row that has this machine and
// this record number.
void addRecordFilter(SqlText &s, const QString &equipment, const QString &record)
{
    s.add(QStringLiteral("AND P_SAN.equipment_code = '") + q(equipment) + QStringLiteral("'"));
    s.add(QStringLiteral("AND P_SAN.op_seq_sub = '") + q(record) + QStringLiteral("'"));
    s.add(QStringLiteral("Order by P_SAN.idx desc"));
}

// Lines 3 to 9 of both branches of the component query.
void addComponentFields(SqlText &s)
{
    // DISTINCT merges child rows that the joins produce more than once. Each following line starts
    // with a comma, so the caller can append the lot columns straight after usage.
    s.add(QStringLiteral("SELECT distinct B_PM.product_code"));
    s.add(QStringLiteral("        ,B_C.car_name"));
    s.add(QStringLiteral("        ,B_PM.type"));
    s.add(QStringLiteral("        ,B_PM.pumbun"));
    s.add(QStringLiteral("        ,B_PM.eono"));
    s.add(QStringLiteral("        ,B_PM.product_name"));
    s.add(QStringLiteral("        ,B_BOM2.usage"));
}

// B_BOM is joined to itself: the outer alias is the parent row that the caller filters by product
// code, and B_BOM2 holds its children through high_bom_code. The inner joins drop any child that
// has no product master row or no car row.
void addComponentJoins(SqlText &s)
{
    s.add(QStringLiteral("FROM B_BOM B_BOM"));
    s.add(QStringLiteral("JOIN B_BOM B_BOM2 ON B_BOM.bom_code = B_BOM2.high_bom_code"));
    s.add(QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_BOM2.product_code = B_PM.product_code"));
    s.add(QStringLiteral("JOIN B_CAR B_C On B_PM.car_code = B_C.car_code"));
}

} // namespace

QString sqlGeneralLoadJob(const QString &shortToday, const QString &equipment, const QString &record)
{
    // 지시수량 is the order quantity minus the quantity already made, with NULL read as 0. An order of
    // 100 with 30 made gives 70; with 120 made it gives '0' rather than -20.
    SqlText s{
        QStringLiteral("SELECT"),
        QStringLiteral("    Top 1"),
        QStringLiteral("    B_JAK.seq_SUB  AS [작업지시번호],"),
        QStringLiteral("     B_JAK.jisi_date  AS [지시일자],"),
        QStringLiteral("    P_SAN.op_seq_sub  AS [생산실적번호],"),
        QStringLiteral("    B_PR.process_code As [공정코드],"),
        QStringLiteral("    B_PR.process_name As [공정명],"),
        QStringLiteral("    P_SAN.equipment_code AS [설비코드],"),
        QStringLiteral("    B_JAK.PRODUCT_CODE as [제품코드],"),
        QStringLiteral("    ISNULL(B_JM.Model_Code,'') as [기종명],"),
        QStringLiteral("    B_JAK.PRODUCT_CODE as [도번],"),
        QStringLiteral("    B_JM.PRODUCT_NAME as [품명],"),
        QStringLiteral("    CASE WHEN ISNULL(B_JAK.ORDER_QTY,0) - ISNULL(B_JAK.Qty,0) >= 0 then "
                       "ISNULL(B_JAK.ORDER_QTY,0) - ISNULL(B_JAK.Qty,0) else '0' end  as [지시수량],"),
    };
    // The shared record fields go between 지시수량 and the step fields, so the column order matches
    // the single-table load.
    addRecordFields(s);
    s.add({
        QStringLiteral("    B_JAK.seq as [작업번호],"),
        QStringLiteral("    B_JAK.Jakup_Sun as [지시순번],"),
        QStringLiteral("    B_JM.Last_No as [Last_No],"),
        QStringLiteral("    P_SAN.employee_no as [작업자번호],"),
        QStringLiteral("    ISNULL(P_SAN.Bad_Qty,0) AS [불량수량]"),
        QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB B_JAK"),
        QStringLiteral("JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq"),
        QStringLiteral("JOIN P_SangSan_Master P_SAN ON B_JAK.seq_SUB = P_SAN.Seq"),
    });
    addWorkerJoins(s);
    s.add({
        QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"),
        QStringLiteral("left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code"),
        QStringLiteral("WHERE 1=1 -- AND B_JAK.jisi_date = '") + q(shortToday) + QStringLiteral("'"),
        QStringLiteral("AND B_JAK.END_YN = '2'"),
    });
    addRecordFilter(s, equipment, record);
    return s;
}

// The record hangs on the job's SEQ directly. The NOT EXISTS line keeps out every job that has
// step rows; the step load reads the records of those jobs.
QString sqlGeneralLoadSingleJob(const QString &shortToday, const QString &equipment, const QString &record)
{
    SqlText s{
        QStringLiteral("SELECT"),
        QStringLiteral("    Top 1"),
        QStringLiteral("    B_JM.SEQ  AS [작업지시번호],"),
        QStringLiteral("     B_JM.jisi_date  AS [지시일자],"),
        QStringLiteral("    P_SAN.op_seq_sub  AS [생산실적번호],"),
        QStringLiteral("    B_PR.process_code As [공정코드],"),
        QStringLiteral("    B_PR.process_name As [공정명],"),
        QStringLiteral("    P_SAN.equipment_code AS [설비코드],"),
        QStringLiteral("    B_JM.PRODUCT_CODE as [제품코드],"),
        QStringLiteral("    ISNULL(B_JM.Model_Code,'') as [기종명],"),
        QStringLiteral("    B_JM.PRODUCT_CODE as [도번],"),
        QStringLiteral("    B_JM.PRODUCT_NAME as [품명],"),
        QStringLiteral("    CASE WHEN ISNULL(B_JM.ORDER_QTY,0) - ISNULL(B_JM.Qty,0) >= 0 then "
                       "ISNULL(B_JM.ORDER_QTY,0) - ISNULL(B_JM.Qty,0) else '0' end  as [지시수량],"),
    };
    addRecordFields(s);
    s.add({
        QStringLiteral("    B_JM.SEQ as [작업번호],"),
        QStringLiteral("    ISNULL(B_JM.Last_No,1) - 1 as [지시순번],"),
        QStringLiteral("    ISNULL(B_JM.Last_No,1) as [Last_No],"),
        QStringLiteral("    P_SAN.employee_no as [작업자번호],"),
        QStringLiteral("    ISNULL(P_SAN.Bad_Qty,0) AS [불량수량]"),
        QStringLiteral("FROM B_JAKUPJISI_MASTER B_JM"),
        QStringLiteral("JOIN P_SangSan_Master P_SAN ON B_JM.SEQ = P_SAN.Seq"),
    });
    addWorkerJoins(s);
    s.add({
        QStringLiteral("left Join B_PROCESS B_PR On B_JM.process_code = B_PR.process_code"),
        QStringLiteral("WHERE 1=1 -- AND B_JM.jisi_date = '") + q(shortToday) + QStringLiteral("'"),
        QStringLiteral("AND B_JM.END_YN = '2'"),
        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM B_JAKUPJISI_MASTER_SUB B_JS WHERE B_JS.SEQ = B_JM.SEQ)"),
    });
    addRecordFilter(s, equipment, record);
    return s;
}

QString sqlRunningMachines(const QString &today)
{
    // Quoted once and used twice in the first branch's date test.
    const QString t = q(today);
    // Single-table jobs in progress run on machines too: both lists as one,
    // ordered as a whole.
    return SqlText{
        QStringLiteral("select B_RUN.equipment_code, B_RUN.equipment_name from ("),
        QStringLiteral("select distinct B_JAK.equipment_code as equipment_code, B_eq.equipment_name as "
                       "equipment_name"),
        QStringLiteral("from B_JAKUPJISI_MASTER_SUB B_JAK"),
        QStringLiteral("JOiN B_EQUIPMENT B_eq ON b_eq.equipment_code = B_JAK.equipment_code "),
        QStringLiteral("where 1=1"),
        QStringLiteral(" and ((B_JAK.jisi_date <> '") + t
            + QStringLiteral("' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '") + t
            + QStringLiteral("' AND B_JAK.end_yn = '2')"),
        QStringLiteral("UNION"),
        QStringLiteral("select B_JM.equipment_code, B_eq.equipment_name"),
        QStringLiteral("from B_JAKUPJISI_MASTER B_JM"),
        QStringLiteral("JOIN B_EQUIPMENT B_eq ON b_eq.equipment_code = B_JM.equipment_code"),
        QStringLiteral("where B_JM.end_yn = '2'"),
        QStringLiteral(" and NOT EXISTS (SELECT 1 FROM B_JAKUPJISI_MASTER_SUB B_JS WHERE B_JS.SEQ = B_JM.SEQ)"),
        QStringLiteral(") B_RUN"),
        QStringLiteral("Order by B_RUN.equipment_name"),
    };
}

// The machine's process code comes from B_EQUIPMENT_time. A machine with no row there returns no
// name.
QString sqlMachineProcessName(const QString &equipment)
{
    return SqlText{
        QStringLiteral("SELECT B_PR.process_name"),
        QStringLiteral("FROM B_EQUIPMENT_time B_EQ"),
        QStringLiteral("JOIN B_PROCESS B_PR ON B_PR.process_code = B_EQ.process_code"),
        QStringLiteral("WHERE B_EQ.equipment_code = '") + q(equipment) + QStringLiteral("'"),
    };
}

// The IF is decided on the server when the statement runs. Without ##TEMP_REAL_LOT the first
// branch returns '0' placeholders for the lot fields. Otherwise the left join lists a component
// once for each lot recorded for `record`, and a component with no lot still appears, with a NULL
// lot and a stock of '0'. productLine is built once so both branches filter the same product.
QString sqlComponents(const QString &product, const QString &record)
{
    const QString productLine = QStringLiteral("WHERE B_BOM.product_code = '") + q(product) + QStringLiteral("'");
    SqlText s{
        QStringLiteral("IF OBJECT_ID(N'TEMPDB..##TEMP_REAL_LOT', N'U') IS NULL"),
        QStringLiteral("BEGIN"),
    };
    addComponentFields(s);
    s.add({
        QStringLiteral("        ,'0' AS [LOT NO]"),
        QStringLiteral("        ,'0' AS [LOT 재고]"),
        QStringLiteral("        ,'0' AS [투입수량]"),
        QStringLiteral("        ,B_PM.unit_code AS [단위]"),
    });
    addComponentJoins(s);
    s.add({productLine, QStringLiteral("END"), QStringLiteral("ELSE"), QStringLiteral("BEGIN")});
    addComponentFields(s);
    s.add({
        QStringLiteral("        ,TRT.lot_no AS [LOT NO]"),
        QStringLiteral("        ,ISNULL(TRT.lot_su,'0')  AS [LOT 재고]"),
        QStringLiteral("        ,'' AS [투입수량]"),
        QStringLiteral("        ,B_PM.unit_code AS [단위]"),
    });
    addComponentJoins(s);
    s.add({
        QStringLiteral("LEFT JOIN ##TEMP_REAL_LOT TRT On B_PM.product_code = TRT.product_code AND TRT.op_seq_sub = '")
            + q(record) + QStringLiteral("'"),
        productLine,
        QStringLiteral("END"),
    });
    return s;
}

// ISNULL sits inside each sum so NULL quantities count as 0. A step with no records yields NULL
// sums, which the caller reads as 0.
QString sqlStepTotals(const QString &step)
{
    return SqlText{
        QStringLiteral("SELECT sum(isnull(qty,0)) as qty, sum(isnull(bad_qty,0)) as bad_qty"),
        QStringLiteral("FROM P_sangsan_master P_SM"),
        QStringLiteral("WHERE seq = '") + q(step) + QStringLiteral("'"),
    };
}

} // namespace vel::general
