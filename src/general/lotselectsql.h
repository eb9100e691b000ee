#pragma once
// Lot selection of one component row of the general-edition run screen
// (frm_S_lot_select), without widgets: the component's lots with stock, the
// first-in-first-out check of a chosen lot, and the lot a scanned barcode
// names.
//
//  - The list offers every lot of the component with stock above 0 and
//    ledger rows dated today or earlier, each lot once (a lot received in
//    several M_MATERIAL_IPHA rows would otherwise repeat), ordered by its
//    first two characters, then lots whose third character is not a digit
//    before those where it is.
//  - A chosen lot L is "younger" than a lot K of the same component when K
//    has stock, a lot number, and its first ledger row lies no later than
//    L's first date and before L's first row. The oldest such K (first date,
//    then first row) is named in the question; none: no question.
//  - A barcode reads "*<lot>/<product>*": the product follows the LAST "/",
//    so a lot number with "/" in it (the job end's output lots) survives.

#include "db/dbhelpers.h"

#include <QString>

#include <optional>

namespace vel::general {

inline constexpr const char *kLotSelectFormName = "frm_S_lot_select";

// The lots of `component` with stock on `today` ("yyyy-mm-dd"): LOT NO, 재고,
// 제품코드, LOT구분1, LOT구분2.
QString sqlLotSelectList(const QString &component, const QString &today);

// The first date (LOT생성날짜) and first idx (IDX) of lot `lot` of `component`.
QString sqlLotFirstEntry(const QString &component, const QString &lot);

// The oldest other lot of `component` with stock, ledger rows up to
// `jobDate`, first dated no later than `firstDate` and first entered before
// `firstIdx` (one row: lot_no, or none).
QString sqlOlderLot(const QString &component, const QString &jobDate, const QString &firstDate,
                    const QString &firstIdx);

// Lot `lot` of `product` as the ledger holds it on `today`: 입고수량, 자재코드,
// lot_no, 출고수량; no row when the product has no such lot or it has no
// stock.
QString sqlLotBarcode(const QString &product, const QString &lot, const QString &today);

// A scanned text split into lot and product: every "*" and carriage return
// removed, the product after the last "/", the lot before it. Without "/"
// the whole text is the lot and the product is empty.
struct LotBarcode {
    QString lot;
    QString product;
};
LotBarcode parseLotBarcode(const QString &scanned);

// The lot the operator should take before `lot` of `component`, for a job
// dated `jobDate`; "0" when there is none (also when the queries fail: the
// error handler has then logged it under `location`).
QString olderLotWithStock(const QString &component, const QString &lot, const QString &jobDate, ConRef con,
                          const QString &location);

// What a scanned lot gives the run screen's row.
struct ScannedLot {
    QString lot;
    double stock = 0; // received - issued
};
// The lot of `code` when it names a lot of `component` that the ledger holds
// with stock on `today`; nothing when the product part is another product,
// the lot is unknown or has no stock, or its received quantity is negative.
// `refused` tells the caller to say "해당제품의 LOT가 아닙니다..".
std::optional<ScannedLot> lookUpScannedLot(const LotBarcode &code, const QString &component, const QString &today,
                                           ConRef con, const QString &location, bool *refused);

} // namespace vel::general
