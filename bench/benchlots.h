#pragma once
// The lot plants of the general run screen's benchmarks: one running job
// (product BP-PA on machine BM1, record 20261212001001) whose five components
// have 20 lots of 10 in stock each (the first component's first lot advance
// stock, five used-up lots before them), among <rows> work-in-process
// movements of other products in rows / 10 lots. Made once in /tmp and
// reused; delete them to rebuild.

#include "benchplant.h"
#include "general/handover.h"

namespace benchlots {

using namespace vel::db;
using namespace benchplant;

inline constexpr int kComponents = 5;
inline constexpr int kLotsInStock = 20;
inline const QString kRecord = QStringLiteral("20261212001001");
inline const QString kMachine = QStringLiteral("BM1");
inline const QString kLocation = QStringLiteral("bench");

inline QString lotsPath(qint64 rows) { return QStringLiteral("/tmp/vel_bench_lots_%1.db").arg(rows); }

inline QString component(int i) { return QStringLiteral("BP-C%1").arg(i); }

// Lot `n` (1..20) of component `i`: the first component's first lot is
// advance stock, which goes before every other lot.
inline QString lotOf(int i, int n)
{
    if (i == 1 && n == 1)
        return QStringLiteral("선진행재고-BP-C1");
    return QStringLiteral("BP-C%1-L%2").arg(i).arg(n, 2, 10, QLatin1Char('0'));
}

// The plant: masters, the running job, its components' lots and `rows`
// movements of rows / 100 other products.
inline QString plantScript(qint64 rows)
{
    const qint64 products = rows / 100;
    QString s = QStringLiteral(
        "BEGIN;"
        "INSERT INTO B_CAR (car_code, car_name) VALUES ('BK1', 'HV300');"
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('BP10', '사출');"
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('BE1', '김민수');"
        "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code) VALUES ('BM1', '사출기 1호기', 'BP10');"
        "INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) VALUES ('BM1', 'BP10', 'BP-PA');"
        "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code)"
        " VALUES ('BP-PA', '글로브 박스 도어', 'GB-100', '완제품', 'BK1', 'EA');"
        "INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('BB-PA', '', 'BP-PA', 1);"
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, PRODUCT_NAME, Model_Code, unit_code, Last_No, end_yn)"
        " VALUES ('BW1', 'BP-PA', '글로브 박스 도어', 'HV300', 'EA', 2, '2');"
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, equipment_code,"
        " Jisi_Date, ORDER_QTY, qty, EMPLOYEE_Su, employee_No, END_YN)"
        " VALUES ('BW1-1', 'BW1', 1, 'BP-PA', 'BP10', 'BM1', '2026-12-12', 600, 0, 1, 'BE1', '2');"
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code,"
        " Product_Code, Qty, Bad_Qty, Sdate, Stime, employee_Su, employee_No)"
        " VALUES ('BW1', 'BW1-1', '20261212001', '20261212001001', 'BP10', 'BM1', 'BP-PA', 0, 25, '2026-12-12',"
        " '08:00', 1, 'BE1');");
    for (int i = 1; i <= kComponents; ++i) {
        s += QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code,"
                            " unit_code, use_yn) VALUES ('%1', '부품 %2', 'CP-%2', '원자재', 'BK1', 'EA', 1);"
                            "INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage)"
                            " VALUES ('BB-PA-%2', 'BB-PA', '%1', 1);")
                 .arg(component(i))
                 .arg(i);
        // Five used-up lots, numbered before the others.
        for (int n = 1; n <= 5; ++n)
            s += QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_SU, culgo_su,"
                                " lot_no) VALUES ('%1', '2026-10-%2', '재공품추가', 10, 0, '%3'),"
                                " ('%1', '2026-10-%2', '재공품소모', 0, 10, '%3');")
                     .arg(component(i))
                     .arg(n + 10)
                     .arg(QStringLiteral("BP-C%1-E%2").arg(i).arg(n));
        // 20 lots of 12 received, 2 issued.
        for (int n = 1; n <= kLotsInStock; ++n)
            s += QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_SU, culgo_su,"
                                " lot_no) VALUES ('%1', '2026-11-%2', '재공품추가', 12, 0, '%3'),"
                                " ('%1', '2026-12-01', '재공품소모', 0, 2, '%3');")
                     .arg(component(i))
                     .arg(n, 2, 10, QLatin1Char('0'))
                     .arg(lotOf(i, n));
    }
    // The other products' movements, dated in insertion order over two years
    // (the last weeks after the plant's day): round r of product p belongs to
    // its lot r / 10, whose first movement receives 100 and the others issue 5.
    s += QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                        " INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_SU, culgo_su, lot_no,"
                        " JEGO_SU, last_date, last_time, user_id)"
                        " SELECT 'BX-' || substr('0000' || (i % %2), -5),"
                        " date('2025-01-01', '+' || (i * 730 / %1) || ' days'),"
                        " CASE WHEN (i / %2) % 10 = 0 THEN '재공품추가' ELSE '재공품소모' END,"
                        " CASE WHEN (i / %2) % 10 = 0 THEN 100 ELSE 0 END,"
                        " CASE WHEN (i / %2) % 10 = 0 THEN 0 ELSE 5 END,"
                        " 'BX-' || substr('0000' || (i % %2), -5) || '-' || substr('0' || (i / %2 / 10), -2),"
                        " 0, '2026-01-01', '120000', '' FROM n;")
             .arg(rows)
             .arg(products);
    s += QStringLiteral("COMMIT; ANALYZE;");
    return s;
}

// The plant with `rows` movements of other products, made once.
inline bool ensureLots(qint64 rows)
{
    const qint64 expected = rows + kComponents * (5 + kLotsInStock) * 2;
    // Components in use: the lot-selection list offers only those.
    const auto current = [expected](sqlite3 *db) {
        return countOf(db, "SELECT COUNT(*) FROM S_PRODUCT_STORE") == expected
            && countOf(db, "SELECT COUNT(*) FROM B_PRODUCT_MASTER WHERE use_yn = 1") == kComponents;
    };
    return benchplant::ensureScripted(lotsPath(rows), current, plantScript(rows));
}

// The running job as the work-order screens hand it over.
inline vel::general::GeneralRunJob runningJob()
{
    vel::general::GeneralRunJob job;
    job.lvEquipment_code = kMachine;
    job.lblseq = QStringLiteral("BW1-1");
    job.lblOp_seq_sub = kRecord;
    job.lblProcess_code = QStringLiteral("BP10");
    job.lblTotal_OK = QStringLiteral("0");
    return job;
}

} // namespace benchlots
