#pragma once
// What the results list prints for the record of its active row: a box
// label on the serial label printer, and the process route sheet. Both
// show their own messages over `parent` and write nothing when they refuse.

#include <QString>

class QWidget;

namespace vel::reports {

enum class PackSize { Small, Large };

// The results row's values a box label needs.
struct BoxLabelInput {
    QString printCount;   // "소출력수" (small) or "대출력수" (large), as typed
    QString packQuantity; // "소포장수량" or "대포장수량"
    QString recordNo;     // the production record number
    QString productCode;  // "product_code"
};

// Checks the count, reads the record's lot and the product master, and sends
// the label to [TERMINAL] LABELPORT. True when every byte was written.
bool printBoxLabel(PackSize size, const BoxLabelInput &row, QWidget *parent);

// The results row's values a route sheet needs.
struct RouteSheetInput {
    QString recordNo;     // the production record number
    QString productCode;  // "product_code"
    QString processName;  // "공정명"
    QString carName;      // "차종명"
    QString goodQty;      // "양품수량"
    QString endDate;      // "종료날짜", "yyyy-MM-dd" or empty
    QString pumbun;       // "품번"
    QString productName;  // "품명"
    QString employeeName; // "성명"
};

// Checks that the record is finished and has a lot, stages the sheet's row,
// shows the preview (print on demand) and removes the staged row again.
// True when the preview was shown.
bool printRouteSheet(const RouteSheetInput &row, QWidget *parent);

} // namespace vel::reports
