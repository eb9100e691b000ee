#include "completion.h"

#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "grid/cellformat.h"

namespace vel::screens::run {

namespace {

void begin() { gSql.clear(); }

void add(const QString &line)
{
    gSql += QChar(10);
    gSql += line;
}

QString q(const QString &value) { return gfSqlStr(value); }

// The first eleven characters of the record number: the whole number of a
// record ("yyyymmdd" and a three-digit serial).
QString record11(const CompletionValues &v) { return q(v.record.left(11)); }

// Which side of a ledger row a movement fills.
enum class Side { In, Out };

// One ledger row at {today}: the balance at {today} (the row with the highest
// idx on the latest date not after {today}) plus or minus the quantity. The
// right join with the product master gives one row also when the product
// has no ledger row yet; the balance is then the quantity.
void ledgerInsert(const CompletionValues &v, const QString &table, Side side, const QString &kind,
                  const QString &lotLine, const QChar sign)
{
    const QString today = q(v.today);
    begin();
    add(QStringLiteral("  INSERT INTO  ") + table);
    add(QStringLiteral("("));
    if (side == Side::In) {
        add(QStringLiteral("    IPGO_NO,"));
        add(QStringLiteral("    IPGO_NO_SUB,"));
        add(QStringLiteral("    PRODUCT_CODE,"));
        add(QStringLiteral("    IPGO_SU,"));
    } else {
        add(QStringLiteral("    culgo_no,"));
        add(QStringLiteral("    culgo_no_sub,"));
        add(QStringLiteral("    PRODUCT_CODE,"));
        add(QStringLiteral("    culgo_su,"));
    }
    add(QStringLiteral("    CULGO_TYPE,"));
    add(QStringLiteral("    lot_no,"));
    add(QStringLiteral("    JEGO_SU,"));
    add(QStringLiteral("    REG_DATE,"));
    add(QStringLiteral("    last_date,"));
    add(QStringLiteral("    last_time,"));
    add(QStringLiteral("    user_id"));
    add(QStringLiteral("    )"));
    add(QStringLiteral(" SELECT "));
    add(QStringLiteral(" '") + record11(v) + QStringLiteral("',"));
    add(QStringLiteral(" '") + q(v.record) + QStringLiteral("',"));
    add(QStringLiteral(" '") + q(v.product) + QStringLiteral("',"));
    add(QStringLiteral("  ") + v.quantity + QStringLiteral(","));
    add(QStringLiteral(" '") + kind + QStringLiteral("',"));
    add(lotLine);
    add(QStringLiteral("     isnull(C.jego_su ") + sign + v.quantity + QStringLiteral(", ") + v.quantity
        + QStringLiteral("), "));
    add(QStringLiteral("    '") + today + QStringLiteral("',"));
    add(QStringLiteral("    substring(convert(varchar, getdate(), 121),1,10),"));
    add(QStringLiteral("    replace(convert(varchar, getdate(), 108),':',''),"));
    add(QStringLiteral("    '") + q(v.user) + QStringLiteral("'"));
    add(QStringLiteral("From (  Select PRODUCT_CODE,"));
    add(QStringLiteral("   Max(reg_date) As reg_date"));
    add(QStringLiteral(" From ") + table);
    add(QStringLiteral("  Where reg_date <='") + today + QStringLiteral("'"));
    add(QStringLiteral(" Group by PRODUCT_CODE) A"));
    add(QStringLiteral(" Join ( Select PRODUCT_CODE,reg_date,"));
    add(QStringLiteral("  Max(idx) As idx"));
    add(QStringLiteral("  From ") + table);
    add(QStringLiteral("  Where reg_date <= '") + today + QStringLiteral("'"));
    add(QStringLiteral("  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = "
                       "B.reg_date"));
    add(QStringLiteral("Join ") + table + QStringLiteral(" C On B.idx = C.idx"));
    add(QStringLiteral("RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE"));
    add(QStringLiteral(" WHERE AA.PRODUCT_CODE = '") + q(v.product) + QStringLiteral("'"));
}

// Every later-dated row of the product moves by the quantity.
void shiftLater(const CompletionValues &v, const QString &table, const QChar sign)
{
    begin();
    add(QStringLiteral(" Update ") + table);
    add(QStringLiteral(" Set Jego_Su = Jego_Su ") + sign + QStringLiteral(" ") + v.quantity);
    add(QStringLiteral(" WHERE product_code = '") + q(v.product) + QStringLiteral("' And reg_date > '") + q(v.today)
        + QStringLiteral("'"));
}

const QString kWip = QStringLiteral("S_PRODUCT_STORE");
const QString kProducts = QStringLiteral("P_PRODUCT_STORE");

} // namespace

QString quantityText(double value) { return vel::grid::plainNumber(value); }

void sqlCompletionLot(const CompletionValues &v)
{
    begin();
    add(QStringLiteral("UPDATE P_SM"));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    lot_no ='0'"));
    add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    add(QStringLiteral("WHERE"));
    add(QStringLiteral("    P_SM.Op_seq_sub='") + q(v.record) + QStringLiteral("'"));
}

void sqlCompletionHeader(const CompletionValues &v)
{
    begin();
    add(QStringLiteral("UPDATE B_JM "));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    qty = '") + v.quantity + QStringLiteral("',"));
    add(QStringLiteral("    end_date = '") + q(v.today) + QStringLiteral("',"));
    add(QStringLiteral("    end_yn = '3'"));
    add(QStringLiteral("FROM B_JAKUPJISI_MASTER B_JM"));
    add(QStringLiteral("Where B_JM.Seq = '") + q(v.order) + QStringLiteral("'"));
}

void sqlWipShiftUp(const CompletionValues &v) { shiftLater(v, kWip, QLatin1Char('+')); }

void sqlWipAddition(const CompletionValues &v)
{
    ledgerInsert(v, kWip, Side::In, QStringLiteral("재공품추가"), QStringLiteral(" '0',"), QLatin1Char('+'));
}

void sqlWipShiftDown(const CompletionValues &v) { shiftLater(v, kWip, QLatin1Char('-')); }

void sqlWipRemoval(const CompletionValues &v)
{
    ledgerInsert(v, kWip, Side::Out, QStringLiteral("제품투입"), QStringLiteral("    '0',"), QLatin1Char('-'));
}

void sqlProductReceipt(const CompletionValues &v)
{
    begin();
    add(QStringLiteral("Insert into P_PRODUCT_IPGO"));
    add(QStringLiteral("    (ipgo_no,"));
    add(QStringLiteral("    ipgo_no_sub,"));
    add(QStringLiteral("    ipgo_date,"));
    add(QStringLiteral("    product_code,"));
    add(QStringLiteral("    lot_no,"));
    add(QStringLiteral("    operation_no_sub,"));
    add(QStringLiteral("    ipgo_su,"));
    add(QStringLiteral("    palette_su,"));
    add(QStringLiteral("    ipgo_price,"));
    add(QStringLiteral("    ipgo_price_sum,"));
    add(QStringLiteral("    bigo,"));
    add(QStringLiteral("    employee_no,"));
    add(QStringLiteral("    last_date,"));
    add(QStringLiteral("    last_time,"));
    add(QStringLiteral("    user_id)"));
    add(QStringLiteral("Values"));
    add(QStringLiteral("    ('") + record11(v) + QStringLiteral("',"));
    add(QStringLiteral("    '") + q(v.record) + QStringLiteral("',"));
    add(QStringLiteral("    '") + q(v.today) + QStringLiteral("',"));
    add(QStringLiteral("    '") + q(v.product) + QStringLiteral("',"));
    add(QStringLiteral("    '0',"));
    add(QStringLiteral("    '") + q(v.record) + QStringLiteral("',"));
    add(QStringLiteral("     ") + v.quantity + QStringLiteral(","));
    add(QStringLiteral("     0,"));
    add(QStringLiteral("     0,"));
    add(QStringLiteral("     0,"));
    add(QStringLiteral("    '',"));
    add(QStringLiteral("    '") + q(v.user) + QStringLiteral("',"));
    add(QStringLiteral("    '") + q(v.today) + QStringLiteral("',"));
    add(QStringLiteral("    '") + q(v.time) + QStringLiteral("',"));
    add(QStringLiteral("    '") + q(v.user) + QStringLiteral("')"));
}

void sqlProductShiftUp(const CompletionValues &v) { shiftLater(v, kProducts, QLatin1Char('+')); }

void sqlProductAddition(const CompletionValues &v)
{
    ledgerInsert(v, kProducts, Side::In, QStringLiteral("제품입고"), QStringLiteral("    '0',"), QLatin1Char('+'));
}

void lsAddCompletion(const CompletionValues &v)
{
    using Builder = void (*)(const CompletionValues &);
    static const Builder builders[kCompletionStatements] = {
        sqlCompletionLot,  sqlCompletionHeader, sqlWipShiftUp,     sqlWipAddition,     sqlWipShiftDown,
        sqlWipRemoval,     sqlProductReceipt,   sqlProductShiftUp, sqlProductAddition,
    };
    for (Builder build : builders) {
        build(v);
        gSqlArr.last() = gSql;
        gSqlArr.append(QString());
        gSql.clear();
    }
}

QList<int> completionExpectedRows() { return {1, 1, -1, 1, -1, 1, 1, -1, 1}; }

} // namespace vel::screens::run
