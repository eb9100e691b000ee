/*
 * Prepares the route sheet's row in S_DATAREPORT1, stages it and reads it back as a page.
 * planRouteSheet runs three reads (pack size, finished quantity, lot number) and then builds three
 * statements: delete, insert, update. runRouteSheet executes them as one batch and reads the row
 * back into two sheets, and clearRouteSheet deletes it by record number. A staged row is keyed by
 * idx 1 together with the record number, so every statement repeats both. The lot read goes
 * through the shared recordset gRs, which is closed on every path after it.
 */
#include "routesheetplan.h"

#include "db/sqltext.h"

#include <QDate>

namespace vel::reports {

using vel::db::SqlText;

namespace {

QString q(const QString &value) { return gfSqlStr(value); }

// "    ,'{value}'"
QString valueLine(const QString &value) { return QStringLiteral("    ,'") + q(value) + QStringLiteral("'"); }

// "    {prefix}{column} = '{value}'"
QString setLine(const char *prefix, const char *column, const QString &value)
{
    return QStringLiteral("    ") + QLatin1String(prefix) + QLatin1String(column) + QStringLiteral(" = '") + q(value)
        + QStringLiteral("'");
}

void closeShared()
{
    // Closes gRs only when it exists and is open, so every path may call it.
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
}

// Sets only the outcome and the message; every other member keeps RouteSheetPlan's defaults.
RouteSheetPlan refused(RouteSheetOutcome outcome, const QString &message = QString())
{
    RouteSheetPlan p;
    p.outcome = outcome;
    p.message = message;
    return p;
}

QString text(const RowValues &row, int i)
{
    // SQL null reads as empty text. The index is not checked here, since runRouteSheet checks the
    // row length first.
    const QVariant v = row[i];
    return vel::db::isSqlNull(v) ? QString() : v.toString();
}

// The columns sqlRouteSheetRead gives, in its order.
RouteSheetHalf halfFrom(const RowValues &row, int first)
{
    RouteSheetHalf h;
    QString *fields[] = {&h.processName,  &h.carName, &h.qty,         &h.paletteEa, &h.jakupDate,
                         &h.productCode,  &h.pumbun,  &h.productName, &h.lotNo,     &h.barCode,
                         &h.employeeName, &h.bigo,    &h.opSeqSub};
    // `first` advances once per field, so the 13 fields take 13 consecutive columns in
    // sqlRouteSheetRead's order. Reordering either list swaps values on the sheet.
    for (QString *f : fields)
        *f = text(row, first++);
    return h;
}

// Must equal the number of fields in halfFrom and the number of columns per half in
// sqlRouteSheetRead.
constexpr int kHalfColumns = 13;

} // namespace

QString routeSheetDate(const QString &endDate)
{
    if (endDate.trimmed().isEmpty())
        return QString();
    // Only the first ten characters are parsed, so a time after the date is ignored. Text that is
    // not a date comes back as given, untrimmed.
    const QDate d = QDate::fromString(endDate.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return endDate;
    // Gives "yyyy년 MM월 dd일 ", with a trailing space.
    return d.toString(QStringLiteral("yyyy")) + QStringLiteral("년 ") + d.toString(QStringLiteral("MM"))
        + QStringLiteral("월 ") + d.toString(QStringLiteral("dd")) + QStringLiteral("일 ");
}

RouteSheetHalf routeSheetHalf(const RouteSheetInput &row, const QString &lotNo)
{
    RouteSheetHalf h;
    h.processName = row.processName;
    // The sheet shows the car name with " - CAR" appended; the insert's Car_Name3 takes
    // row.carName without it.
    h.carName = row.carName + QStringLiteral(" - CAR");
    // Both sheets carry the good quantity; there is no remark to print.
    h.qty = row.goodQty;
    h.paletteEa = row.goodQty;
    h.jakupDate = routeSheetDate(row.endDate);
    h.productCode = row.productCode;
    h.pumbun = row.pumbun;
    h.productName = row.productName;
    h.lotNo = lotNo;
    // The asterisks are Code 39's start and stop characters around the record number.
    h.barCode = QLatin1Char('*') + row.recordNo + QLatin1Char('*');
    h.employeeName = row.employeeName;
    h.opSeqSub = row.recordNo;
    return h;
}

QString sqlRouteSheetPaletteEa(const QString &productCode)
{
    return SqlText{QStringLiteral("SELECT B_PM.palette_ea"), QStringLiteral("FROM B_PRODUCT_MASTER B_PM"),
                   QStringLiteral("Where B_PM.product_code = '") + q(productCode) + QStringLiteral("'")};
}

QString sqlRouteSheetFinished(const QString &recordNo)
{
    return SqlText{QStringLiteral("select  p_sm.Qty"), QStringLiteral("from p_sangsan_master p_sm"),
                   QStringLiteral("where p_sm.op_seq_sub = '") + q(recordNo) + QStringLiteral("'")};
}

QString sqlRouteSheetLot(const QString &recordNo)
{
    return SqlText{QStringLiteral("select  p_sm.lot_no"), QStringLiteral("from p_sangsan_master p_sm"),
                   QStringLiteral("where p_sm.op_seq_sub = '") + q(recordNo) + QStringLiteral("'")};
}

QString sqlRouteSheetInsert(const RouteSheetHalf &h, const QString &carName3)
{
    SqlText s;
    s.add({QStringLiteral("INSERT into S_DATAREPORT1"),
           QStringLiteral("("),
           QStringLiteral("    idx"),
           QStringLiteral("    ,Process_name"),
           QStringLiteral("    ,Car_Name"),
           QStringLiteral("    ,Car_Name3"),
           QStringLiteral("    ,Qty"),
           QStringLiteral("    ,Palette_ea"),
           QStringLiteral("    ,Jakup_Date"),
           QStringLiteral("    ,Product_code"),
           QStringLiteral("    ,Pumbun"),
           QStringLiteral("    ,Product_name"),
           QStringLiteral("    ,Lot_no"),
           QStringLiteral("    ,BarCode"),
           QStringLiteral("    ,employee_name"),
           QStringLiteral("    ,Bigo"),
           QStringLiteral("    ,op_seq_sub"),
           QStringLiteral(")"),
           QStringLiteral("Values"),
           QStringLiteral("("),
           QStringLiteral("    '1'")});
    // The values follow the column list's order after idx; '1' plus these 14 values fill the 15
    // columns. A new value needs its column at the same place in the list above.
    for (const QString &v : {h.processName, h.carName, carName3, h.qty, h.paletteEa, h.jakupDate, h.productCode,
                             h.pumbun, h.productName, h.lotNo, h.barCode, h.employeeName, h.bigo, h.opSeqSub})
        s.add(valueLine(v));
    s.add(QStringLiteral(" )"));
    return s;
}

QString sqlRouteSheetUpdate(const RouteSheetHalf &h)
{
    SqlText s;
    s.add({QStringLiteral("UPDATE S_DATAREPORT1"), QStringLiteral("SET")});
    // Only the first SET line has no leading comma. These lines fill the second sheet's "2"
    // columns in the row the insert made.
    s.add(setLine("", "Process_name2", h.processName));
    s.add(setLine(",", "Car_Name2", h.carName));
    s.add(setLine(",", "Qty2", h.qty));
    s.add(setLine(",", "Palette_ea2", h.paletteEa));
    s.add(setLine(",", "Jakup_Date2", h.jakupDate));
    s.add(setLine(",", "Product_code2", h.productCode));
    s.add(setLine(",", "Pumbun2", h.pumbun));
    s.add(setLine(",", "Product_name2", h.productName));
    s.add(setLine(",", "Lot_no2", h.lotNo));
    s.add(setLine(",", "BarCode2", h.barCode));
    s.add(setLine(",", "employee_name2", h.employeeName));
    s.add(setLine(",", "Bigo2", h.bigo));
    s.add(setLine(",", "op_seq_sub2", h.opSeqSub));
    s.add(QStringLiteral("    where idx = '1'"));
    // Only this record's row: other terminals stage theirs under idx 1 too.
    s.add(QStringLiteral("    and op_seq_sub = '") + q(h.opSeqSub) + QStringLiteral("'"));
    return s;
}

QString sqlRouteSheetRead(const QString &recordNo)
{
    SqlText s;
    s.add(QStringLiteral("SELECT Car_Name3,"));
    s.add(QStringLiteral("    Process_name, Car_Name, Qty, Palette_ea, Jakup_Date, Product_code, Pumbun,"));
    s.add(QStringLiteral("    Product_name, Lot_no, BarCode, employee_name, Bigo, op_seq_sub,"));
    s.add(QStringLiteral("    Process_name2, Car_Name2, Qty2, Palette_ea2, Jakup_Date2, Product_code2, Pumbun2,"));
    s.add(QStringLiteral("    Product_name2, Lot_no2, BarCode2, employee_name2, Bigo2, op_seq_sub2"));
    s.add(QStringLiteral("FROM S_DATAREPORT1"));
    // Column 0 is Car_Name3, then come the first sheet's 13 columns, then the second sheet's 13.
    s.add(QStringLiteral("WHERE idx = 1 AND op_seq_sub = '") + q(recordNo) + QStringLiteral("'"));
    return s;
}

QString sqlRouteSheetDelete(const QString &recordNo)
{
    return SqlText{QStringLiteral("DELETE S_DATAREPORT1 WHERE idx = '1' AND op_seq_sub = '") + q(recordNo)
                   + QStringLiteral("'")};
}

RouteSheetPlan planRouteSheet(const RouteSheetInput &row, ConRef con, const QString &location)
{
    // The product's pack size is looked up but the sheet prints the good
    // quantity in its place.
    if (!gfGetValue(sqlRouteSheetPaletteEa(row.productCode), con, location).isValid())
        return refused(RouteSheetOutcome::ReadFailed);

    // An invalid variant counts as a failed read. Empty text means the record has no finished
    // quantity yet.
    const QVariant qty = gfGetValue(sqlRouteSheetFinished(row.recordNo), con, location);
    if (!qty.isValid())
        return refused(RouteSheetOutcome::ReadFailed);
    if (qty.toString().isEmpty())
        return refused(RouteSheetOutcome::NotFinished,
                       QStringLiteral("생산이 완료된 품번이 아닙니다. 확인후 다시 출력하세요."));

    QString lot;
    // gfExists leaves its result in gRs. A miss with gRs absent or closed is a read failure, while
    // a miss with gRs open goes on with an empty lot.
    const bool found = gfExists(sqlRouteSheetLot(row.recordNo), con, false, location);
    if (!found && (!gRs || gRs->State() != vel::db::Recordset::adStateOpen)) {
        closeShared();
        return refused(RouteSheetOutcome::ReadFailed);
    }
    if (found) {
        const QVariant v = gRs->value(0);
        // A row found but holding a null or invalid lot refuses the print with NoLot.
        if (vel::db::isSqlNull(v) || !v.isValid()) {
            closeShared();
            return refused(RouteSheetOutcome::NoLot, QStringLiteral("LOT NO가 없습니다."));
        }
        lot = v.toString();
    }
    closeShared();

    RouteSheetPlan plan;
    plan.ready = true;
    plan.outcome = RouteSheetOutcome::Staged;
    plan.recordNo = row.recordNo;
    const RouteSheetHalf half = routeSheetHalf(row, lot);
    // The delete first removes any row left over for the same record, so the insert never makes a
    // second one. The update then copies the same half into the "2" columns, so both sheets show
    // identical values.
    plan.statements << sqlRouteSheetDelete(row.recordNo) << sqlRouteSheetInsert(half, row.carName)
                    << sqlRouteSheetUpdate(half);
    return plan;
}

RouteSheetStaged runRouteSheet(const RouteSheetPlan &plan, ConRef con, const QString &location)
{
    RouteSheetStaged r;
    // Set first and cleared only on success, so every early return reports the save failure.
    r.message = saveFailedMessage();
    if (!plan.ready || !gfExecuteBatch(plan.statements, con, location))
        return r;
    const RowValues row = gfGetRow(sqlRouteSheetRead(plan.recordNo), con, location);
    // Fewer than 27 columns (1 + 2 × 13) means no staged row was read back. The row is deleted and
    // the failure is reported.
    if (row.size() < 1 + 2 * kHalfColumns) {
        clearRouteSheet(plan.recordNo, con, location);
        return r;
    }
    r.page.carName3 = text(row, 0);
    r.page.first = halfFrom(row, 1);
    r.page.second = halfFrom(row, 1 + kHalfColumns);
    r.outcome = RouteSheetOutcome::Staged;
    r.message.clear();
    return r;
}

bool clearRouteSheet(const QString &recordNo, ConRef con, const QString &location)
{
    // Deletes only this record's row under idx 1; rows staged for other records stay.
    return gfExecute(sqlRouteSheetDelete(recordNo), con, location);
}

} // namespace vel::reports
