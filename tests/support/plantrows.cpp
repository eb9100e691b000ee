/*
 * Turns the row structs into INSERT text and supplies the fixed master rows. Insert collects
 * column and literal pairs in call order and leaves out any column whose optional value is unset.
 * masterRows always emits the customer and the car, then looks up each requested product, process
 * and employee code in static tables, failing the running test on an unknown code. Each row()
 * overload maps one struct onto its table's columns.
 */
#include "plantrows.h"

#include "db/sqltext.h"

#include <QTest>

#include <map>

namespace vel::test::plant {

namespace {

// One INSERT, its columns in the order they are set; unset values leave
// their column out.
class Insert {
public:
    explicit Insert(const char *table) : m_table(QString::fromLatin1(table)) {}

    Insert &text(const char *column, const Text &value)
    {
        // Only the optional being set is tested, so an empty but set string still produces ''.
        if (value)
            put(column, QLatin1Char('\'') + gfSqlStr(*value) + QLatin1Char('\''));
        return *this;
    }
    Insert &number(const char *column, Number value)
    {
        // Numbers go in unquoted.
        if (value)
            put(column, vel::numberText(*value));
        return *this;
    }

    // Example: Insert("B_CAR").text("car_code", "K1") gives INSERT INTO B_CAR (car_code) VALUES
    // ('K1'); with no column set it gives INSERT INTO B_CAR () VALUES ().
    QString sql() const
    {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_table, m_columns.join(QStringLiteral(", ")), m_values.join(QStringLiteral(", ")));
    }

private:
    void put(const char *column, const QString &literal)
    {
        m_columns << QString::fromLatin1(column);
        m_values << literal;
    }

    QString m_table;
    QStringList m_columns;
    QStringList m_values;
};

struct Product {
    const char *name;
    const char *pumbun;
};

// The static table is built on the first call, and every later call returns the same one.
const std::map<QString, Product> &products()
{
    static const std::map<QString, Product> table = {
        {QStringLiteral("PA"), {"프론트 범퍼 브라켓 LH", "86513-HV000"}},
        {QStringLiteral("PB"), {"리어 범퍼 브라켓 RH", "86614-HV000"}},
    };
    return table;
}

const std::map<QString, const char *> &processes()
{
    static const std::map<QString, const char *> table = {
        {QStringLiteral("P10"), "사출"},
        {QStringLiteral("P20"), "도장"},
        {QStringLiteral("P30"), "조립"},
    };
    return table;
}

const std::map<QString, const char *> &employees()
{
    static const std::map<QString, const char *> table = {
        {QStringLiteral("E01"), "김민수"},
        {QStringLiteral("E02"), "이서연"},
        {QStringLiteral("E03"), "박지훈"},
    };
    return table;
}

// The entry of `table` for `code`; a code the table does not know fails the
// running test (and gives nothing).
template <class Table>
const typename Table::mapped_type *known(const Table &table, const QString &code, const char *what)
{
    // On a hit, the pointer points into the static table and stays valid as long as it does. On a
    // miss, qFail only marks the test as failed, so masterRows carries on and leaves that row out.
    const auto it = table.find(code);
    if (it != table.end())
        return &it->second;
    QTest::qFail(qPrintable(QStringLiteral("no %1 %2 among the shared master rows").arg(QLatin1String(what), code)),
                 __FILE__, __LINE__);
    return nullptr;
}

} // namespace

QStringList masterRows(const QStringList &productCodes, const QStringList &processCodes, const QStringList &employeeNos)
{
    QStringList out = {
        Insert("B_CUSTOMER")
            .text("customer_code", QStringLiteral("C01"))
            .text("customer_Name", QStringLiteral("대성오토텍(주)"))
            .sql(),
        Insert("B_CAR").text("car_code", QStringLiteral("K1")).text("car_name", QStringLiteral("HV300")).sql(),
    };
    // Rows follow the order of the caller's lists, and a code listed twice gives two identical
    // INSERTs.
    for (const QString &code : productCodes)
        if (const Product *p = known(products(), code, "product"))
            out << Insert("B_PRODUCT_MASTER")
                       .text("product_code", code)
                       .text("product_name", QString::fromUtf8(p->name))
                       .text("pumbun", QString::fromUtf8(p->pumbun))
                       .text("type", QStringLiteral("완제품"))
                       .text("car_code", QStringLiteral("K1"))
                       .text("unit_code", QStringLiteral("EA"))
                       .sql();
    for (const QString &code : processCodes)
        if (const auto *name = known(processes(), code, "process"))
            out << Insert("B_PROCESS").text("process_code", code).text("process_Name", QString::fromUtf8(*name)).sql();
    for (const QString &no : employeeNos)
        if (const auto *name = known(employees(), no, "employee"))
            out << Insert("B_EMPLOYEE").text("employee_no", no).text("employee_name", QString::fromUtf8(*name)).sql();
    return out;
}

