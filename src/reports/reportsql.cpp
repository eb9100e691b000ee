/*
 * Builds the SQL text for the three report lists, the process-button query and the results chart
 * query, and works out the label count. Each statement is a SqlText, and every add call puts its
 * piece on a new line. A value enters the text only after gfSqlStr, between single quotes written
 * by the surrounding literals. The results list and its chart share one FROM/WHERE builder, so
 * they see the same records for the same day, address and filter. A filter is one whole extra line
 * from the matching *Filter function, and it names an alias that only its own list joins.
 */
#include "reportsql.h"

#include "db/sqltext.h"

#include <cmath>

namespace vel::reports {

using vel::db::SqlText;

namespace {

QString quoted(const QString &value) { return gfSqlStr(value); }

// `column` already ends in "= '". A call therefore yields a line such as "AND A.process_code = '"
// + code + "'", and the only text added after the value is the closing quote.
QString filterLine(const char *column, const QString &processCode)
{
    return QString::fromUtf8(column) + quoted(processCode) + QStringLiteral("'");
}

// The records of the results list from FROM on: the joins, the day, the
// terminal and the filter line.
void addResultsSource(SqlText &s, const QString &day, const QString &address, const QString &filter)
{
    // sqlResults calls this once and sqlResultsChart calls it twice, so a change to any join or
    // condition here changes both lists alike.
    s.add(QStringLiteral(" FROM P_SANGSAN_MASTER A"));
    s.add(QStringLiteral(" JOIN B_PRODUCT_MASTER B ON A.PRODUCT_CODE = B.PRODUCT_CODE"));
    s.add(QStringLiteral(" JOIN B_CAR CAR ON B.car_code = CAR.car_code"));
    s.add(QStringLiteral(" JOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = a.seq and B_JAK.prod_no=a.prod_no"));
    s.add(QStringLiteral(" left JOIN B_JAKUPJISI_MASTER_SUB B_JS ON B_JS.SEQ_SUB = A.Seq_Sub"));
    s.add(QStringLiteral(" JOIN B_PROCESS C ON A.process_code  = C.process_code"));
    s.add(QStringLiteral(" left JOIN B_EMPLOYEE  D ON A.EMPLOYEE_NO = D.EMPLOYEE_NO"));
    s.add(QStringLiteral(" JOIN B_CAR B_C  ON B_C.CAR_CODE = B.CAR_CODE"));
    // The machine is the record's own code unless that code is empty or null. Failing that it is
    // the step's code (B_JS, reached by Seq_Sub), and failing that the work order's. NULLIF turns
    // an empty code into null so that COALESCE passes over it.
    s.add(QStringLiteral(" JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = COALESCE(NULLIF(A.Equipment_Code,''), "
                         "B_JS.equipment_code, B_JAK.equipment_code)"));
    s.add(QStringLiteral(" where 1=1"));
    s.add(QStringLiteral(" AND A.JISI_DATE = '") + quoted(day) + QStringLiteral("'"));
    // No leading space is needed, because each add starts a new line. This comparison is what
    // narrows the list to the machines registered under the terminal's address.
    s.add(QStringLiteral("AND B_EQ.ipaddress = '") + quoted(address) + QStringLiteral("'"));
    // An empty filter adds an empty line and leaves the WHERE clause as it is.
    s.add(filter);
}

} // namespace

// A fixed pattern means the result never follows the locale's short date form. An invalid QDate
// gives an empty string.
QString reportDay(const QDate &day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

QString sqlProcessButtons(const QString &address, const QString &day, bool defectList)
{
    // Quoted once here, then used twice in the date condition below.
    const QString d = quoted(day);
    SqlText s;
    s.add(QStringLiteral("select distinct B_JAK.process_code as PROCESS_CODE, B_PR.process_name as PROCESS_NAME"));
    s.add(QStringLiteral("from B_JAKUPJISI_MASTER B_JAK"));
    s.add(QStringLiteral("JOiN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code "));
    s.add(QStringLiteral("left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code"));
    // The two branches differ only in the letter case of the keyword and column names; the query
    // is the same for both kinds of list.
    s.add((defectList ? QStringLiteral("where B_EQ.ipaddress = '") : QStringLiteral("Where b_eq.ipaddress = '"))
          + quoted(address) + QStringLiteral("'"));
    // A work order counts if it was instructed on `day`, or if it was instructed on another day
    // and has end_yn = '2'. Orders of other days with any other end_yn are left out.
    s.add(QStringLiteral("and ((B_JAK.jisi_date <> '") + d
          + QStringLiteral("' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '") + d + QStringLiteral("')"));
    s.add(QStringLiteral("Order by B_PR.process_name"));
    return s;
}

// Each filter uses the alias its own statement joins: A in the results list, B_PRO in the defects
// list, B_PR in the downtime list. A filter therefore fits only the statement it belongs to.
QString resultsFilter(const QString &processCode) { return filterLine("AND A.process_code = '", processCode); }
QString defectsFilter(const QString &processCode) { return filterLine("AND B_PRO.process_code = '", processCode); }
QString downtimeFilter(const QString &processCode) { return filterLine("AND B_PR.process_code = '", processCode); }

QString sqlResults(const QString &day, const QString &address, const QString &filter)
{
    SqlText s;
    // The work quantity is good plus bad; for example, QTY 40 and BAD_QTY 3 give 43. Six packing
    // columns are empty strings on every row, and the blank text line adds a line with no column.
    s.add({
        QStringLiteral("SELECT  A.PROD_NO AS [작지번호],"),
        QStringLiteral("        isnull(A.Op_Seq_sub,'') AS [생산실적번호],"),
        QStringLiteral("        isnull(A.process_code ,'') AS [공정코드],"),
        QStringLiteral("        isnull(C.process_name ,'' )AS [공정명],"),
        QStringLiteral("        isnull(B_EQ.equipment_name ,'' )AS [설비명],"),
        QStringLiteral("      "),
        QStringLiteral("        A.PRODUCT_CODE AS [제품코드],"),
        QStringLiteral("        isnull(B.PUMBUN, '') AS [품번],"),
        QStringLiteral("        isnull(B.EONO,'') AS [Rev.No],"),
        QStringLiteral("        isnull(B.PRODUCT_NAME,'') AS [제품명],"),
        QStringLiteral("        A.Jisiqty AS [지시수량],"),
        QStringLiteral("        A.QTY + A.BAD_QTY AS [작업수량],"),
        QStringLiteral("        A.QTY AS [양품수량],"),
        QStringLiteral("        A.BAD_QTY AS [불량수량],"),
        QStringLiteral("    '' as [소포장수량],"),
        QStringLiteral("    '' AS [소포장출력수량],"),
        QStringLiteral("    '' AS [바코드소포장],"),
        QStringLiteral("    '' as [포장단위수량],"),
        QStringLiteral("    '' AS [출력수량],"),
        QStringLiteral("    '' AS [바코드대포장],"),
        QStringLiteral("        isnull(A.EMPLOYEE_NO,'') AS [사번],"),
        QStringLiteral("        isnull(D.EMPLOYEE_NAME,'') AS [성명],"),
        QStringLiteral("        CAR.car_name AS [차종명],"),
        QStringLiteral("        A.Edate AS [종료날짜]"),
    });
    addResultsSource(s, day, address, filter);
    return s;
}

// Two grouped selects over the same records are joined by UNION ALL. The first gives kind 1 with
// the summed good quantity per process name, the second kind 2 with the summed bad quantity. ORDER
// BY 1, 2 sorts by column position: process name, then kind. A process with no records that day
// gives no rows at all. ISNULL only turns a sum over nulls into 0.
QString sqlResultsChart(const QString &day, const QString &address, const QString &filter)
{
    SqlText s;
    s.add(QStringLiteral("SELECT C.process_name AS [공정명], 1 AS [구분], ISNULL(SUM(A.QTY),0) AS [수량]"));
    addResultsSource(s, day, address, filter);
    s.add(QStringLiteral("GROUP BY C.process_name"));
    s.add(QStringLiteral("UNION ALL"));
    s.add(QStringLiteral("SELECT C.process_name AS [공정명], 2 AS [구분], ISNULL(SUM(A.BAD_QTY),0) AS [수량]"));
    addResultsSource(s, day, address, filter);
    s.add(QStringLiteral("GROUP BY C.process_name"));
    s.add(QStringLiteral("ORDER BY 1, 2"));
    return s;
}

QString sqlDefects(const QString &day, const QString &address, const QString &filter)
{
    SqlText s;
    // The defect rows reach their production record through Op_Seq_SUB. The machine, and with it
    // the address check, comes only from that record's own Equipment_Code.
    s.add({
        QStringLiteral("SELECT"),
        QStringLiteral("    ISNULL(P_SM.prod_no,'') As [작업지시번호],"),
        QStringLiteral("    ISNULL(P_SM.op_seq_sub,'') As [생산실적순번],"),
        QStringLiteral("    P_BAD.process_code As [공정코드],"),
        QStringLiteral("    B_PRO.process_name As [공정명],"),
        QStringLiteral("    B_PM.pumbun As [품번],"),
        QStringLiteral("    B_PM.eono As [Rev.No],"),
        QStringLiteral("    B_PM.product_name As [품명],"),
        QStringLiteral("    P_BAD.ProcessBad_code As [부적합코드],"),
        QStringLiteral("    B_BAD.processbad_name As [부적합명],"),
        QStringLiteral("    P_BAD.Bad_Qty As [불량수량],"),
        QStringLiteral("    P_BAD.Last_Time As [종료시간],"),
        QStringLiteral("    P_BAD.Employee_no As [사번],"),
        QStringLiteral("    P_BAD.User_Id As [성명],"),
        QStringLiteral("    P_BAD.bigo As [비고]"),
        QStringLiteral("from P_BADQTY P_BAD"),
        QStringLiteral("JOIN B_PROCESSBAD B_BAD On B_BAD.processbad_code = P_BAD.ProcessBad_code"),
        QStringLiteral("JOIN B_PROCESS B_PRO On B_PRO.process_code = P_BAD.process_code"),
        QStringLiteral("JOIN P_SangSan_Master P_SM ON P_SM.Op_Seq_SUB = P_BAD.Op_Seq_SUB"),
        QStringLiteral("LEFT JOIN B_EQUIPMENT B_EQ On B_EQ.equipment_code = P_SM.Equipment_Code"),
        QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_PM.product_code = P_SM.Product_Code"),
        QStringLiteral("Join B_PRODUCT_TYPE B_PT On B_PT.product_type_code = B_PM.product_type_code"),
        QStringLiteral("JOIN B_CAR B_C On B_C.car_code = B_PM.car_code"),
        QStringLiteral("join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Seq"),
        QStringLiteral("Where 1 = 1"),
    });
    // This list compares the work date Jakup_Date, whereas the results list compares the
    // instruction date JISI_DATE.
    s.add(QStringLiteral("AND P_SM.Jakup_Date = '") + quoted(day) + QStringLiteral("'"));
    s.add(QStringLiteral("and  B_EQ.ipaddress = '") + quoted(address) + QStringLiteral("'"));
    s.add(filter);
    return s;
}

QString sqlDowntime(const QString &day, const QString &address, const QString &filter)
{
    SqlText s;
    // The first two columns, idx and OP_SEQ_SUB, have no bracketed header name. The process and
    // the work order come from the production record when one exists, and otherwise from the step
    // through ISNULL.
    s.add({
        QStringLiteral("SELECT"),
        QStringLiteral("    P_BI.idx,"),
        QStringLiteral("    P_BI.OP_SEQ_SUB,"),
        QStringLiteral("    B_PR.process_name AS [공정명],"),
        QStringLiteral("    B_E.EquipMent_Code AS [설비코드],"),
        QStringLiteral("    B_E.EquipMent_name AS [설비명],"),
        QStringLiteral("    P_BI.Stime as [시작시간],"),
        QStringLiteral("    P_BI.Etime as [종료시간],"),
        QStringLiteral("    B_PR.process_code as [공정코드],"),
        QStringLiteral("    P_BI.Bigadong_Code as [비가동코드],"),
        QStringLiteral("    B_BI.bigadong_name as [비가동명],"),
        QStringLiteral("    P_BI.Min as [경과시간(분)]"),
        QStringLiteral("FROM P_BIGADONG P_BI"),
        QStringLiteral("LEFT join B_BIGADONG B_BI on B_BI.bigadong_code = P_BI.Bigadong_Code"),
        QStringLiteral("left join P_SangSan_Master p_sm on p_sm.OP_SEQ_SUB = P_BI.OP_SEQ_SUB "),
        // The run screen keys downtime by the step: no record bears that
        // number, so the step gives the machine, process and work order.
        QStringLiteral("left join B_JAKUPJISI_MASTER_SUB b_js on p_sm.OP_SEQ_SUB is null and b_js.SEQ_SUB = "
                       "P_BI.OP_SEQ_SUB"),
        QStringLiteral("JOIN B_EQUIPMENT B_E on B_E.equipment_code = COALESCE(NULLIF(P_BI.equipment_code,''), "
                       "p_sm.Equipment_Code, b_js.equipment_code)"),
        QStringLiteral("JOIN B_PROCESS B_PR ON B_PR.process_code = ISNULL(p_sm.process_code, b_js.process_code)"),
        QStringLiteral("join B_JAKUPJISI_MASTER b_jak on b_jak.seq = ISNULL(P_SM.Seq, b_js.SEQ)"),
    });
    // Downtime is chosen by its own date Biga_Date, not by any production or instruction date.
    s.add(QStringLiteral("WHERE P_BI.Biga_Date = '") + quoted(day) + QStringLiteral("'"));
    s.add(QStringLiteral("AND B_E.ipaddress = '") + quoted(address) + QStringLiteral("'"));
    s.add(filter);
    return s;
}

// Example: good "95" with pack "10" gives 9.5, rounded up to 10 and returned as numberText writes
// it. An empty or unreadable good quantity counts as 0, so no labels are needed.
QString printCount(const QString &goodQty, const QString &packQty)
{
    const std::optional<double> pack = vel::readNumber(packQty);
    // Guards the division, so a missing, unreadable, zero or negative pack size never reaches it.
    if (!pack || *pack <= 0)
        return QStringLiteral("0");
    const double good = vel::readNumber(goodQty).value_or(0.0);
    return vel::numberText(std::ceil(good / *pack));
}

} // namespace vel::reports
