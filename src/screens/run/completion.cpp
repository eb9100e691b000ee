/*
 * Builds, as SQL text, the statements that complete a work order, plus the two statements that
 * consume a component from work in process. Each builder takes one CompletionValues. The ledger
 * movements share two helpers: ledgerInsert (a new row carrying the balance at today plus or minus
 * the quantity) and shiftLater (moves every later-dated row's balance). lsAddCompletion queues the
 * nine completion statements in the fixed order whose expected row counts completionExpectedRows
 * gives entry by entry. Text values are quoted through q(); quantity is spliced in as it stands.
 */
#include "completion.h"

#include "db/sqltext.h"

namespace vel::screens::run {

using vel::db::SqlText;

namespace {

// Every text value goes through gfSqlStr here; quantity never does and is written unquoted.
QString q(const QString &value) { return gfSqlStr(value); }

// The first eleven characters of the record number: the whole number of a
// record ("yyyymmdd" and a three-digit serial).
QString record11(const CompletionValues &v) { return q(v.record.left(11)); }

// Which side of a ledger row a movement fills; a consumption is a removal
// written with the general edition's own column and line spellings.
enum class Side { In, Out, Consumed };

// One ledger row at {today}: the balance at {today} (the row with the highest
// idx on the latest date not after {today}) plus or minus the quantity. The
// right join with the product master gives one row also when the product
// has no ledger row yet; the balance is then the quantity.
QString ledgerInsert(const CompletionValues &v, const QString &table, Side side, const QString &kind,
                     const QString &lotLine, const QString &balanceLine)
{
    // Quoted once and used three times: as REG_DATE and as the date bound in both subqueries.
    const QString today = q(v.today);
    SqlText s;
    s.add(QStringLiteral("  INSERT INTO  ") + table);
    s.add(QStringLiteral("("));
    // Side only chooses the column spellings: In fills the IPGO columns, Consumed the upper-case
    // CULGO ones, Out the lower-case culgo ones. The rest of the column list is shared.
    if (side == Side::In) {
        s.add(QStringLiteral("    IPGO_NO,"));
        s.add(QStringLiteral("    IPGO_NO_SUB,"));
        s.add(QStringLiteral("    PRODUCT_CODE,"));
        s.add(QStringLiteral("    IPGO_SU,"));
    } else if (side == Side::Consumed) {
        s.add(QStringLiteral("    CULGO_NO,"));
        s.add(QStringLiteral("    CULGO_NO_SUB,"));
        s.add(QStringLiteral("    PRODUCT_CODE,"));
        s.add(QStringLiteral("    CULGO_SU,"));
    } else {
        s.add(QStringLiteral("    culgo_no,"));
        s.add(QStringLiteral("    culgo_no_sub,"));
        s.add(QStringLiteral("    PRODUCT_CODE,"));
        s.add(QStringLiteral("    culgo_su,"));
    }
    s.add(QStringLiteral("    CULGO_TYPE,"));
    s.add(QStringLiteral("    lot_no,"));
    s.add(QStringLiteral("    JEGO_SU,"));
    s.add(QStringLiteral("    REG_DATE,"));
    s.add(QStringLiteral("    last_date,"));
    s.add(QStringLiteral("    last_time,"));
    s.add(QStringLiteral("    user_id"));
    s.add(QStringLiteral("    )"));
    s.add(QStringLiteral(" SELECT "));
    // The movement number is the record's first eleven characters; the sub-number is the full
    // record number.
    s.add(QStringLiteral(" '") + record11(v) + QStringLiteral("',"));
    s.add(QStringLiteral(" '") + q(v.record) + QStringLiteral("',"));
    s.add(QStringLiteral(" '") + q(v.product) + QStringLiteral("',"));
    // The quantity goes in as a bare number, not as a quoted string.
    s.add(QStringLiteral("  ") + v.quantity + QStringLiteral(","));
    s.add(QStringLiteral(" '") + kind + QStringLiteral("',"));
    // The caller supplies lotLine and balanceLine as complete select-list items, each with its
    // trailing comma.
    s.add(lotLine);
    s.add(balanceLine);
    s.add(QStringLiteral("    '") + today + QStringLiteral("',"));
    // last_date and last_time come from the server clock, not the terminal. last_date is the first
    // ten characters of style 121 ("yyyy-mm-dd"). last_time is style 108 with the colons removed,
    // so 14:05:09 becomes 140509.
    s.add(QStringLiteral("    substring(convert(varchar, getdate(), 121),1,10),"));
    s.add(QStringLiteral("    replace(convert(varchar, getdate(), 108),':',''),"));
    s.add(QStringLiteral("    '") + q(v.user) + QStringLiteral("'"));
    // A picks each product's latest reg_date not after today. B picks the highest idx per product
    // and date. C is the row with that idx, and its jego_su is the balance. Example: rows on 05-01
    // (idx 7 and 8) and 05-03 (idx 9) with today 05-02: A gives 05-01, B gives idx 8.
    s.add(QStringLiteral("From (  Select PRODUCT_CODE,"));
    s.add(QStringLiteral("   Max(reg_date) As reg_date"));
    s.add(QStringLiteral(" From ") + table);
    s.add(QStringLiteral("  Where reg_date <='") + today + QStringLiteral("'"));
    s.add(QStringLiteral(" Group by PRODUCT_CODE) A"));
    s.add(QStringLiteral(" Join ( Select PRODUCT_CODE,reg_date,"));
    s.add(QStringLiteral("  Max(idx) As idx"));
    s.add(QStringLiteral("  From ") + table);
    // Both branches produce the same condition; they differ only in spacing.
    if (side == Side::Consumed)
        s.add(QStringLiteral("  Where reg_date <='") + today + QStringLiteral("'"));
    else
        s.add(QStringLiteral("  Where reg_date <= '") + today + QStringLiteral("'"));
    s.add(QStringLiteral("  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = "
                         "B.reg_date"));
    s.add(QStringLiteral("Join ") + table + QStringLiteral(" C On B.idx = C.idx"));
    // Both branches are the same right join; only the spelling of JOIN differs, and SQL keywords
    // ignore case.
    s.add(side == Side::Consumed
              ? QStringLiteral("RIGHT JOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE")
              : QStringLiteral("RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE"));
    // The right join keeps the product's master row when A, B and C find nothing. The insert
    // therefore yields one row whenever the product is in B_PRODUCT_MASTER, and none when it is
    // not.
    s.add(QStringLiteral(" WHERE AA.PRODUCT_CODE = '") + q(v.product) + QStringLiteral("'"));
    return s;
}

// The balance of a new row: the balance found plus or minus the quantity,
// or the quantity when the product has no row yet.
QString balanceLine(const CompletionValues &v, const QChar sign)
{
    // Example: quantity 50 with sign '-' and a found balance of 120 gives 70. With no ledger row,
    // C.jego_su is null and the result is 50, positive for either sign.
    return QStringLiteral("     isnull(C.jego_su ") + sign + v.quantity + QStringLiteral(", ") + v.quantity
        + QStringLiteral("), ");
}

// Every later-dated row of the product moves by the quantity.
QString shiftLater(const CompletionValues &v, const QString &table, const QChar sign,
                   const QString &beforeAnd = QStringLiteral(" "))
{
    SqlText s;
    s.add(QStringLiteral(" Update ") + table);
    // Only rows dated strictly after today move. Today's rows stay as they are, so ledgerInsert's
    // balance lookup at today reads them unchanged.
    s.add(QStringLiteral(" Set Jego_Su = Jego_Su ") + sign + QStringLiteral(" ") + v.quantity);
    s.add(QStringLiteral(" WHERE product_code = '") + q(v.product) + QStringLiteral("'") + beforeAnd
          + QStringLiteral("And reg_date > '") + q(v.today) + QStringLiteral("'"));
    return s;
}

// kWip is the work-in-process ledger; kProducts is the finished-product ledger.
const QString kWip = QStringLiteral("S_PRODUCT_STORE");
const QString kProducts = QStringLiteral("P_PRODUCT_STORE");

} // namespace

QString sqlCompletionLot(const CompletionValues &v)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE P_SM"));
    s.add(QStringLiteral("SET"));
    // Sets P_SANGSAN_MASTER's lot_no to '0' on the row whose Op_seq_sub equals the full record
    // number.
    s.add(QStringLiteral("    lot_no ='0'"));
    s.add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE"));
    s.add(QStringLiteral("    P_SM.Op_seq_sub='") + q(v.record) + QStringLiteral("'"));
    return s;
}

