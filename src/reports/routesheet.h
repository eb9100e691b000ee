#pragma once
// The process route sheet's page: two sheets side by side on an A4
// landscape page, each a bordered table of the record's values with the
// record number as a Code 39 symbol. One painter serves the print preview
// (printed on the default printer from there) and PDF output.
//
// printRouteSheet (reportprinting.h) stages the row (routesheetplan.h),
// hands the page read back from it to the output, and removes the row.

#include "routesheetplan.h"

#include <QPageLayout>
#include <QRectF>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace vel::reports {

// A4 landscape, 10 mm margins.
QPageLayout routeSheetPageLayout();

// One sheet into `area` (device units; the device's resolution gives the
// millimetres of the bars).
void paintRouteSheet(QPainter &painter, const QRectF &area, const RouteSheetHalf &sheet);

// The page on `device` (already laid out with routeSheetPageLayout()): the
// first sheet on the left half, the second on the right.
void paintRouteSheetPage(QPagedPaintDevice &device, const RouteSheetPage &page);

// Where a staged page goes. The default shows a modal print preview over
// `parent` with the default printer; tests write a PDF instead.
using RouteSheetOutput = std::function<void(const RouteSheetPage &page, QWidget *parent)>;
// An empty output restores the print preview.
void setRouteSheetOutput(RouteSheetOutput output);

} // namespace vel::reports
