#pragma once
// A small plant for the work-order screen's tests, dated around a fixed
// "today" (2026-12-12):
//
//   WO-A  open, JO-0001, ordered 100, requested 120, instruction 2026-12-10
//         steps A-01 completed, A-02 running (records 20261211003/004),
//               A-03 not started (target 12.5, 3 workers, worker E01)
//   WO-B  completed today, 50 of 100 produced         -> listed, step green
//   WO-C  completed yesterday                          -> not listed
//   WO-D  ordered quantity 0                           -> not listed
//   WO-E  produced = ordered                           -> not listed
//   WO-F  open, JO-1234, no instruction date           -> listed, two steps
//   WO-G  running, JO-5123, step G-01 not started but with record 20261211002
//   WO-H  no ordered quantity and requested 0          -> not listed
//   WO-I  open, JO-0007, step I-01 without status
//
// Yesterday's records run up to 20261211004; today has none.

#include "db/engine.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace workorderfixture {

inline const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));

inline QStringList statements()
{
    return {
        "INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C01', '대성오토텍(주)')",
        "INSERT INTO B_CAR (car_code, car_name) VALUES ('K1', 'HV300')",
        "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code) VALUES "
        "('PA', '프론트 범퍼 브라켓 LH', '86513-HV000', '완제품', 'K1', 'EA')",
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('P10', '사출')",
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('P20', '도장')",
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('P30', '조립')",
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('E01', '김민수')",
        // Sales lines.
        "INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, Job_Order_No, Project_Code, "
        "Project_Name, Demand_su) VALUES ('MA', '2026-12-01', 'C01', 'PO-A', 'JO-0001', 'PJ', '양산', 120)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MB', '2026-12-01', 'C01', 'PO-B', 'JO-0002', 'PJ', '양산', 100)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MC', '2026-12-01', 'C01', 'PO-C', 'JO-0003', 'PJ', '양산', 100)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MD', '2026-12-01', 'C01', 'PO-D', 'JO-0004', 'PJ', '양산', 100)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('ME', '2026-12-01', 'C01', 'PO-E', 'JO-0005', 'PJ', '양산', 100)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MF', '2026-12-01', 'C01', 'PO-F', 'JO-1234', 'PJ', '양산', 80)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MG', '2026-12-01', 'C01', 'PO-G', 'JO-5123', 'PJ', '양산', 60)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MH', '2026-12-01', 'C01', 'PO-H', 'JO-0006', 'PJ', '양산', 0)",
        "INSERT INTO P_PRODUCT_SUJU VALUES ('MI', '2026-12-01', 'C01', 'PO-I', 'JO-0007', 'PJ', '양산', 40)",
        // Work orders.
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-A', 'MA', 'PA', '2026-12-10', 100, 0, '긴급', '1', NULL)",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-B', 'MB', 'PA', '2026-12-08', 100, 50, '', '3', '2026-12-12')",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-C', 'MC', 'PA', '2026-12-08', 100, 50, '', '3', '2026-12-11')",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-D', 'MD', 'PA', '2026-12-09', 0, 0, '', '1', NULL)",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-E', 'ME', 'PA', '2026-12-09', 100, 100, '', '2', NULL)",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-F', 'MF', 'PA', NULL, 80, 0, '', '1', NULL)",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-G', 'MG', 'PA', '2026-12-09', 60, 10, '', '2', NULL)",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-H', 'MH', 'PA', '2026-12-09', NULL, 0, '', '1', NULL)",
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, bigo, end_yn, end_date) "
        "VALUES ('WO-I', 'MI', 'PA', '2026-12-11', 40, 0, '', '1', NULL)",
        // Steps.
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN, end_date) VALUES "
        "('WO-A-01', 'WO-A', 1, 'PA', 'P10', '2026-12-15', 100, 100, 2, 'E01', '3', '2026-12-11')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN) VALUES ('WO-A-02', 'WO-A', 2, 'PA', 'P20', '2026-12-15', 100, 40, 2, 'E01', '2')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN) VALUES ('WO-A-03', 'WO-A', 3, 'PA', 'P30', '2026-12-15', 12.5, 0, 3, 'E01', '1')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN, end_date) VALUES "
        "('WO-B-01', 'WO-B', 1, 'PA', 'P10', '2026-12-12', 100, 50, 1, 'E01', '3', '2026-12-12')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN) VALUES ('WO-F-01', 'WO-F', 1, 'PA', 'P10', '2026-12-20', 80, 0, 1, 'E01', '1')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN) VALUES ('WO-F-02', 'WO-F', 2, 'PA', 'P30', '2026-12-20', 80, 0, 2, 'E01', '1')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN) VALUES ('WO-G-01', 'WO-G', 1, 'PA', 'P10', '2026-12-20', 60, 10, 1, 'E01', '1')",
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, Wan_date, Progress, qty, "
        "EMPLOYEE_Su, employee_No, END_YN) VALUES ('WO-I-01', 'WO-I', 1, 'PA', 'P10', '2026-12-20', 40, 0, 1, 'E01', NULL)",
        // Yesterday's records.
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Sdate) VALUES "
        "('WO-C', 'WO-C', 'WO-C-01', '20261211001', '20261211001', '2026-12-11')",
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Sdate) VALUES "
        "('WO-G', 'WO-G', 'WO-G-01', '20261211002', '20261211002', '2026-12-11')",
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Sdate) VALUES "
        "('WO-A', 'WO-A', 'WO-A-02', '20261211003', '20261211003', '2026-12-11')",
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Sdate) VALUES "
        "('WO-A', 'WO-A', 'WO-A-02', '20261211004', '20261211004', '2026-12-11')",
    };
}

// The orders the list shows, in order.
inline QStringList listedOrders()
{
    return {"WO-A", "WO-B", "WO-F", "WO-G", "WO-I"};
}

} // namespace workorderfixture
