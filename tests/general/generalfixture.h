#pragma once
// Small plants for the general-edition work-order screens, dated around a
// fixed "today" (2026-12-12 09:05:07).
//
// Machines (B_EQUIPMENT, with the processes they serve in B_EQUIPMENT_TIME):
//   M1 사출기 1호기  P10 사출  at 10.0.0.21      M4 조립 라인 1  P30 조립  at 10.0.0.99
//   M2 사출기 2호기  P10 사출  at 10.0.0.99      M5 조립 라인 2  P30 조립  no address
//   M3 도장 라인 1   P20 도장  at 10.0.0.21      M6 조립 라인 3  P30 조립  at 10.0.0.99
//
// stepPlant(): work orders with steps (B_JAKUPJISI_MASTER_SUB)
//   W1  W1-1 (1, P10, M1) not started, 2 workers E01      -> starts
//       W1-2 (2, P20, M3) not started                      -> W1-1 still open
//       W1-3 (3, P30, M4) not started, finished product
//   W2  W2-1 (1, P10, M2) running, record 20261211001001   -> M2 busy
//       W2-2 (2, P20, M3) completed today                  -> listed, green
//       W2-3 (3, P30, M4) completed yesterday              -> not listed
//   W3  W3-1 (1, P10, M2) not started                      -> machine busy
//       W3-2 (2, P30, M4) ordered 0                        -> not listed
//   W4  W4-09 (9, P20, M3) not started; W4-10 (10, P30, M4) not started
//   W5  W5-1 (1, P10, M1) not started, finished product, 3 workers E02
//   W6  W6-1 (1, P30, M5) running without a record
//   WO-A a customer-edition order (sales line, no machine) with step WO-A-01
//
// jobPlant(): single-table jobs (B_JAKUPJISI_MASTER, SEQ = PROD_NO + "1"),
// listed in this order for 10.0.0.21:
//   J5  20261209001 P10 M1 completed yesterday, due 12-10   -> light red
//   J4  20261210001 P10 M1 completed today on its due day   -> green
//   J1  20261211001 P10 M1 not started, due 12-15           -> white
//   J2  20261211002 P20 M3 running, due yesterday, night    -> light red
//   J11 20261211005 P10 M1 not started, due yesterday       -> light red
//   J3  20261212001 P20 M3 not started, no shift            -> white
//   J9  20261212002 P10 M1 not started, no due date         -> white
// and not listed: J6 completed 12-10, J7 on M2 (another address), J8
// ordered 0, J10 on M5 (no address).

#include "gridtouch.h"
#include "plantrows.h"

#include "general/generallistscreen.h"
#include "ui/touchbutton.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTest>

namespace generalfixture {

inline const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
inline const QString kAddress = QStringLiteral("10.0.0.21");

inline QStringList equipmentRows()
{
    QStringList s;
    const char *machines[][4] = {
        {"M1", "사출기 1호기", "P10", "10.0.0.21"}, {"M2", "사출기 2호기", "P10", "10.0.0.99"},
        {"M3", "도장 라인 1", "P20", "10.0.0.21"},  {"M4", "조립 라인 1", "P30", "10.0.0.99"},
        {"M5", "조립 라인 2", "P30", ""},           {"M6", "조립 라인 3", "P30", "10.0.0.99"},
    };
    for (const auto &m : machines) {
        s << QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code, ipaddress) "
                            "VALUES ('%1', '%2', '%3', '%4')")
                 .arg(QString::fromUtf8(m[0]), QString::fromUtf8(m[1]), QString::fromUtf8(m[2]),
                      QString::fromUtf8(m[3]));
        s << QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) "
                            "VALUES ('%1', '%2', 'PA')")
                 .arg(QString::fromUtf8(m[0]), QString::fromUtf8(m[2]));
    }
    // A second product on M1: the pair is listed once.
    s << QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) "
                        "VALUES ('M1', 'P10', 'PB')");
    return s;
}

inline QStringList masters()
{
    return vel::test::plant::masterRows({"PA", "PB"}, {"P10", "P20", "P30"}, {"E01", "E02"}) + equipmentRows();
}

