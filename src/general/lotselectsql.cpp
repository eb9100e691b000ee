/*
 * Builds the lot dialog's SQL and runs its two ledger look-ups. The four sql functions assemble
 * statements with SqlText and pass every spliced value through q. olderLotWithStock feeds the
 * first date and idx that sqlLotFirstEntry returns into sqlOlderLot. lookUpScannedLot takes what
 * parseLotBarcode split and queries sqlLotBarcode, first with the lot part, then with the whole
 * text. Both look-ups run on the caller's connection and report under the caller's location.
 */
#include "lotselectsql.h"

#include "db/sqltext.h"

namespace vel::general {

using vel::db::SqlText;

namespace {

// Short name for gfSqlStr, used on every value placed between quotes in the statements below.
QString q(const QString &value) { return gfSqlStr(value); }

// Received minus issued of a lot group, as both ledger statements total it.
const QString kGroupStock =
    QStringLiteral("cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2)) - cast(Sum(IsNull(S_PS.culgo_su, 0)) as "
                   "Numeric(10,2))");

} // namespace

// The subquery totals each product's lots over ledger rows up to today. The join to
// M_MATERIAL_IPHA repeats a lot once per receipt, so DISTINCT is needed. LOT구분2 is ISNUMERIC of
// the third character, so a lot with a non-digit there (0) sorts before one with a digit (1) when
// the first two characters tie.
QString sqlLotSelectList(const QString &component, const QString &today)
{
    return SqlText{
        // DISTINCT: the receipt join gives a lot one row per receipt.
        QStringLiteral("SELECT DISTINCT"),
        QStringLiteral("     A.lot_no      AS [LOT NO],"),
        QStringLiteral("     Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0) As [재고],"),
        QStringLiteral("     B_MA.product_code as [제품코드],"),
        QStringLiteral("     LEFT(A.lot_no,2) as [LOT구분1],"),
        QStringLiteral("     ISNUMERIC(SUBSTRING(A.lot_no, 3, 1)) As [LOT구분2]"),
        QStringLiteral("FROM B_PRODUCT_MASTER B_MA"),
        QStringLiteral("JOIN B_CAR B_CAR ON B_CAR.car_code = B_MA.car_code"),
        QStringLiteral("left join   (Select S_PS.product_code As product_code,    --(입출고량"),
        QStringLiteral("           cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2))   As ipgo_su,"),
        QStringLiteral("            cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) As culgo_su,"),
        QStringLiteral("            lot_no                        As lot_no,"),
        QStringLiteral("            MAX(reg_date)  As reg_date"),
        QStringLiteral("        From S_PRODUCT_STORE S_PS"),
        QStringLiteral("        Where reg_date <= '") + q(today) + QStringLiteral("'"),
        QStringLiteral("        Group By S_PS.product_code, lot_no) A on A.product_code = B_MA.product_code"),
        QStringLiteral("left join M_MATERIAL_IPHA m_mi on m_mi.product_code = B_MA.product_code and m_mi.lot_no = "
                       "a.lot_no        "),
        QStringLiteral("Where 1 = 1 And use_yn = 1"),
        QStringLiteral("AND B_MA.product_code = '") + q(component) + QStringLiteral("'"),
        QStringLiteral("AND A.reg_date <= '") + q(today) + QStringLiteral("' AND A.lot_no IS NOT NULL"),
        // A lot number of empty text is no lot to take (nor does the
        // allocation take one).
        QStringLiteral("AND A.lot_no <> ''"),
        QStringLiteral("AND (Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)) > 0"),
        QString(),
        QStringLiteral("Order By [LOT구분1],[LOT구분2]"),
    };
}

// Without GROUP BY the aggregates always give one row. A lot with no ledger rows yields NULL in
// both columns, which olderLotWithStock reads as empty text.
QString sqlLotFirstEntry(const QString &component, const QString &lot)
{
    return SqlText{
        QStringLiteral("SELECT  MIN(reg_date) as [LOT생성날짜],"),
        QStringLiteral("        MIN(IDX) As IDX"),
        QStringLiteral("From S_PRODUCT_STORE"),
        QStringLiteral("where product_code = '") + q(component) + QStringLiteral("' and lot_no = '") + q(lot)
            + QStringLiteral("'"),
    };
}

// TOP 1 with the ORDER BY picks the oldest qualifying lot by first date, then by first idx. The
// lot passed in never qualifies itself, because its MIN(idx) is not below its own first idx.
QString sqlOlderLot(const QString &component, const QString &jobDate, const QString &firstDate, const QString &firstIdx)
{
    return SqlText{
        QStringLiteral("SELECT  TOP 1 lot_no As lot_no"),
        QStringLiteral("From S_PRODUCT_STORE S_PS"),
        QStringLiteral("Where reg_date <= '") + q(jobDate) + QStringLiteral("' and product_code = '") + q(component)
            + QStringLiteral("'"),
        QStringLiteral("Group By S_PS.product_code, lot_no"),
        // Every condition applies to every group: a group without a lot
        // number never answers, so it cannot hide an older lot with stock.
        QStringLiteral("Having ") + kGroupStock + QStringLiteral(" > 0"),
        QStringLiteral("AND ISNULL(lot_no,'') <> ''"),
        QStringLiteral("AND MIN(reg_date) <= '") + q(firstDate) + QStringLiteral("' and MIN(idx) < '") + q(firstIdx)
            + QStringLiteral("'"),
        QStringLiteral("ORDER BY MIN(reg_date), MIN(idx)"),
    };
}

// The inner joins to B_CAR and B_ABC mean a product without both gives no row. The column order
// (received, code, lot_no, issued) is what lookUpScannedLot reads as row[0], row[2] and row[3]. A
// negative stock is still returned here and is filtered by the caller.
QString sqlLotBarcode(const QString &product, const QString &lot, const QString &today)
{
    return SqlText{
        QStringLiteral("        Select"),
        QStringLiteral("    Isnull(a.ipgo_su,0)  as [입고수량],"),
        QStringLiteral("    B_PM.product_code As [자재코드],"),
        QStringLiteral("    a.lot_no                As lot_no,"),
        QStringLiteral("    Isnull(a.culgo_su,0) as [출고수량]"),
        QStringLiteral("From B_PRODUCT_MASTER B_PM"),
        QStringLiteral("Join B_CAR B_C On B_PM.car_code = B_C.car_code"),
        QStringLiteral("Join B_ABC B_ABC On B_ABC.abc = B_PM.abc  --And B_ABC.abc_gubun = '자재'"),
        QStringLiteral("left join   (Select S_PS.product_code As product_code,    --(입출고량"),
        QStringLiteral("            Sum(isnull(S_PS.ipgo_su,0))   As ipgo_su,"),
        QStringLiteral("            Sum(isnull(S_PS.culgo_su, 0)) As culgo_su,"),
        QStringLiteral("            lot_no                        As lot_no"),
        QStringLiteral("        From S_PRODUCT_STORE S_PS"),
        QStringLiteral("        Where reg_date <= '") + q(today) + QStringLiteral("'"),
        QStringLiteral("        Group By S_PS.product_code, lot_no) A on A.product_code = B_PM.product_code"),
        QStringLiteral("where A.product_code = '") + q(product) + QStringLiteral("'"),
        QStringLiteral("  and A.lot_no = '") + q(lot) + QStringLiteral("'"),
        QStringLiteral("  and ((Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)  = 0 and  a.lot_no is  null ) or  "
                       "Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)  <> 0 )"),
        QStringLiteral("order by a.lot_no"),
    };
}

// Example: "*AB/7/P1*\r" gives text "AB/7/P1", lot "AB/7" and product "P1". A trailing slash, as
// in "AB/", gives lot "AB" and an empty product.
LotBarcode parseLotBarcode(const QString &scanned)
{
    QString text = scanned;
    text.remove(QLatin1Char('*')).remove(QChar(13));
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {text, QString(), text};
    return {text.left(slash), text.mid(slash + 1), text};
}

// An empty answer, whether from no older lot or from a failed query, becomes "0", which callers
// treat as no question to ask.
QString olderLotWithStock(const QString &component, const QString &lot, const QString &jobDate, ConRef con,
                          const QString &location)
{
    const RowValues first = gfGetRow(sqlLotFirstEntry(component, lot), con, location);
    const QString answer =
        gfGetValue(sqlOlderLot(component, jobDate, first[0].toString(), first[1].toString()), con, location).toString();
    return answer.isEmpty() ? QStringLiteral("0") : answer;
}

std::optional<ScannedLot> lookUpScannedLot(const LotBarcode &code, const QString &component, const QString &today,
                                           ConRef con, const QString &location, bool *refused)
{
    *refused = false;
    // Once set, this stops both the second try and the refusal, so a negative receipt ends the
    // look-up without any message.
    bool negative = false;
    // Lot `lot` of the component, when the ledger holds it with stock.
    const auto find = [&](const QString &lot) -> std::optional<ScannedLot> {
        if (lot.trimmed().isEmpty())
            return std::nullopt;
        const RowValues row = gfGetRow(sqlLotBarcode(component, lot, today), con, location);
        // A result with fewer than four columns (no row, or a failed read) or a NULL lot_no counts
        // as not found.
        if (row.size() < 4 || row[2].isNull())
            return std::nullopt;
        const double received = row[0].toDouble();
        if (received < 0) {
            negative = true;
            return std::nullopt;
        }
        // Stock is received minus issued in double. For example, 5 received and 5 issued gives 0,
        // which is treated as not found.
        const double stock = received - row[3].toDouble();
        if (stock <= 0)
            return std::nullopt;
        return ScannedLot{row[2].toString(), stock};
    };
    // "<lot>/<product>" of this component, else the whole text as a plain lot
    // number (a plain lot may itself hold "/").
    std::optional<ScannedLot> lot;
    // The product part must equal the component exactly. For example, "L1/P2" scanned on a P1 row
    // skips this try and tests "L1/P2" as a plain lot.
    if (!code.product.isEmpty() && code.product == component)
        lot = find(code.lot);
    if (!lot && !negative)
        lot = find(code.text);
    // A refusal happens only when both tries found nothing and no negative receipt was seen.
    if (!lot && !negative)
        *refused = true;
    return lot;
}

} // namespace vel::general
