/*
 * Builds the rows a work-order screen test loads, along with the pinned clock value and the order
 * numbers the list is expected to show. statements() appends master rows, sales lines, work
 * orders, steps and records in that sequence, so steps and records come after the orders they
 * name. Each order's manageNo is the first field of one sales line, and each step's seq names its
 * order. kNow and listedOrders() are read beside statements(), so changing a date or a quantity
 * here can change which orders listedOrders() must name.
 */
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

#include "plantrows.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace workorderfixture {

// The pinned "now" the screen is judged against. The dates in statements() are set around its day:
// WO-B's order and step end on that day, WO-C ends the day before, and every record carries the
// day before, so the day itself has no records.
inline const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));

// Returns the rows in append order. Fields an Order or Step leaves out keep the struct's defaults,
// which is how WO-F gets no jisiDate, WO-H no orderQty and WO-I-01 no endYn.
inline QStringList statements()
{
    using namespace vel::test::plant;
    // One entry for the first list, the three process codes P10, P20 and P30, and the single
    // employee E01. Every Step below uses one of these processes and E01 as its employeeNo, so a
    // step with another process or worker needs its code added here.
    QStringList s = masterRows({"PA"}, {"P10", "P20", "P30"}, {"E01"});
    // Sales lines.
    s << row(customerLine("MA", "PO-A", "JO-0001", 120)) << row(customerLine("MB", "PO-B", "JO-0002", 100))
      << row(customerLine("MC", "PO-C", "JO-0003", 100)) << row(customerLine("MD", "PO-D", "JO-0004", 100))
      << row(customerLine("ME", "PO-E", "JO-0005", 100)) << row(customerLine("MF", "PO-F", "JO-1234", 80))
      << row(customerLine("MG", "PO-G", "JO-5123", 60)) << row(customerLine("MH", "PO-H", "JO-0006", 0))
      << row(customerLine("MI", "PO-I", "JO-0007", 40));
    // Work orders.
    s << row(Order{.seq = "WO-A",
                   .manageNo = "MA",
                   .jisiDate = "2026-12-10",
                   .orderQty = 100,
                   .qty = 0,
                   .bigo = "긴급",
                   .endYn = "1"})
      << row(Order{.seq = "WO-B",
                   .manageNo = "MB",
                   .jisiDate = "2026-12-08",
                   .orderQty = 100,
                   .qty = 50,
                   .bigo = "",
                   .endYn = "3",
                   .endDate = "2026-12-12"})
      << row(Order{.seq = "WO-C",
                   .manageNo = "MC",
                   .jisiDate = "2026-12-08",
                   .orderQty = 100,
                   .qty = 50,
                   .bigo = "",
                   .endYn = "3",
                   .endDate = "2026-12-11"})
      << row(Order{.seq = "WO-D",
                   .manageNo = "MD",
                   .jisiDate = "2026-12-09",
                   .orderQty = 0,
                   .qty = 0,
                   .bigo = "",
                   .endYn = "1"})
      << row(Order{.seq = "WO-E",
                   .manageNo = "ME",
                   .jisiDate = "2026-12-09",
                   .orderQty = 100,
                   .qty = 100,
                   .bigo = "",
                   .endYn = "2"})
      << row(Order{.seq = "WO-F", .manageNo = "MF", .orderQty = 80, .qty = 0, .bigo = "", .endYn = "1"})
      << row(Order{.seq = "WO-G",
                   .manageNo = "MG",
                   .jisiDate = "2026-12-09",
                   .orderQty = 60,
                   .qty = 10,
                   .bigo = "",
                   .endYn = "2"})
      << row(Order{.seq = "WO-H", .manageNo = "MH", .jisiDate = "2026-12-09", .qty = 0, .bigo = "", .endYn = "1"})
      << row(Order{.seq = "WO-I",
                   .manageNo = "MI",
                   .jisiDate = "2026-12-11",
                   .orderQty = 40,
                   .qty = 0,
                   .bigo = "",
                   .endYn = "1"});
    // Steps.
    s << row(Step{.seqSub = "WO-A-01",
                  .seq = "WO-A",
                  .jakupSun = 1,
                  .process = "P10",
                  .wanDate = "2026-12-15",
                  .progress = 100,
                  .qty = 100,
                  .workers = 2,
                  .employeeNo = "E01",
                  .endYn = "3",
                  .endDate = "2026-12-11"})
      << row(Step{.seqSub = "WO-A-02",
                  .seq = "WO-A",
                  .jakupSun = 2,
                  .process = "P20",
                  .wanDate = "2026-12-15",
                  .progress = 100,
                  .qty = 40,
                  .workers = 2,
                  .employeeNo = "E01",
                  .endYn = "2"})
      << row(Step{.seqSub = "WO-A-03",
                  .seq = "WO-A",
                  .jakupSun = 3,
                  .process = "P30",
                  .wanDate = "2026-12-15",
                  .progress = 12.5,
                  .qty = 0,
                  .workers = 3,
                  .employeeNo = "E01",
                  .endYn = "1"})
      << row(Step{.seqSub = "WO-B-01",
                  .seq = "WO-B",
                  .jakupSun = 1,
                  .process = "P10",
                  .wanDate = "2026-12-12",
                  .progress = 100,
                  .qty = 50,
                  .workers = 1,
                  .employeeNo = "E01",
                  .endYn = "3",
                  .endDate = "2026-12-12"})
      << row(Step{.seqSub = "WO-F-01",
                  .seq = "WO-F",
                  .jakupSun = 1,
                  .process = "P10",
                  .wanDate = "2026-12-20",
                  .progress = 80,
                  .qty = 0,
                  .workers = 1,
                  .employeeNo = "E01",
                  .endYn = "1"})
      << row(Step{.seqSub = "WO-F-02",
                  .seq = "WO-F",
                  .jakupSun = 2,
                  .process = "P30",
                  .wanDate = "2026-12-20",
                  .progress = 80,
                  .qty = 0,
                  .workers = 2,
                  .employeeNo = "E01",
                  .endYn = "1"})
      << row(Step{.seqSub = "WO-G-01",
                  .seq = "WO-G",
                  .jakupSun = 1,
                  .process = "P10",
                  .wanDate = "2026-12-20",
                  .progress = 60,
                  .qty = 10,
                  .workers = 1,
                  .employeeNo = "E01",
                  .endYn = "1"})
      << row(Step{.seqSub = "WO-I-01",
                  .seq = "WO-I",
                  .jakupSun = 1,
                  .process = "P10",
                  .wanDate = "2026-12-20",
                  .progress = 40,
                  .qty = 0,
                  .workers = 1,
                  .employeeNo = "E01"});
    // Yesterday's records.
    const auto record = [](const QString &order, const QString &step, const QString &number) {
        // Each record copies the order number into both prodNo and seq and carries the same sdate,
        // the day before kNow. The opSeq passed in is that date's digits followed by a three-digit
        // counter, e.g. 20261211003 for the third record.
        return row(Record{.prodNo = order, .seq = order, .seqSub = step, .opSeq = number, .sdate = "2026-12-11"});
    };
    // WO-C has no Step row, so its record names step WO-C-01 only by text; WO-G-01 has a record
    // although its endYn is "1"; WO-A-02 has two. Appending in counter order keeps 20261211004 as
    // the last record.
    s << record("WO-C", "WO-C-01", "20261211001") << record("WO-G", "WO-G-01", "20261211002")
      << record("WO-A", "WO-A-02", "20261211003") << record("WO-A", "WO-A-02", "20261211004");
    // The list is built anew on each call, so callers each get their own copy.
    return s;
}

// The orders the list shows, in order.
inline QStringList listedOrders() { return {"WO-A", "WO-B", "WO-F", "WO-G", "WO-I"}; }

} // namespace workorderfixture
