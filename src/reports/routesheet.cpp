/*
 * Lays out and sends out the process route sheet. Layout constants split each sheet's height into
 * a title, eleven value rows and a barcode cell. paintRouteSheet draws one sheet, and
 * paintRouteSheetPage places two of them side by side with a cutting line. printRouteSheet runs
 * the whole job: it plans the statements, stages the row, and hands the page read back to the
 * current output, which is the preview unless setRouteSheetOutput gave another. It then deletes
 * the staged row. The hourglass shows only while the database is being worked and is turned off
 * before any message box.
 */
#include "routesheet.h"

#include "common/busycursor.h"
#include "common/messagebox.h"
#include "print/code39.h"
#include "print/sheetcells.h"
#include "ui/touchprintpreview.h"

#include <QFont>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace vel::reports {

namespace {

const QString kTitle = QStringLiteral("공정이동표");

// Heights as parts of a sheet: the title, each plain row, the barcode.
constexpr double kTitleWeight = 16;
constexpr double kRowWeight = 10;
constexpr double kBarcodeWeight = 30;
constexpr double kLabelColumn = 0.26; // of the width
constexpr double kGapMm = 10;         // between the two sheets
constexpr double kPaddingMm = 2.5;

// A function-local static, created on first use. While it holds an empty std::function,
// printRouteSheet falls back to showPreview.
RouteSheetOutput &output()
{
    static RouteSheetOutput o;
    return o;
}

void showPreview(const RouteSheetPage &page, QWidget *parent)
{
    // The printer gets the same page layout that paintRouteSheetPage expects. The lambda holds
    // `page` by reference, so the page must stay alive for as long as the preview paints.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(routeSheetPageLayout());
    printer.setDocName(kTitle);
    vel::ui::TouchPrintPreview::showPreview(
        &printer, [&page](QPrinter *p) { paintRouteSheetPage(*p, page); }, kTitle, parent);
}

void showError(const QString &message)
{
    // An empty message shows nothing. planRouteSheet refuses a failed read without a message, so a
    // read failure ends printing with no box at all.
    if (!message.isEmpty())
        gfMsgBox(message, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("오류"));
}

} // namespace

QPageLayout routeSheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void paintRouteSheet(QPainter &painter, const QRectF &area, const RouteSheetHalf &sheet)
{
    // Device dots per millimetre, so line widths and padding stay in millimetres whatever the
    // printer's resolution.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const struct {
        const char *label;
        const QString &value;
    } rows[] = {
        {"공정명", sheet.processName},
        {"차종", sheet.carName},
        {"품번", sheet.pumbun},
        {"품명", sheet.productName},
        {"제품코드", sheet.productCode},
        {"수량", sheet.qty},
        {"적재수량", sheet.paletteEa},
        {"작업일자", sheet.jakupDate},
        {"LOT NO", sheet.lotNo},
        {"작업자", sheet.employeeName},
        {"비고", sheet.bigo},
    };
    constexpr int kRows = int(sizeof(rows) / sizeof(rows[0]));
    // 16 + 11 × 10 + 30 = 156 parts. For an area 1560 dots high, one part is 10 dots: the title
    // gets 160, each row 100 and the barcode 300.
    const double unit = area.height() / (kTitleWeight + kRows * kRowWeight + kBarcodeWeight);
    const double labelRight = area.left() + area.width() * kLabelColumn;
    const double pad = kPaddingMm * dotsPerMm;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen line(Qt::black);
    line.setWidthF(0.3 * dotsPerMm);
    painter.setPen(line);

    const QRectF title(area.left(), area.top(), area.width(), kTitleWeight * unit);
    painter.setFont(vel::print::sheetFont(22, true));
    painter.drawText(title, Qt::AlignCenter, kTitle);
    painter.drawLine(title.bottomLeft(), title.bottomRight());

    double y = title.bottom();
    for (const auto &row : rows) {
        const double h = kRowWeight * unit;
        const QRectF label(area.left(), y, labelRight - area.left(), h);
        const QRectF value(labelRight, y, area.right() - labelRight, h);
        // The grey fill starts half a line width below the rule above it, so it leaves that rule
        // as drawn.
        painter.fillRect(label.adjusted(line.widthF() / 2, line.widthF() / 2, 0, 0), QColor(235, 235, 235));
        painter.setFont(vel::print::sheetFont(12, true));
        painter.drawText(label, Qt::AlignCenter, QString::fromUtf8(row.label));
        painter.setFont(vel::print::sheetFont(13, false));
        painter.drawText(value.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         row.value);
        y += h;
        // Each row's bottom rule; the last one also forms the top edge of the barcode cell.
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // A single vertical rule between labels and values, drawn once all row heights are known.
    painter.drawLine(QPointF(labelRight, title.bottom()), QPointF(labelRight, y));
    // The barcode takes whatever height is left below the last row, padded by 2.5 mm on every
    // side.
    const QRectF barcodeCell(area.left(), y, area.width(), area.bottom() - y);
    vel::print::paintCode39Cell(painter, barcodeCell.adjusted(pad, pad, -pad, -pad), dotsPerMm, sheet.barCode, true);

    // The frame a little heavier than the rules inside it.
    line.setWidthF(0.6 * dotsPerMm);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // Drawn last, so the heavier frame lies over the ends of every inner rule.
    painter.drawRect(area);
    painter.restore();
}

void paintRouteSheetPage(QPagedPaintDevice &device, const RouteSheetPage &page)
{
    QPainter painter(&device);
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    // Half the frame's width inside the printable area, so no edge is cut.
    const double inset = 0.3 * dotsPerMm;
    const QRectF whole = QRectF(0, 0, device.width(), device.height()).adjusted(inset, inset, -inset, -inset);
    // Two equal halves with a 10 mm gap between them. The right half is measured from the right
    // edge, so both outer edges meet the inset rectangle exactly.
    const double half = (whole.width() - kGapMm * dotsPerMm) / 2;
    const QRectF left(whole.left(), whole.top(), half, whole.height());
    const QRectF right(whole.right() - half, whole.top(), half, whole.height());
    paintRouteSheet(painter, left, page.first);
    paintRouteSheet(painter, right, page.second);

    // A dashed cutting line between the sheets.
    QPen cut(Qt::gray);
    cut.setWidthF(0.2 * dotsPerMm);
    cut.setStyle(Qt::DashLine);
    painter.setPen(cut);
    // The cut runs down the middle of the gap.
    const double x = (left.right() + right.left()) / 2;
    painter.drawLine(QPointF(x, whole.top()), QPointF(x, whole.bottom()));
}

// Replaces the static output. Passing an empty function brings back the print preview.
void setRouteSheetOutput(RouteSheetOutput o) { output() = std::move(o); }

bool printRouteSheet(const RouteSheetInput &row, QWidget *parent)
{
    setHourglass(true);
    const RouteSheetPlan plan = planRouteSheet(row);
    // On refusal the hourglass goes off before the message box appears.
    if (!plan.ready) {
        setHourglass(false);
        showError(plan.message);
        return false;
    }
    const RouteSheetStaged staged = runRouteSheet(plan);
    setHourglass(false);
    if (!staged.staged()) {
        showError(staged.message);
        return false;
    }
    if (output())
        output()(staged.page, parent);
    else
        showPreview(staged.page, parent);
    // Printed or not, the staged row goes again.
    if (!clearRouteSheet(plan.recordNo))
        showError(saveFailedMessage());
    // A failed delete shows the save-failed message but still counts as printed. The function
    // returns false only for a refused plan or a failed staging.
    return true;
}

} // namespace vel::reports
