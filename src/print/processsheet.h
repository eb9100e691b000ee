#pragma once
// The process sheet ("공정이동표") that travels with an ended job's output:
// eight values laid out as a bordered two-column table on an A5 landscape
// page, the title across the top, the lot and product as a Code 39 symbol.
// No widgets: the same painter serves the print preview and PDF output.

#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace vel::print {

struct ProcessSheet {
    QString title;       // "공정이동표(공정명 :" + process name + ")"
    QString productName; // 품명
    QString carCode;     // 차종
    QString quantity;    // 수량: the good quantity + "EA"
    QString worker;      // 작업자
    QString date;        // 일자 "yyyy-MM-dd"
    QString barcode;     // 바코드: "*" + lot + "/" + product + "*"
    QString lotNo;       // LOT NO
};

// The title for a process name.
QString processSheetTitle(const QString &processName);
// The barcode text a scanner reads back as lot and product.
QString processSheetBarcode(const QString &lotNo, const QString &productCode);

// A5 landscape, 10 mm margins.
QPageLayout processSheetPageLayout();

// Paints the sheet into `area` (device units of the painter's device, whose
// resolution gives the millimetres of the bars). The barcode row draws bars
// when the text between its "*" is Code 39 data, else the text alone.
void paintProcessSheet(QPainter &painter, const QRectF &area, const ProcessSheet &sheet);

// One page on `device` (a QPrinter or QPdfWriter already laid out with
// processSheetPageLayout()), the sheet filling its printable area.
void paintProcessSheetPage(QPagedPaintDevice &device, const ProcessSheet &sheet);

} // namespace vel::print