QString sqlCompletionHeader(const CompletionValues &v)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE B_JM "));
    s.add(QStringLiteral("SET"));
    // Writes qty (quoted here, unlike the ledger rows), end_date today and end_yn '3' on the order
    // matched by v.order.
    s.add(QStringLiteral("    qty = '") + v.quantity + QStringLiteral("',"));
    s.add(QStringLiteral("    end_date = '") + q(v.today) + QStringLiteral("',"));
    s.add(QStringLiteral("    end_yn = '3'"));
    s.add(QStringLiteral("FROM B_JAKUPJISI_MASTER B_JM"));
    s.add(QStringLiteral("Where B_JM.Seq = '") + q(v.order) + QStringLiteral("'"));
    return s;
}

// Statement 3. It touches only rows after today, so the balance that statement 4 reads at today is
// not affected by it.
QString sqlWipShiftUp(const CompletionValues &v) { return shiftLater(v, kWip, QLatin1Char('+')); }

QString sqlWipAddition(const CompletionValues &v)
{
    // Statement 4: an In row of kind '재공품추가', balance plus the quantity.
    return ledgerInsert(v, kWip, Side::In, QStringLiteral("재공품추가"),
                        QStringLiteral(" '") + q(v.lot) + QStringLiteral("',"), balanceLine(v, QLatin1Char('+')));
}

