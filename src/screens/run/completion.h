#pragma once
// Completion of a work order: when the last step of an order is finished,
// the order header is closed and the finished goods are posted, booked into
// the work-in-process ledger and out of it again, into the finished-product
// ledger, and as a finished-product receipt.
//
// The ledgers keep a running balance (JEGO_SU) per row. A movement dated
// {today} first shifts the balance of every later-dated row of the product
// by its quantity, then goes in with the balance at {today} plus or minus the
// quantity, so the balances of later rows stay right.
//
// Widget-free: the job end (jobend.h) queues these statements in the same
// transaction as the job end itself.

#include <QList>
#include <QString>

namespace vel::screens::run {

// What the completion posts. Every text goes into the statements through
// gfSqlStr; `quantity` is already a plain number (vel::numberText).
struct CompletionValues {
    QString product;  // product code of the step (lblProduct_code)
    QString order;    // work-order number (lbl_jakupjisi_num)
    QString record;   // production record number (lblOp_seq_sub)
    QString quantity; // the order's requested quantity, as a plain number
    QString today;    // "yyyy-mm-dd", terminal date
    QString time;     // "hhmmss", terminal time (receipt's last change)
    QString user;     // gUserID
    // The lot the product's movements and the receipt carry (the general
    // edition's output lot; the completion of an order posts lot "0").
    QString lot = QStringLiteral("0");
};

// The nine statements, in the order they must run:
//   1 production record lot number     6 work in process, removal
//   2 work-order header finished       7 finished-product receipt
//   3 work in process, later rows up   8 finished products, later rows up
//   4 work in process, addition        9 finished products, addition
//   5 work in process, later rows down
inline constexpr int kCompletionStatements = 9;

// Each returns one statement (db/sqltext.h: every line preceded by a line
// feed).
QString sqlCompletionLot(const CompletionValues &v);    // 1
QString sqlCompletionHeader(const CompletionValues &v); // 2
QString sqlWipShiftUp(const CompletionValues &v);       // 3
QString sqlWipAddition(const CompletionValues &v);      // 4
QString sqlWipShiftDown(const CompletionValues &v);     // 5
QString sqlWipRemoval(const CompletionValues &v);       // 6
QString sqlProductReceipt(const CompletionValues &v);   // 7
QString sqlProductShiftUp(const CompletionValues &v);   // 8
QString sqlProductAddition(const CompletionValues &v);  // 9

// A component of a record taken out of work in process under its own lot
// (the general edition's job end): `product` is the component, `quantity`
// the quantity taken (a whole number, never negative, so "- {quantity}"
// cannot become a comment mark) and `lot` the component's lot.
QString sqlWipConsumedShift(const CompletionValues &v); // later rows down
QString sqlWipConsumption(const CompletionValues &v);   // the '재공품소모' row

// Appends the nine statements to gSqlArr by the statement array protocol:
// each goes into the last (empty) element and the array grows by one, so
// the caller drops the trailing empty element before running the batch.
void lsAddCompletion(const CompletionValues &v);

// The rows each of the nine statements must touch, for gfExecuteBatchRows:
// exactly one for the record, the header and the three new ledger rows and
// the receipt (an insert that finds no product row would lose a posting);
// any number for the shifts of later-dated rows (-1).
QList<int> completionExpectedRows();

} // namespace vel::screens::run
