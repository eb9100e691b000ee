#pragma once
// Lot selection of one component row of the general-edition run screen
// (frm_S_lot_select), without widgets: the component's lots with stock, the
// first-in-first-out check of a chosen lot, and the lot a scanned barcode
// names.
//
//  - The list offers every lot of the component with stock above 0, a lot
//    number (neither NULL nor empty text: the allocation never takes such a
//    lot either) and ledger rows dated today or earlier, each lot once (a lot
//    received in several M_MATERIAL_IPHA rows would otherwise repeat),
//    ordered by its first two characters, then lots whose third character
//    is not a digit before those where it is.
//  - A chosen lot L is "younger" than a lot K of the same component when K
//    has stock, a lot number, and its first ledger row lies no later than
//    L's first date and before L's first row. The oldest such K (first date,
//    then first row) is named in the question; none: no question.
//  - A barcode reads "*<lot>/<product>*": the product follows the LAST "/",
//    so a lot number with "/" in it (the job end's output lots) survives.
//    A scanner may also send the lot number alone ("<lot>", with or without
//    "*"): when the text does not name a lot of the row's component as
//    "<lot>/<product>", the whole text is taken as a lot number of that
//    component.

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
    QString text; // the scan without "*" and carriage returns: a plain lot number
};
LotBarcode parseLotBarcode(const QString &scanned);

// The lot the operator should take before `lot` of `component`, for a job
// dated `jobDate`; "0" when there is none (also when the queries fail: the
// error handler has then logged it under `location`).
QString olderLotWithStock(const QString &component, const QString &lot, const QString &jobDate, ConRef con,
                          const QString &location);

// What a scanned lot gives the run screen's row.
struct ScannedLot {
    QString lot;      // as the ledger spells it
    double stock = 0; // received - issued
};
// The lot of `code` when it names a lot of `component` that the ledger holds
// with stock above 0 on `today`: first as "<lot>/<product>" with the product
// part equal to `component`, else the whole text as a plain lot number of
// `component`. Nothing when neither names such a lot (another product's
// lot, an unknown, empty or used-up lot: `refused` then tells the caller to
// say "해당제품의 LOT가 아닙니다.."), or when the lot found has a negative
// received quantity (no message).
std::optional<ScannedLot> lookUpScannedLot(const LotBarcode &code, const QString &component, const QString &today,
                                           ConRef con, const QString &location, bool *refused);

} // namespace vel::general
