#pragma once
// The process route sheet of a production record, without widgets: the
// checks, the staged row in S_DATAREPORT1 and its removal. routesheet.h
// paints the page and shows it.
//
// S_DATAREPORT1 lives in the plant database and every terminal stages its
// sheets there, so a terminal touches only its own row, the one with
// idx 1 and its record number:
//   - the row is written in ONE batch: a stale row of the same record (left
//     by a crash mid-print) removed, the first sheet inserted, the second
//     sheet's half filled in;
//   - the page is painted from the row read back from the table;
//   - after painting, and on every error once the row may exist, the row is
//     deleted again. No statement ever empties the whole table.
// The shared record set is closed on every path.

#include "reportprinting.h"

#include "db/dbhelpers.h"

#include <QString>
#include <QStringList>

namespace vel::reports {

inline constexpr const char *kRouteSheetFormName = "frm_S_Report_Sangsan";

// One sheet of the page, as S_DATAREPORT1 holds it.
struct RouteSheetHalf {
    QString processName;  // Process_name
    QString carName;      // Car_Name: "{car} - CAR"
    QString qty;          // Qty
    QString paletteEa;    // Palette_ea
    QString jakupDate;    // Jakup_Date: "{yyyy}년 {mm}월 {dd}일 "
    QString productCode;  // Product_code
    QString pumbun;       // Pumbun
    QString productName;  // Product_name
    QString lotNo;        // Lot_no
    QString barCode;      // BarCode: "*{record}*"
    QString employeeName; // employee_name
    QString bigo;         // Bigo
    QString opSeqSub;     // op_seq_sub
};

// One row of S_DATAREPORT1: two sheets side by side.
struct RouteSheetPage {
    QString carName3; // Car_Name3: the car alone
    RouteSheetHalf first;
    RouteSheetHalf second;
};

// The end date "yyyy-MM-dd" as the sheet writes it, "2026년 12월 05일 "
// (with the trailing blank); an empty date stays empty, one that cannot be
// read is kept as it stands.
QString routeSheetDate(const QString &endDate);

// The values both halves get from a results row and the record's lot.
RouteSheetHalf routeSheetHalf(const RouteSheetInput &row, const QString &lotNo);

// ---- the statements --------------------------------------------------------

QString sqlRouteSheetPaletteEa(const QString &productCode);
QString sqlRouteSheetFinished(const QString &recordNo);
QString sqlRouteSheetLot(const QString &recordNo);
QString sqlRouteSheetInsert(const RouteSheetHalf &first, const QString &carName3);
QString sqlRouteSheetUpdate(const RouteSheetHalf &second);
QString sqlRouteSheetRead(const QString &recordNo);
QString sqlRouteSheetDelete(const QString &recordNo);

// ---- plan and run ----------------------------------------------------------

enum class RouteSheetOutcome {
    NotFinished, // "생산이 완료된 품번이 아닙니다. 확인후 다시 출력하세요."
    NoLot,       // "LOT NO가 없습니다."
    ReadFailed,  // a check's query failed (reported by the error handler)
    SaveFailed,  // "저장실패": the batch, the read-back or the removal failed
    Staged,      // the row is in the table and `page` holds it
};

struct RouteSheetPlan {
    bool ready = false; // false: `outcome` and `message` are the result
    RouteSheetOutcome outcome = RouteSheetOutcome::ReadFailed;
    QString message; // the "오류" box to show, when not ready
    QString recordNo;
    QStringList statements; // the batch, in order of execution
};

// Runs the checks (record finished, lot present) and builds the batch.
RouteSheetPlan planRouteSheet(const RouteSheetInput &row, ConRef con = gCon,
                              const QString &location = QString::fromLatin1(kRouteSheetFormName));

struct RouteSheetStaged {
    RouteSheetOutcome outcome = RouteSheetOutcome::SaveFailed;
    QString message; // "저장실패" unless staged
    RouteSheetPage page;
    bool staged() const { return outcome == RouteSheetOutcome::Staged; }
};

// Runs a ready plan's batch and reads the row back. When the row cannot be
// read back it is removed again before returning.
RouteSheetStaged runRouteSheet(const RouteSheetPlan &plan, ConRef con = gCon,
                               const QString &location = QString::fromLatin1(kRouteSheetFormName));

// Deletes the record's staged row (idx 1) and nothing else.
bool clearRouteSheet(const QString &recordNo, ConRef con = gCon,
                     const QString &location = QString::fromLatin1(kRouteSheetFormName));

inline QString saveFailedMessage() { return QStringLiteral("저장실패"); }

} // namespace vel::reports
