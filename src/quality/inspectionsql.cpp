/*
 * Builds the SQL text for the self-inspection screen and its result records; nothing here runs a
 * query. Each function adds its statement line by line to a SqlText and returns it as a QString.
 * Every text value goes through q() and is wrapped in single quotes by quoted(), so no builder
 * adds quotes around a value by hand except the work order and shift in sqlInspectionList. The
 * count, stored-header, stored-lines and touch statements key on product, shift and work order
 * only. The header update and both deletes also key on the standard, and the line update keys on
 * the item line.
 */
#include "inspectionsql.h"

#include "db/sqltext.h"

namespace vel::quality {

using vel::db::SqlText;

namespace {

// Every text value reaches a statement through here; the surrounding quotes are added by quoted()
// or by the caller.
QString q(const QString &value) { return gfSqlStr(value); }

// "'{value}'" and what follows it.
QString quoted(const QString &head, const QString &value, const char *tail)
{
    // For example, quoted("AND seq = ", v, "") yields "AND seq = '" + q(v) + "'". The tail is a
    // comma between listed columns, or ")" on the last value of an insert.
    return head + QLatin1Char('\'') + q(value) + QLatin1Char('\'') + QString::fromUtf8(tail);
}

} // namespace

// This is an exact comparison, so any other text, including the empty string or the word with
// extra spaces, gives 0.
int shiftFlag(const QString &juya) { return juya == QStringLiteral("주간") ? 1 : 0; }

// ---- the screen ----------------------------------------------------------------

QString sqlInspectionList(const QString &product, const QString &workOrder, int shift, const QDate &inspectionDate)
{
    // The work order is escaped once and reused in three join conditions, where the quotes are
    // written out by hand.
    const QString order = q(workOrder);
    SqlText s;
    s.add(QStringLiteral("Select "));
    s.add(QStringLiteral("    Q_SSS.process_test_num_sub As [세부출하검사번호],"));
    s.add(QStringLiteral("    B_TLT.testlist_type_name As [유형명],"));
    s.add(QStringLiteral("    B_TL.testlist_code As [검사항목코드],"));
    s.add(QStringLiteral("    B_TL.testlist_name As [항목명],"));
    s.add(QStringLiteral("    Q_SSS.spec_std As [기준],"));
    s.add(QStringLiteral("    Q_SSS.spec_min As [MIN],"));
    s.add(QStringLiteral("    Q_SSS.spec_max As [MAX],"));
    s.add(QStringLiteral("    Q_SSS.spec_unit As [단위],"));
    s.add(QStringLiteral("    Q_SSS.process_test_gu As [검사구],"));
    s.add(QStringLiteral("    Q_SSS.process_siryo_su As [시료수],"));
    // x1 to x9 follow the ten item columns above and come before the six result columns below: 10
    // + 9 + 6 gives the grid's 25 columns. The ISNULL turns a missing result into empty text.
    for (int n = 1; n <= 9; ++n)
        s.add(QStringLiteral("    ISNULL(Q_SRS.x%1,'') As [x%1],").arg(n));
    s.add(QStringLiteral("    ISNULL(Q_SRS.process_check,'') As [검사확인],"));
    s.add(QStringLiteral("    ISNULL(Q_SRS.process_test_result_sub,'') As [판정],"));
    s.add(QStringLiteral("    ISNULL(Q_SRS.contents_sub,'') As [비고],"));
    s.add(QStringLiteral("    ISNULL(Q_SR.process_tester_id,'') As [검사자사번],"));
    // When no header matched, the completion flag reads '0' as text rather than NULL.
    s.add(QStringLiteral("    CONVERT(varchar,ISNULL(process_test_check,'0')) As [등록완료유무],"));
    // The inspector is the result's tester when stored, otherwise the work order's own employee.
    s.add(QStringLiteral("    ISNULL(B_EM.employee_name,B_EM2.employee_name) As [검사자]"));
    s.add(QStringLiteral("From B_PRODUCT_MASTER B_PM"));
    s.add(QStringLiteral("join B_CAR B_C On B_PM.car_code = B_C.car_code"));
    s.add(QStringLiteral("JOIN Q_CHOJUNGJONGTEST_STD Q_SS On B_PM.product_code = Q_SS.product_code"));
    s.add(QStringLiteral("JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SS.process_test_num = Q_SSS.process_test_num "));
    s.add(quoted(QStringLiteral("LEFT JOIN Q_CHOJUNGJONGTEST_RESULT Q_SR On b_pm.product_code = Q_SR.product_code "
                                "--AND Q_SR.process_test_date = "),
                 inspectionDate.toString(QStringLiteral("yyyy-MM-dd")), ""));
    // Here the shift is compared as quoted text ('1' or '0'), while the record statements compare
    // it unquoted.
    s.add(QStringLiteral("AND Q_SR.process_juya = '") + QString::number(shift) + QStringLiteral("' AND Q_SR.seq = '")
          + order + QStringLiteral("'"));
    s.add(QStringLiteral("JOIN B_JAKUPJISI_MASTER B_JM On B_JM.product_code = B_PM.product_code"));
    s.add(QStringLiteral("AND B_JM.seq = '") + order + QStringLiteral("'"));
    s.add(QStringLiteral(
        "LEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS On Q_SSS.process_test_num_sub = Q_SRS.process_test_num_sub"));
    // A line must share the header's process_num and the work order; otherwise its columns stay
    // NULL and show as empty text.
    s.add(QStringLiteral("and Q_SR.process_num = Q_SRS.process_num AND q_srs.seq = '") + order + QStringLiteral("'"));
    s.add(QStringLiteral("JOIN B_TESTLIST B_TL On Q_SSS.testlist_code = B_TL.testlist_code"));
    s.add(QStringLiteral("JOIN B_TESTLIST_TYPE B_TLT On B_TL.testlist_type_code = B_TLT.testlist_type_code"));
    s.add(QStringLiteral("LEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = Q_SR.process_tester_id"));
    s.add(QStringLiteral("LEFT JOIN B_EMPLOYEE B_EM2 ON B_EM2.employee_no = B_JM.employee_no"));
    // This always-true condition lets every filter that follows begin with AND.
    s.add(QStringLiteral("where 1=1"));
    s.add(quoted(QStringLiteral("AND Q_SS.product_code = "), product, ""));
    // Only registered standards contribute items.
    s.add(QStringLiteral("and q_ss.reg_yn = '1'"));
    s.add(QStringLiteral("Order By Q_SSS.sortby"));
    return s;
}

QString sqlInspectors()
{
    // The three lines are given at construction instead of through add().
    return SqlText{QStringLiteral("SELECT B_EMP.idx,employee_no, employee_Name"),
                   QStringLiteral("From B_EMPLOYEE B_EMP"), QStringLiteral("ORDER BY employee_Name")};
}

QString sqlCurrentStandard(const QString &product)
{
    SqlText s;
    // This always returns one row; the value is NULL when the product has no registered standard.
    s.add(QStringLiteral("SELECT MAX(process_test_num)"));
    s.add(QStringLiteral("FROM Q_CHOJUNGJONGTEST_STD"));
    s.add(quoted(QStringLiteral("WHERE product_code = "), product, ""));
    s.add(QStringLiteral("AND reg_yn = '1'"));
    return s;
}

QString sqlLargestSampleCount(const QString &standard)
{
    SqlText s;
    // The value is NULL when the standard has no items.
    s.add(QStringLiteral("SELECT MAX(process_siryo_su)"));
    s.add(QStringLiteral("FROM Q_CHOJUNGJONGTEST_STD_SUB"));
    s.add(quoted(QStringLiteral("WHERE process_test_num = "), standard, ""));
    return s;
}

QString sqlWorkOrderEmployee(const QString &workOrder)
{
    SqlText s;
    // A NULL employee reads as empty text; an unknown work order returns no row at all.
    s.add(QStringLiteral("SELECT ISNULL(employee_no,'')"));
    s.add(QStringLiteral("FROM B_JAKUPJISI_MASTER"));
    s.add(quoted(QStringLiteral("WHERE seq = "), workOrder, ""));
    return s;
}

// ---- the records -----------------------------------------------------------------

QString sqlHeaderCount(const QString &product, int shift, const QString &workOrder)
{
    SqlText s;
    // The standard is not part of the filter, so a header saved under another standard is counted
    // too.
    s.add(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"));
    s.add(quoted(QStringLiteral("WHERE product_code = "), product, ""));
    s.add(QStringLiteral("AND process_juya = ") + QString::number(shift));
    s.add(quoted(QStringLiteral("and seq = "), workOrder, ""));
    return s;
}

QString sqlTouchHeaders(const QString &product, int shift, const QString &workOrder)
{
    SqlText s;
    // The self-assignment changes no value but still counts every matching header as touched, and
    // that is the count the batch's expected rows compare against.
    s.add(QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT SET process_juya = process_juya"));
    s.add(quoted(QStringLiteral("WHERE product_code = "), product, ""));
    s.add(QStringLiteral("AND process_juya = ") + QString::number(shift));
    s.add(quoted(QStringLiteral("AND seq = "), workOrder, ""));
    return s;
}

QString sqlStoredHeader(const QString &product, int shift, const QString &workOrder)
{
    SqlText s;
    // The columns come in this order: the inspection number, the standard, then the quantity.
    s.add(QStringLiteral("SELECT process_num, process_test_num, process_test_su"));
    s.add(QStringLiteral("FROM Q_CHOJUNGJONGTEST_RESULT"));
    s.add(quoted(QStringLiteral("WHERE product_code = "), product, ""));
    s.add(QStringLiteral("AND process_juya = ") + QString::number(shift));
    s.add(quoted(QStringLiteral("AND seq = "), workOrder, ""));
    return s;
}

QString sqlStoredLines(const QString &product, int shift, const QString &workOrder)
{
    SqlText s;
    // Only the item line numbers are read, to tell a stored line from an item the standard gained
    // since.
    s.add(QStringLiteral("SELECT process_test_num_sub"));
    s.add(QStringLiteral("FROM Q_CHOJUNGJONGTEST_RESULT_SUB"));
    s.add(quoted(QStringLiteral("WHERE product_code = "), product, ""));
    s.add(QStringLiteral("AND process_juya = ") + QString::number(shift));
    s.add(quoted(QStringLiteral("AND seq = "), workOrder, ""));
    return s;
}

QString sqlNewInspectionNumber(const QDate &inspectionDate)
{
    SqlText s;
    s.add(QStringLiteral(" SELECT"));
    // With no header on that date, the number is the date as yyyyMMdd followed by '001'.
    s.add(QStringLiteral("     Case When max(M_MAI.process_num) is null"));
    s.add(quoted(QStringLiteral("    Then "), inspectionDate.toString(QStringLiteral("yyyyMMdd")), " + '001'"));
    // For example, a largest number ending in 007 keeps its first eight characters; 7 + 1 gives
    // '8', which is padded to '000008' and cut to its last three characters, '008'.
    s.add(QStringLiteral("    else left(max(M_MAI.process_num),8) + Right('000' + Cast(right(Max(process_num),3) + 1 "
                         "as varchar),3) End            AS 전표번호"));
    s.add(QStringLiteral("FROM Q_CHOJUNGJONGTEST_RESULT M_MAI"));
    // The search is limited to headers with this inspection date, so counters restart each day.
    s.add(quoted(QStringLiteral("Where  process_test_date= "), inspectionDate.toString(QStringLiteral("yyyy-MM-dd")),
                 ""));
    return s;
}

QString sqlHeaderUpdate(const HeaderValues &h)
{
    // The padding is only indentation of the generated text.
    const QString pad = QStringLiteral("       ");
    SqlText s;
    s.add(QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT"));
    s.add(QStringLiteral("SET "));
    s.add(quoted(pad + QStringLiteral("process_test_check = "), h.checkFlag, ","));
    s.add(quoted(pad + QStringLiteral("process_test_result = "), h.result, ","));
    // The select flag is always written as "0".
    s.add(quoted(pad + QStringLiteral("process_test_select = "), QStringLiteral("0"), ","));
    s.add(quoted(pad + QStringLiteral("process_test_su = "), h.quantity, ","));
    s.add(quoted(pad + QStringLiteral("process_tester_id = "), h.inspector, ","));
    // The lot number and bigo are overwritten with empty quoted text on every update.
    s.add(quoted(pad + QStringLiteral("lot_no = "), QString(), ","));
    s.add(quoted(pad + QStringLiteral("bigo = "), QString(), ","));
    s.add(quoted(pad + QStringLiteral("process_pass_su = "), h.passCount, ","));
    s.add(quoted(pad + QStringLiteral("process_bad_su = "), h.failCount, ","));
    s.add(quoted(pad + QStringLiteral("last_date = "), h.today, ","));
    s.add(quoted(pad + QStringLiteral("last_time = "), h.now, ","));
    // user_id is the last assignment, so it has no trailing comma before WHERE.
    s.add(quoted(pad + QStringLiteral("user_id = "), h.user, ""));
    s.add(quoted(QStringLiteral("WHERE  product_code = "), h.productCode, ""));
    // The shift goes in quoted here, unlike in the count and touch statements.
    s.add(quoted(QStringLiteral("AND process_juya = "), QString::number(h.shift), ""));
    // Because the standard is part of the key, a header stored under another standard matches no
    // row.
    s.add(quoted(QStringLiteral("AND process_test_num = "), h.standard, ""));
    s.add(quoted(QStringLiteral("AND seq = "), h.workOrder, ""));
    return s;
}

QString sqlLineUpdate(const HeaderValues &h, const LineValues &l)
{
    const QString pad = QStringLiteral("       ");
    SqlText s;
    s.add(QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT_SUB"));
    s.add(QStringLiteral("SET "));
    for (int n = 1; n <= 9; ++n)
        s.add(quoted(pad + QStringLiteral("x%1 = ").arg(n), l.x[size_t(n - 1)], ","));
    s.add(quoted(pad + QStringLiteral("process_check = "), l.check, ","));
    s.add(quoted(pad + QStringLiteral("process_test_result_sub = "), l.judgement, ","));
    s.add(quoted(pad + QStringLiteral("contents_sub = "), l.remark, ","));
    s.add(quoted(pad + QStringLiteral("last_date = "), h.today, ","));
    s.add(quoted(pad + QStringLiteral("last_time = "), h.now, ","));
    // The time column is cleared on every line update.
    s.add(quoted(pad + QStringLiteral("time = "), QString(), ","));
    s.add(quoted(pad + QStringLiteral("user_id = "), h.user, ""));
    s.add(quoted(QStringLiteral("WHERE  product_code = "), h.productCode, ""));
    s.add(quoted(QStringLiteral("and process_juya = "), QString::number(h.shift), ""));
    // A line is found by item line, product, shift and work order; neither the standard nor
    // process_num is part of the key.
    s.add(quoted(QStringLiteral("AND process_test_num_sub = "), l.itemLine, ""));
    s.add(quoted(QStringLiteral("AND seq = "), h.workOrder, ""));
    return s;
}

QString sqlHeaderInsert(const HeaderValues &h)
{
    const QString pad = QStringLiteral("    ");
    SqlText s;
    s.add(QStringLiteral("Insert into Q_CHOJUNGJONGTEST_RESULT"));
    // The column list and the Values list must stay in the same order: 19 columns (prod_no, the 17
    // in the loop, user_id) against 19 values.
    s.add(QStringLiteral("    (prod_no,"));
    for (const char *column :
         {"seq", "product_code", "process_test_num", "process_test_check", "process_test_result", "process_test_select",
          "process_test_su", "process_tester_id", "lot_no", "process_test_date", "process_pass_su", "process_bad_su",
          "process_num", "process_juya", "bigo", "last_date", "last_time"})
        s.add(pad + QString::fromLatin1(column) + QLatin1Char(','));
    s.add(QStringLiteral("    user_id)"));
    s.add(QStringLiteral("Values"));
    // prod_no is written as empty quoted text.
    s.add(quoted(QStringLiteral("    ("), QString(), ","));
    s.add(quoted(pad, h.workOrder, ","));
    s.add(quoted(pad, h.productCode, ","));
    s.add(quoted(pad, h.standard, ","));
    s.add(quoted(pad, h.checkFlag, ","));
    s.add(quoted(pad, h.result, ","));
    // The value for process_test_select, fixed at "0" as in the update.
    s.add(quoted(pad, QStringLiteral("0"), ","));
    s.add(quoted(pad, h.quantity, ","));
    s.add(quoted(pad, h.inspector, ","));
    s.add(quoted(pad, QString(), ","));
    s.add(quoted(pad, h.inspectionDate, ","));
    s.add(quoted(pad, h.passCount, ","));
    s.add(quoted(pad, h.failCount, ","));
    // This inspection number becomes process_num, the key the lines share with their header.
    s.add(quoted(pad, h.recordNumber, ","));
    // The shift is the only unquoted value in the list.
    s.add(pad + QString::number(h.shift) + QLatin1Char(','));
    s.add(quoted(pad, QString(), ","));
    s.add(quoted(pad, h.today, ","));
    s.add(quoted(pad, h.now, ","));
    // The ")" tail closes the Values list.
    s.add(quoted(pad, h.user, ")"));
    return s;
}

QString sqlLineInsert(const HeaderValues &h, const LineValues &l)
{
    const QString pad = QStringLiteral("    ");
    SqlText s;
    s.add(QStringLiteral("Insert into Q_CHOJUNGJONGTEST_RESULT_SUB"));
    // 22 columns here (seq, the 20 in the loop, user_id), matched one for one by the values below.
    s.add(QStringLiteral("    (seq,"));
    for (const char *column : {"process_test_num",
                               "process_test_num_sub",
                               "process_test_date",
                               "product_code",
                               "process_num",
                               "x1",
                               "x2",
                               "x3",
                               "x4",
                               "x5",
                               "x6",
                               "x7",
                               "x8",
                               "x9",
                               "process_check",
                               "process_test_result_sub",
                               "process_juya",
                               "contents_sub",
                               "last_date",
                               "last_time"})
        s.add(pad + QString::fromLatin1(column) + QLatin1Char(','));
    s.add(QStringLiteral("    user_id)"));
    s.add(QStringLiteral("Values"));
    s.add(quoted(QStringLiteral("    ("), h.workOrder, ","));
    s.add(quoted(pad, h.standard, ","));
    s.add(quoted(pad, l.itemLine, ","));
    s.add(quoted(pad, h.inspectionDate, ","));
    s.add(quoted(pad, h.productCode, ","));
    // The line takes the header's inspection number, so the list's join on process_num finds it.
    s.add(quoted(pad, h.recordNumber, ","));
    // The array's order, index 0 to 8, matches x1 to x9 in the column list.
    for (const QString &x : l.x)
        s.add(quoted(pad, x, ","));
    s.add(quoted(pad, l.check, ","));
    s.add(quoted(pad, l.judgement, ","));
    s.add(pad + QString::number(h.shift) + QLatin1Char(','));
    s.add(quoted(pad, l.remark, ","));
    s.add(quoted(pad, h.today, ","));
    s.add(quoted(pad, h.now, ","));
    s.add(quoted(pad, h.user, ")"));
    return s;
}

QString sqlDeleteHeader(const QString &standard, const QString &product, int shift, const QString &workOrder)
{
    SqlText s;
    s.add(QStringLiteral("DELETE Q_CHOJUNGJONGTEST_RESULT"));
    // The header is deleted only under the given standard, together with product, shift and work
    // order.
    s.add(quoted(QStringLiteral("WHERE process_test_num = "), standard, ""));
    s.add(quoted(QStringLiteral("AND product_code = "), product, ""));
    // The shift is quoted here as in the header update.
    s.add(quoted(QStringLiteral("AND process_juya =  "), QString::number(shift), ""));
    s.add(quoted(QStringLiteral("AND seq = "), workOrder, ""));
    return s;
}

QString sqlDeleteLines(const QString &standard, const QString &product, int shift, const QString &workOrder)
{
    SqlText s;
    s.add(QStringLiteral("DELETE Q_CHOJUNGJONGTEST_RESULT_sub"));
    // Lines are deleted by the same four keys as the header, so lines stored under another
    // standard are kept.
    s.add(quoted(QStringLiteral("WHERE process_test_num = "), standard, ""));
    s.add(quoted(QStringLiteral("AND product_code = "), product, ""));
    s.add(QStringLiteral("AND process_juya = ") + QString::number(shift));
    s.add(quoted(QStringLiteral("AND seq = "), workOrder, ""));
    return s;
}

} // namespace vel::quality
