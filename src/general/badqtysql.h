#pragma once
// Bad quantities of a production record by defect kind (frm_S_badqty),
// without widgets: the list of the process's defect kinds with what the
// record holds, and the save.
//
// One save writes, all in ONE transaction:
//   - a kind with a quantity: its row updated, then inserted unless the
//     record has a row of that kind (INSERT ... SELECT ... WHERE NOT EXISTS,
//     the existing rows of that record and kind locked), so two terminals
//     saving the same record never leave two rows of one kind: the later
//     save's quantity stands;
//   - a kind at 0: its row deleted (none there: nothing happens);
//   - the record's bad quantity set to the sum of its rows in P_BADQTY, as
//     the table holds them at that moment, not as this terminal counted
//     them; it must touch exactly the one record.
// The total is then read back for the run screen's "불량 수량".

#include "db/dbhelpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vel::general {

inline constexpr const char *kBadQtyFormName = "frm_S_badqty";

// The largest quantity one kind takes.
inline constexpr qint64 kMaxBadQty = 999999999;

// Every defect kind of process `process` (B_PROCESSBAD1) in name order, with
// the quantity and remark record `record` holds for it (0 and empty when
// none) and the idx of its row; `record`, `process` and `product` are
// repeated on every row.
QString sqlBadQtyList(const QString &record, const QString &process, const QString &product);

// A quantity cell's value as a whole number (halves to even; empty text is
// 0); nothing when it is no number or lies outside 0..kMaxBadQty.
std::optional<qint64> badQuantityOf(const QString &value);

// One defect kind as the dialog holds it at save time.
struct BadQtyRow {
    QString record;  // 생산실적순번
    QString process; // 공정코드
    QString product; // 제품코드
    QString code;    // 부적합코드
    qint64 qty = 0;  // already checked
    QString remark;  // 비고
    QString name;    // 부적합명: how a notice names the row
};

// What the save writes besides the rows.
struct BadQtyContext {
    QString record;    // the record the dialog was opened for
    QString equipment; // the record's machine
    QString user;      // gUserID
    QDateTime now;
};

QString sqlBadQtyInsert(const BadQtyRow &row, const BadQtyContext &c);
QString sqlBadQtyUpdate(const BadQtyRow &row, const BadQtyContext &c);
QString sqlBadQtyDelete(const BadQtyRow &row);
// The record's Bad_Qty as the sum of its P_BADQTY rows.
QString sqlBadQtyTotal(const QString &record);
// The record's Bad_Qty (0 when NULL).
QString sqlBadQtyReadTotal(const QString &record);

struct BadQtyPlan {
    // A quantity or remark too large for its column ("{부적합명} 비고: 200자를
    // 넘을 수 없습니다."): the notice; nothing is run.
    QString refusal;
    QString record;          // the record whose total is written and read back
    QStringList statements;  // the batch, in order of execution
    QList<int> expectedRows; // rows each statement must touch (-1: any)
};

// The batch of one save: the rows' statements in list order, the total last;
// or the refusal of the first row whose quantity or remark its column cannot
// hold.
BadQtyPlan planBadQtySave(const QList<BadQtyRow> &rows, const BadQtyContext &c);

// Runs the batch in one transaction on `con`; the record's total as read
// back after the commit, or nothing when the batch failed (nothing written;
// the error handler has logged it under `location`) or the plan was refused
// (nothing sent).
std::optional<double> runBadQtySave(const BadQtyPlan &plan, ConRef con, const QString &location);

} // namespace vel::general
