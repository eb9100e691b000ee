#pragma once
// A small plant for the report screens, dated around a fixed "today"
// (2026-12-12 09:05:07). This terminal is 10.0.0.21.
//
// Machines: M1 사출기 1호기 (P10) and M2 도장 라인 1 (P20) and M4 조립 라인 2
// (P30) at 10.0.0.21; M3 조립 라인 1 (P30) at 10.0.0.99; M5 조립 라인 3
// (P30) stored without an address.
//
// Customer-edition work order WO-A (instructed today, its machine the first
// step's, M1), steps on three machines; the job start leaves the records'
// machine empty:
//   20261212001  WO-A-01  P10 on M1  good 10, bad 1, ended today, E01
//   20261212002  WO-A-02  P20 on M2  good 8, running
//   20261212003  WO-A-03  P30 on M3  good 5 (the other terminal's)
// Customer order WO-B instructed yesterday on M1:
//   20261211001  WO-B-01  P10 on M1  good 30
// Single-table job 202612120011 (P30 on M4, instructed today):
//   20261212004001  good 20, bad 2, its machine on the record; defect D02 x2
// Single-table job 202612120021 (P30 on M5, no address):
//   20261212005001  good 7; defect D01 x1; downtime B01 12 min
//
// Downtime today: 10 min 작업준비 keyed by step WO-A-02 without a machine
// (as the run screen's dialog records it); 15 min 설비고장 keyed by record
// 20261212004001 with its machine; 20 min on step WO-A-03 (the other
// terminal's). Yesterday: 30 min on WO-B-01.

#include "plantrows.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace reportfixture {

inline const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
inline const QString kAddress = QStringLiteral("10.0.0.21");
inline const QString kOtherAddress = QStringLiteral("10.0.0.99");

inline QString machine(const char *code, const char *name, const char *process, const char *address)
{
    return QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code, ipaddress) "
                          "VALUES ('%1', '%2', '%3', '%4')")
        .arg(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(process), QString::fromUtf8(address));
}

// A work order: SEQ = PROD_NO, its process and machine, instruction date
// and status.
inline QString order(const QString &seq, const QString &prodNo, const QString &process, const QString &machine,
                     const QString &jisiDate, const QString &endYn, const QString &product = QStringLiteral("PA"))
{
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, product_code, process_code, equipment_code, "
                          "Jisi_Date, order_qty, QTY, end_yn) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', 100, 0, "
                          "'%7')")
        .arg(seq, prodNo, product, process, machine, jisiDate, endYn);
}

inline QString step(const QString &seqSub, const QString &seq, int sun, const QString &process, const QString &machine,
                    const QString &endYn)
{
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, "
                          "equipment_code, Jisi_Date, ORDER_QTY, Progress, END_YN) VALUES ('%1', '%2', %3, 'PA', "
                          "'%4', '%5', '2026-12-12', 100, 100, '%6')")
        .arg(seqSub, seq)
        .arg(sun)
        .arg(process, machine, endYn);
}

// A production record; an empty machine or end date is left NULL.
struct Record {
    QString number;
    QString prodNo;
    QString seq;
    QString seqSub;
    QString process;
    QString machine;
    QString jisiDate;
    double qty;
    double bad;
    QString edate;
    QString employee = QStringLiteral("E01");
};

inline QString record(const Record &r)
{
    const auto orNull = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : "'" + v + "'"; };
    return QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Process_Code, "
                          "Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, JISI_DATE, jakup_Date, "
                          "employee_Su, employee_No) VALUES ('%1', '%2', %3, '%4', '%5', '%6', %7, 'PA', 100, %8, %9, "
                          "'%10', %11, '%10', '%10', 1, '%12')")
        .arg(r.prodNo, r.seq, orNull(r.seqSub), r.number.left(11), r.number, r.process, orNull(r.machine))
        .arg(r.qty)
        .arg(r.bad)
        .arg(r.jisiDate, orNull(r.edate), r.employee);
}

inline QString downtime(const QString &key, const QString &machine, const QString &reason, int minutes,
                        const QString &day)
{
    return QStringLiteral("INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, "
                          "EquipMent_Code, Biga_date) VALUES ('', '', '%1', '%2', '%3', 1, %4, '%5', '%6')")
        .arg(key.left(11), key, reason)
        .arg(minutes)
        .arg(machine, day);
}

inline QString defect(const QString &record, const QString &kind, const QString &process, double qty)
{
    return QStringLiteral("INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, Employee_no, "
                          "Last_Date, Last_Time, User_Id, bigo) VALUES ('%1', '%2', %3, '%4', 'E01', '2026-12-12', "
                          "'090000', 'U1', '')")
        .arg(record, kind)
        .arg(qty)
        .arg(process);
}

inline QStringList statements()
{
    QStringList s = vel::test::plant::masterRows({"PA", "PB"}, {"P10", "P20", "P30"}, {"E01", "E02"});
    // The defect list reaches the product's type.
    s << "INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES ('01', '완제품')"
      << "UPDATE B_PRODUCT_MASTER SET product_type_code = '01'"
      << "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B01', '작업준비')"
      << "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B02', '설비고장')"
      << "INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('D01', '미성형')"
      << "INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('D02', '스크래치')";
    s << machine("M1", "사출기 1호기", "P10", "10.0.0.21") << machine("M2", "도장 라인 1", "P20", "10.0.0.21")
      << machine("M3", "조립 라인 1", "P30", "10.0.0.99") << machine("M4", "조립 라인 2", "P30", "10.0.0.21")
      << machine("M5", "조립 라인 3", "P30", "");

    const QString today = QStringLiteral("2026-12-12");
    const QString yesterday = QStringLiteral("2026-12-11");
    s << order("WO-A", "WO-A", "P10", "M1", today, "2") << step("WO-A-01", "WO-A", 1, "P10", "M1", "3")
      << step("WO-A-02", "WO-A", 2, "P20", "M2", "2") << step("WO-A-03", "WO-A", 3, "P30", "M3", "3")
      << order("WO-B", "WO-B", "P10", "M1", yesterday, "2") << step("WO-B-01", "WO-B", 1, "P10", "M1", "2")
      << order("202612120011", "20261212001", "P30", "M4", today, "2")
      << order("202612120021", "20261212002", "P30", "M5", today, "2");
    s << record({"20261212001", "WO-A", "WO-A", "WO-A-01", "P10", "", today, 10, 1, today})
      << record({"20261212002", "WO-A", "WO-A", "WO-A-02", "P20", "", today, 8, 0, ""})
      << record({"20261212003", "WO-A", "WO-A", "WO-A-03", "P30", "", today, 5, 0, today, "E02"})
      << record({"20261211001", "WO-B", "WO-B", "WO-B-01", "P10", "", yesterday, 30, 0, ""})
      << record({"20261212004001", "20261212001", "202612120011", "", "P30", "M4", today, 20, 2, today})
      << record({"20261212005001", "20261212002", "202612120021", "", "P30", "M5", today, 7, 1, today});
    s << defect("20261212004001", "D02", "P30", 2) << defect("20261212005001", "D01", "P30", 1);
    s << downtime("WO-A-02", "", "B01", 10, today) << downtime("20261212004001", "M4", "B02", 15, today)
      << downtime("WO-A-03", "", "B02", 20, today) << downtime("WO-B-01", "", "B02", 30, yesterday)
      << downtime("20261212005001", "M5", "B01", 12, today);
    return s;
}

} // namespace reportfixture