QString sqlWipShiftDown(const CompletionValues &v) { return shiftLater(v, kWip, QLatin1Char('-')); }

// Statement 6. It runs after statement 4 in the same batch, so its balance lookup at today can see
// the row statement 4 added.
QString sqlWipRemoval(const CompletionValues &v)
{
    return ledgerInsert(v, kWip, Side::Out, QStringLiteral("제품투입"),
                        QStringLiteral("    '") + q(v.lot) + QStringLiteral("',"), balanceLine(v, QLatin1Char('-')));
}

QString sqlProductReceipt(const CompletionValues &v)
{
    // A single VALUES row with no master lookup. palette_su and both prices are 0 and bigo is
    // empty. employee_no and user_id both carry the user. last_date and last_time come from the
    // terminal (v.today, v.time), unlike the ledger rows.
    SqlText s;
    s.add(QStringLiteral("Insert into P_PRODUCT_IPGO"));
    s.add(QStringLiteral("    (ipgo_no,"));
    s.add(QStringLiteral("    ipgo_no_sub,"));
    s.add(QStringLiteral("    ipgo_date,"));
    s.add(QStringLiteral("    product_code,"));
    s.add(QStringLiteral("    lot_no,"));
    s.add(QStringLiteral("    operation_no_sub,"));
    s.add(QStringLiteral("    ipgo_su,"));
    s.add(QStringLiteral("    palette_su,"));
    s.add(QStringLiteral("    ipgo_price,"));
    s.add(QStringLiteral("    ipgo_price_sum,"));
    s.add(QStringLiteral("    bigo,"));
    s.add(QStringLiteral("    employee_no,"));
    s.add(QStringLiteral("    last_date,"));
    s.add(QStringLiteral("    last_time,"));
    s.add(QStringLiteral("    user_id)"));
    s.add(QStringLiteral("Values"));
    s.add(QStringLiteral("    ('") + record11(v) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.record) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.today) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.product) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.lot) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.record) + QStringLiteral("',"));
    s.add(QStringLiteral("     ") + v.quantity + QStringLiteral(","));
    s.add(QStringLiteral("     0,"));
    s.add(QStringLiteral("     0,"));
    s.add(QStringLiteral("     0,"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '") + q(v.user) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.today) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.time) + QStringLiteral("',"));
    s.add(QStringLiteral("    '") + q(v.user) + QStringLiteral("')"));
    return s;
}

QString sqlProductShiftUp(const CompletionValues &v) { return shiftLater(v, kProducts, QLatin1Char('+')); }

QString sqlProductAddition(const CompletionValues &v)
{
    return ledgerInsert(v, kProducts, Side::In, QStringLiteral("제품입고"),
                        QStringLiteral("    '") + q(v.lot) + QStringLiteral("',"), balanceLine(v, QLatin1Char('+')));
}

QString sqlWipConsumedShift(const CompletionValues &v)
{
    // The same statement as sqlWipShiftDown, except for two blanks before "And".
    return shiftLater(v, kWip, QLatin1Char('-'), QStringLiteral("  "));
}

QString sqlWipConsumption(const CompletionValues &v)
{
    // With no ledger row the balance is the negated quantity: quantity 3 gives -3. With a found
    // balance of 10 it gives 7.
    return ledgerInsert(v, kWip, Side::Consumed, QStringLiteral("재공품소모"),
                        QStringLiteral(" '") + q(v.lot) + QStringLiteral("',"),
                        QStringLiteral("     isnull(C.jego_su-") + v.quantity + QStringLiteral(", - ") + v.quantity
                            + QStringLiteral("), "));
}

void lsAddCompletion(const CompletionValues &v)
{
    using Builder = QString (*)(const CompletionValues &);
    // The order here is the run order that completion.h lists, and it matches
    // completionExpectedRows position by position.
    static const Builder builders[kCompletionStatements] = {
        sqlCompletionLot, sqlCompletionHeader, sqlWipShiftUp,     sqlWipAddition,     sqlWipShiftDown,
        sqlWipRemoval,    sqlProductReceipt,   sqlProductShiftUp, sqlProductAddition,
    };
    // Each statement is built from the same values and queued in array order.
    for (Builder build : builders)
        vel::db::queueStatement(build(v));
}

// The three shifts (positions 3, 5 and 8) may touch any number of rows (-1); every other statement
// must touch exactly one.
QList<int> completionExpectedRows() { return {1, 1, -1, 1, -1, 1, 1, -1, 1}; }

} // namespace vel::screens::run
