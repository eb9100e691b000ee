/*
 * Builds the process sheet's title and barcode strings and paints the sheet as a ruled table.
 * paintProcessSheet splits the given area by fixed height weights into a title band and seven
 * label/value rows, shades the label column and passes the barcode row to paintCode39Cell.
 * paintProcessSheetPage opens a painter on a paged device and gives the sheet the whole page
 * rectangle. Millimetre sizes become device units through the logical DPI of the painter's device.
 */
#include "processsheet.h"

#include "code39.h"
#include "sheetcells.h"

#include <QFont>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace vel::print {

namespace {

// Row heights as parts of the table's height: the title, five plain rows,
// the barcode (bars and their text), the lot.
constexpr double kTitleWeight = 20;
// Each plain row gets this weight, so the title, six plain rows and the barcode add up to 20 + 6 ×
// 13 + 28 = 126 parts.
constexpr double kRowWeight = 13;
constexpr double kBarcodeWeight = 28;
constexpr double kLabelColumn = 0.22; // of the width

// Applied on all four sides of the barcode cell, and only left and right of the text values.
constexpr double kPaddingMm = 3;

} // namespace

QString processSheetTitle(const QString &processName)
{
    return QStringLiteral("공정이동표(공정명 :") + processName + QStringLiteral(")");
}

QString processSheetBarcode(const QString &lotNo, const QString &productCode)
{
    // The '/' between lot and product is itself a Code 39 data character, so the symbol gets bars
    // whenever the lot and the product code are Code 39 data too.
    return QLatin1Char('*') + lotNo + QLatin1Char('/') + productCode + QLatin1Char('*');
}

QPageLayout processSheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void paintProcessSheet(QPainter &painter, const QRectF &area, const ProcessSheet &sheet)
{
    // At 300 dpi this gives about 11.81 device units per millimetre.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const struct {
        const char *label;
        const QString &value;
    } rows[] = {
        {"품명", sheet.productName}, {"차종", sheet.carCode},   {"수량", sheet.quantity}, {"작업자", sheet.worker},
        {"일자", sheet.date},        {"바코드", sheet.barcode}, {"LOT NO", sheet.lotNo},
    };
    // For a 126 mm tall area one unit is 1 mm: the title gets 20 mm, each plain row 13 mm and the
    // barcode row 28 mm.
    const double unit = area.height() / (kTitleWeight + 6 * kRowWeight + kBarcodeWeight);
    const double labelRight = area.left() + area.width() * kLabelColumn;
    const double pad = kPaddingMm * dotsPerMm;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen line(Qt::black);
    line.setWidthF(0.3 * dotsPerMm);
    painter.setPen(line);

    const QRectF title(area.left(), area.top(), area.width(), kTitleWeight * unit);
    painter.setFont(sheetFont(20, true));
    painter.drawText(title, Qt::AlignCenter, sheet.title);
    painter.drawLine(title.bottomLeft(), title.bottomRight());

    double y = title.bottom();
    for (const auto &row : rows) {
        // The barcode row is found by the address of the field it refers to, not by its label
        // text.
        const bool barcode = &row.value == &sheet.barcode;
        const double h = (barcode ? kBarcodeWeight : kRowWeight) * unit;
        const QRectF label(area.left(), y, labelRight - area.left(), h);
        const QRectF value(labelRight, y, area.right() - labelRight, h);
        // Inset by half a line width at the top and left, so the shading does not paint over the
        // rule already drawn above the row.
        painter.fillRect(label.adjusted(line.widthF() / 2, line.widthF() / 2, 0, 0), QColor(235, 235, 235));
        painter.setFont(sheetFont(14, true));
        painter.drawText(label, Qt::AlignCenter, QString::fromUtf8(row.label));
        if (barcode) {
            paintCode39Cell(painter, value.adjusted(pad, pad, -pad, -pad), dotsPerMm, row.value, false);
        } else {
            painter.setFont(sheetFont(14, false));
            painter.drawText(value.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, row.value);
        }
        y += h;
        // No rule is drawn after the last row because the frame covers that edge; the 1-unit
        // margin absorbs rounding in the summed row heights.
        if (y < area.bottom() - 1)
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // The column divider runs from under the title to the bottom, through every row.
    painter.drawLine(QPointF(labelRight, title.bottom()), QPointF(labelRight, area.bottom()));
    // The frame a little heavier than the rules inside it.
    line.setWidthF(0.6 * dotsPerMm);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    // Restores the pen, brush, font and render hint the caller had.
    painter.restore();
}

void paintProcessSheetPage(QPagedPaintDevice &device, const ProcessSheet &sheet)
{
    QPainter painter(&device);
    // Half the frame's width inside the printable area, so no edge is cut.
    const double inset = 0.3 * device.logicalDpiX() / 25.4;
    // The inset of 0.3 mm is half of the 0.6 mm frame, so the outer half of the frame's line still
    // lands on the page.
    paintProcessSheet(painter, QRectF(0, 0, device.width(), device.height()).adjusted(inset, inset, -inset, -inset),
                      sheet);
}

} // namespace vel::print