// A step: SEQ_SUB, SEQ, Jakup_Sun, product, process, machine, Jisi_Date,
// ORDER_QTY, qty (NULL when empty), Wan_Yn (NULL when empty), workers,
// worker, END_YN, end_date (NULL when empty).
inline QString step(const QString &seqSub, const QString &seq, int sun, const QString &product, const QString &process,
                    const QString &machine, const QString &jisiDate, double orderQty, const QString &qty,
                    const QString &wanYn, int workers, const QString &worker, const QString &endYn,
                    const QString &endDate = QString())
{
    const auto orNull = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : "'" + v + "'"; };
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, "
                          "equipment_code, Jisi_Date, ORDER_QTY, qty, Wan_Yn, EMPLOYEE_Su, employee_No, END_YN, "
                          "end_date) VALUES ('%1', '%2', %3, '%4', '%5', '%6', '%7', %8, %9, %10, %11, '%12', '%13', "
                          "%14)")
        .arg(seqSub, seq)
        .arg(sun)
        .arg(product, process, machine, jisiDate)
        .arg(orderQty)
        .arg(qty.isEmpty() ? QStringLiteral("NULL") : qty, orNull(wanYn))
        .arg(workers)
        .arg(worker, endYn, orNull(endDate));
}

inline QString workOrder(const QString &seq, const QString &endYn)
{
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, Model_Code, PRODUCT_NAME, unit_code, "
                          "Last_No, end_yn) VALUES ('%1', 'PA', 'HV300', '프론트 범퍼 브라켓 LH', 'EA', 4, '%2')")
        .arg(seq, endYn);
}

inline QStringList stepPlant()
{
    using namespace vel::test::plant;
    QStringList s = masters();
    s << workOrder("W1", "1") << workOrder("W2", "2") << workOrder("W3", "1") << workOrder("W4", "1")
      << workOrder("W5", "1") << workOrder("W6", "2");
    const QString today = QStringLiteral("2026-12-12");
    const QString yesterday = QStringLiteral("2026-12-11");
    s << step("W1-1", "W1", 1, "PA", "P10", "M1", today, 100, "", "", 2, "E01", "1")
      << step("W1-2", "W1", 2, "PA", "P20", "M3", today, 100, "0", "", 1, "E02", "1")
      << step("W1-3", "W1", 3, "PA", "P30", "M4", today, 100, "0", "완", 1, "E01", "1")
      << step("W2-1", "W2", 1, "PB", "P10", "M2", yesterday, 50, "20", "", 1, "E01", "2")
      << step("W2-2", "W2", 2, "PB", "P20", "M3", yesterday, 50, "50", "", 1, "E02", "3", today)
      << step("W2-3", "W2", 3, "PB", "P30", "M4", yesterday, 50, "50.5", "완", 1, "E01", "3", yesterday)
      << step("W3-1", "W3", 1, "PA", "P10", "M2", today, 30, "0", "", 1, "E01", "1")
      << step("W3-2", "W3", 2, "PA", "P30", "M4", today, 0, "0", "", 1, "E01", "1")
      << step("W4-09", "W4", 9, "PA", "P20", "M3", today, 10, "0", "", 1, "E01", "1")
      << step("W4-10", "W4", 10, "PA", "P30", "M4", today, 10, "0", "", 1, "E01", "1")
      << step("W5-1", "W5", 1, "PB", "P10", "M1", today, 40, "0", "완", 3, "E02", "1")
      << step("W6-1", "W6", 1, "PA", "P30", "M5", today, 10, "0", "", 1, "E01", "2");
    s << row(Record{.prodNo = "W2",
                    .seq = "W2-1",
                    .opSeq = "20261211001",
                    .opSeqSub = "20261211001001",
                    .processCode = "P10",
                    .sdate = "2026-12-11"});
    // A customer-edition order, listed on the home screen only.
    s << row(customerLine("MA", "PO-A", "JO-0001", 120))
      << row(Order{.seq = "WO-A", .manageNo = "MA", .jisiDate = "2026-12-10", .orderQty = 100, .qty = 0, .endYn = "1"})
      << row(Step{.seqSub = "WO-A-01",
                  .seq = "WO-A",
                  .jakupSun = 1,
                  .process = "P30",
                  .progress = 10,
                  .qty = 0,
                  .workers = 1,
                  .employeeNo = "E01",
                  .endYn = "1"});
    return s;
}

// The steps the unfiltered list shows, in order.
inline QStringList listedSteps()
{
    return {"W1-1", "W1-2", "W1-3", "W2-1", "W2-2", "W3-1", "W4-09", "W4-10", "W5-1", "W6-1"};
}

// A job: PROD_NO (SEQ = PROD_NO + "1"), shift, process, machine, product,
// Jisi_Date, Nabgi_Date, order_qty, QTY, Bad_Qty, end_yn, end_date; empty
// texts are NULL.
inline QString job(const QString &prodNo, const QString &shift, const QString &process, const QString &machine,
                   const QString &product, const QString &jisiDate, const QString &due, double orderQty, double qty,
                   double bad, const QString &endYn, const QString &endDate = QString())
{
    const auto orNull = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : "'" + v + "'"; };
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, juya_gubun, process_code, equipment_code, "
                          "product_code, Jisi_Date, Nabgi_Date, EMPLOYEE_Su, EMPLOYEE_No, order_qty, QTY, Bad_Qty, "
                          "end_yn, end_date) VALUES ('%1', '%2', %3, '%4', '%5', '%6', %7, %8, 2, 'E01', %9, %10, %11, "
                          "'%12', %13)")
        .arg(prodNo + "1", prodNo, orNull(shift), process, machine, product, orNull(jisiDate), orNull(due))
        .arg(orderQty)
        .arg(qty)
        .arg(bad)
        .arg(endYn, orNull(endDate));
}