// orderDate keeps the struct's default; an unset demand leaves Demand_su out of the row.
SalesLine customerLine(const QString &manageNo, const QString &orderNo, const QString &jobOrderNo, Number demand)
{
    SalesLine l;
    l.manageNo = manageNo;
    l.customer = QStringLiteral("C01");
    l.orderNo = orderNo;
    l.jobOrderNo = jobOrderNo;
    l.projectCode = QStringLiteral("PJ");
    l.projectName = QStringLiteral("양산");
    l.demand = demand;
    return l;
}

QString row(const SalesLine &r)
{
    return Insert("P_PRODUCT_SUJU")
        .text("Manage_No", r.manageNo)
        .text("Order_Date", r.orderDate)
        .text("customer_code", r.customer)
        .text("order_no", r.orderNo)
        .text("Job_Order_No", r.jobOrderNo)
        .text("Project_Code", r.projectCode)
        .text("Project_Name", r.projectName)
        .number("Demand_su", r.demand)
        .sql();
}

QString row(const Order &r)
{
    // orderQty and qty are written as unquoted numbers; every other column is a quoted text.
    return Insert("B_JAKUPJISI_MASTER")
        .text("SEQ", r.seq)
        .text("Manage_No", r.manageNo)
        .text("product_code", r.product)
        .text("Jisi_Date", r.jisiDate)
        .number("order_qty", r.orderQty)
        .number("QTY", r.qty)
        .text("bigo", r.bigo)
        .text("end_yn", r.endYn)
        .text("end_date", r.endDate)
        .sql();
}

QString row(const Step &r)
{
    // jakupSun, progress, qty and workers are written unquoted through number(); the other columns
    // are quoted texts.
    return Insert("B_JAKUPJISI_MASTER_SUB")
        .text("SEQ_SUB", r.seqSub)
        .text("SEQ", r.seq)
        .number("Jakup_Sun", r.jakupSun)
        .text("PRODUCT_CODE", r.product)
        .text("process_code", r.process)
        .text("Wan_date", r.wanDate)
        .number("Progress", r.progress)
        .number("qty", r.qty)
        .number("EMPLOYEE_Su", r.workers)
        .text("employee_No", r.employeeNo)
        .text("END_YN", r.endYn)
        .text("end_date", r.endDate)
        .sql();
}

QString row(const Record &r)
{
    // Every column, including quantities and times, goes in as a quoted text literal. Op_Seq_sub
    // falls back to opSeq when opSeqSub is unset, and when both are unset both columns are left
    // out.
    return Insert("P_SANGSAN_MASTER")
        .text("Prod_no", r.prodNo)
        .text("Seq", r.seq)
        .text("Seq_Sub", r.seqSub)
        .text("Op_Seq", r.opSeq)
        .text("Op_Seq_sub", r.opSeqSub ? r.opSeqSub : r.opSeq)
        .text("Process_Code", r.processCode)
        .text("Product_Code", r.productCode)
        .text("JisiQty", r.jisiQty)
        .text("Qty", r.qty)
        .text("Bad_Qty", r.badQty)
        .text("Sdate", r.sdate)
        .text("Edate", r.edate)
        .text("Stime", r.stime)
        .text("Etime", r.etime)
        .text("Min", r.min)
        .text("Pause_check", r.pauseCheck)
        .text("JISI_DATE", r.jisiDate)
        .text("jakup_Date", r.jakupDate)
        .text("employee_Su", r.employeeSu)
        .text("employee_No", r.employeeNo)
        .text("Last_date", r.lastDate)
        .text("Last_time", r.lastTime)
        .text("User_id", r.userId)
        .sql();
}

QString row(const Stint &r)
{
    // Every column is written as a quoted text; unset fields are left out as in the other
    // builders.
    return Insert("P_SANGSAN_USER")
        .text("Idx", r.idx)
        .text("Seq", r.seq)
        .text("Seq_sub", r.seqSub)
        .text("employee_no", r.employeeNo)
        .text("SDate", r.sdate)
        .text("Stime", r.stime)
        .text("EDate", r.edate)
        .text("ETime", r.etime)
        .text("TotalTime", r.totalTime)
        .sql();
}

} // namespace vel::test::plant