inline QStringList jobPlant()
{
    using namespace vel::test::plant;
    QStringList s = masters();
    s << job("20261209001", "1", "P10", "M1", "PB", "2026-12-09", "2026-12-10", 10, 10, 0, "3", "2026-12-11")
      << job("20261210001", "1", "P10", "M1", "PA", "2026-12-10", "2026-12-12", 10, 10, 0, "3", "2026-12-12")
      << job("20261211001", "1", "P10", "M1", "PA", "2026-12-11", "2026-12-15", 100, 0, 0, "1")
      << job("20261211002", "0", "P20", "M3", "PB", "2026-12-11", "2026-12-11", 50, 20, 1.5, "2")
      << job("20261211005", "1", "P10", "M1", "PA", "2026-12-11", "2026-12-11", 10, 0, 0, "1")
      << job("20261212001", "", "P20", "M3", "PA", "2026-12-12", "2026-12-20", 30, 0, 0, "1")
      << job("20261212002", "1", "P10", "M1", "PB", "2026-12-12", "", 20, 0, 0, "1")
      << job("20261208001", "1", "P10", "M1", "PA", "2026-12-08", "2026-12-09", 10, 10, 0, "3", "2026-12-10")
      << job("20261211003", "1", "P10", "M2", "PA", "2026-12-11", "2026-12-15", 10, 0, 0, "1")
      << job("20261211004", "1", "P10", "M1", "PA", "2026-12-11", "2026-12-15", 0, 0, 0, "1")
      << job("20261211006", "1", "P30", "M5", "PA", "2026-12-11", "2026-12-15", 10, 0, 0, "1");
    s << row(Record{.prodNo = "20261211002",
                    .seq = "202612110021",
                    .opSeq = "20261211003",
                    .opSeqSub = "20261211003001",
                    .processCode = "P20",
                    .sdate = "2026-12-11"});
    return s;
}

// The jobs (지시순번) the unfiltered list shows for 10.0.0.21, in order.
inline QStringList listedJobs()
{
    return {"202612090011", "202612100011", "202612110011", "202612110021",
            "202612110051", "202612120011", "202612120021"};
}

} // namespace generalfixture

// ---- on the screens -------------------------------------------------------------

namespace generalfixture {

using vel::general::GeneralListScreen;
using vel::ui::TouchButton;

// The captions (or tags) of the buttons shown, in order.
inline QStringList shownButtons(const QList<TouchButton *> &buttons, bool tags = false)
{
    QStringList out;
    for (TouchButton *b : buttons)
        if (!b->isHidden())
            out << (tags ? b->tag() : b->caption());
    return out;
}

// The captions of the buttons shown selected (orange).
inline QStringList orangeButtons(const QList<TouchButton *> &buttons)
{
    QStringList out;
    for (TouchButton *b : buttons)
        if (!b->isHidden() && b->backColor() == GeneralListScreen::selectedColor())
            out << b->caption();
    return out;
}

// Every button, shown or not, that is neither orange nor near-white, or
// hidden and not near-white: a colour the screen never gives.
inline QStringList strayColours(const QList<TouchButton *> &buttons)
{
    QStringList out;
    for (TouchButton *b : buttons) {
        const QColor c = b->backColor();
        if (c != GeneralListScreen::plainColor() && (b->isHidden() || c != GeneralListScreen::selectedColor()))
            out << b->objectName();
    }
    return out;
}

// A real click on the shown button captioned `caption`; false when none is.
inline bool pressButton(const QList<TouchButton *> &buttons, const QString &caption)
{
    for (TouchButton *b : buttons)
        if (!b->isHidden() && b->caption() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

// Touches the row whose `colId` shows `text` (on its 품명 cell, shown on
// both screens); true when it became the active row.
inline bool touchRow(GeneralListScreen *s, const QString &colId, const QString &text)
{
    const int r = vel::test::rowWith(s->ss, colId, text);
    if (r < 1)
        return false;
    vel::test::touch(s->ss, r, s->ss->colFromId(QStringLiteral("품명")));
    return s->ss->activeRow() == r;
}

} // namespace generalfixture
